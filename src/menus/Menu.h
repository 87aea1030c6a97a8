#pragma once
// The menu camera's transitions: three animator booleans, one per screen of the main menu, whose
// states play the slide or fade to that screen. When its object wakes it takes the Animator there
// and, if the object is laid out as a rectangle, makes that rectangle fill its anchors exactly.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class Menu : public platform::Component {
public:
    void awake() override;

    bool IsMainMenuOpen() const { return get("IsMainMenuOpen"); }
    void IsMainMenuOpen(bool value) { set("IsMainMenuOpen", value); }
    bool IsGarajOpen() const { return get("IsGarajOpen"); }
    void IsGarajOpen(bool value) { set("IsGarajOpen", value); }
    /// The animator's parameter is "IsLevelOpen".
    bool IsLevelMenuOpen() const { return get("IsLevelOpen"); }
    void IsLevelMenuOpen(bool value) { set("IsLevelOpen", value); }

    static void reflect(platform::Reflect<Menu>& r);

private:
    bool get(std::string_view parameter) const;
    void set(std::string_view parameter, bool value);

    platform::Handle<platform::Animator> animator;  ///< on the same object, taken at awake
};
