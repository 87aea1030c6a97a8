#pragma once
// The player's gold and pearls on a menu screen: both texts follow the balance frame by frame, so a
// reward paid anywhere (the daily reward at start, the gold gift, the gift box, the side panel, the
// theory test) shows the moment it is paid, without its payer having to know this display. Gold
// is written with digit groups ("2,500"), pearls as plain digits, as the garage writes them. A text
// is rewritten only when its number changes.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace platform {
class Text;
}

namespace menus {

class BalanceDisplay : public platform::Component {
public:
    platform::Handle<platform::Text> gold;   ///< the gold balance, "2,500"
    platform::Handle<platform::Text> pearl;  ///< the pearl balance, "10"

    /// Writes both texts as the object comes up, so a screen never shows a stale number.
    void onEnable() override;
    void update() override;

    static void reflect(platform::Reflect<BalanceDisplay>& r);

private:
    void refresh();

    bool shown_ = false;  ///< the texts hold shownGold_ and shownPearl_
    int shownGold_ = 0, shownPearl_ = 0;
};

}  // namespace menus
