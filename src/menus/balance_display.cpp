/*
 * Polls the database for two balances and rewrites the texts on a change, keeping the last written
 * numbers as a cache that each activation drops.
 */
#include "menus/balance_display.h"

#include <string>

#include "data/Database.h"
#include "mission/number_text.h"
#include "platform/ui.h"

namespace menus {

void BalanceDisplay::onEnable() {
    shown_ = false;  // the texts may have been changed while it was hidden
    refresh();
}

void BalanceDisplay::update() { refresh(); }

void BalanceDisplay::refresh() {
    Database& data = Database::Instance();
    const int g = data.Gold();
    const int p = data.Pearl();
    // While shown_ is false the texts are written even if both balances are 0, the cache's initial
    // values.
    if (shown_ && g == shownGold_ && p == shownPearl_) return;
    if (platform::Text* t = gold.get()) t->text = mission::groupedNumber(g);
    if (platform::Text* t = pearl.get()) t->text = std::to_string(p);
    shown_ = true;
    shownGold_ = g;
    shownPearl_ = p;
}

void BalanceDisplay::reflect(platform::Reflect<BalanceDisplay>& r) {
    r.field("gold", &BalanceDisplay::gold).field("pearl", &BalanceDisplay::pearl);
}

}  // namespace menus
