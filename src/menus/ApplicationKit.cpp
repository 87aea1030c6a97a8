/*
 * Forwards quitting, opening a URL and loading a scene to the platform, discarding what the last
 * two return.
 */
#include "menus/ApplicationKit.h"

#include "platform/app.h"
#include "platform/engine.h"

void ApplicationKit::ExitApplication() { platform::app().quit(); }

void ApplicationKit::OpenURL(std::string str) { (void)platform::app().openURL(str); }

void ApplicationKit::LoadScene(std::string scene) { (void)platform::Engine::current().loadScene(scene); }
