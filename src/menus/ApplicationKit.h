#pragma once
// Buttons' access to the application: quit, open a web address, load a scene by name.
#include <string>

#include "platform/component.h"
#include "platform/reflect.h"

class ApplicationKit : public platform::Component {
public:
    void ExitApplication();
    /// http and https addresses only (the application refuses others with a log line).
    void OpenURL(std::string str);
    /// Immediate load, at the end of the current frame.
    void LoadScene(std::string scene);

    static void reflect(platform::Reflect<ApplicationKit>& r) {
        r.op("ExitApplication", &ApplicationKit::ExitApplication)
            .op("OpenURL", &ApplicationKit::OpenURL)
            .op("LoadScene", &ApplicationKit::LoadScene);
    }
};
