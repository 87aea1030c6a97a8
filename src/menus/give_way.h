#pragma once
// Controls that make way for the panels that bring their own or that they would open something
// over: while any of `panels` is active in the scene, every one of `controls` that is up is put
// away, and once no panel is up those it put away come back. A control that was already down
// (a gift paid for good) is left as its own component set it. The quiz's corner Back makes way
// for the wrong-answer and win panels; the main menu's corner buttons for the options.
//
// It sits on an object that stays up while the controls are down, and decides after the frame's
// updates and delayed calls, so a panel and a control never show together on a drawn frame.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace menus {

class GiveWay : public platform::Component {
public:
    std::vector<platform::Handle<platform::GameObject>> controls;  ///< put away while a panel is up
    std::vector<platform::Handle<platform::GameObject>> panels;    ///< the panels they make way for

    void onEnable() override;
    void lateUpdate() override;

    static void reflect(platform::Reflect<GiveWay>& r);

private:
    void refresh();

    std::vector<platform::Handle<platform::GameObject>> putAway_;  ///< the controls this component hid
};

}  // namespace menus
