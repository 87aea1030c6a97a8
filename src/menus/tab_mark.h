#pragma once
// A tab that shows whether its page is the one open: `mark` (a child of the tab, a bar or a
// tint) is up exactly while `page` is active itself. Pages are switched by their controllers'
// operations; the mark follows them from the next frame, whoever switched them.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace menus {

class TabMark : public platform::Component {
public:
    platform::Handle<platform::GameObject> page;  ///< the page this tab opens
    platform::Handle<platform::GameObject> mark;  ///< shown while the page is open

    void onEnable() override;
    void update() override;

    static void reflect(platform::Reflect<TabMark>& r);

private:
    void refresh();
};

}  // namespace menus
