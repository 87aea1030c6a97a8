/*
 * Makes the screen's two settings and its empty init reachable by name.
 */
#include "publisher/GAScreen.h"

void GAScreen::reflect(platform::Reflect<GAScreen>& r) {
    r.field("screen", &GAScreen::screen).field("sendLoadingLevel", &GAScreen::sendLoadingLevel).op("init", &GAScreen::init);
}
