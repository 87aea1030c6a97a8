#pragma once
// A control that makes way for the panels that bring their own: `control` is up exactly while
// none of `panels` is active in the scene (the quiz's corner Back hides while the wrong-answer and
// win panels show their own Back). It sits on an object that stays up while the control is down,
// and decides after the frame's updates and delayed calls, so a panel and the control never show
// together on a drawn frame.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace menus {

class GiveWay : public platform::Component {
public:
    platform::Handle<platform::GameObject> control;              ///< hidden while a panel is up
    std::vector<platform::Handle<platform::GameObject>> panels;  ///< the panels it makes way for

    void onEnable() override;
    void lateUpdate() override;

    static void reflect(platform::Reflect<GiveWay>& r);

private:
    void refresh();
};

}  // namespace menus
