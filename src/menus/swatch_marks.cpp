/*
 * Derives three independent marks from two sources on activation and in every update: the garage's
 * selection decides `worn`, the database decides `owned` and `inUse`. A look being tried on can
 * therefore be worn without being owned.
 */
#include "menus/swatch_marks.h"

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "platform/object.h"

namespace menus {

namespace {
void showMark(const platform::Handle<platform::GameObject>& mark, bool on) {
    if (platform::GameObject* o = mark.get(); o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void SwatchMarks::onEnable() { show(); }

void SwatchMarks::update() { show(); }

void SwatchMarks::show() {
    const int bus = GameConfigs::GetBusID(car);
    const Database& db = Database::Instance();
    const Marketing* garage = marketing.get();
    const bool onShow = garage && garage->selectedBusIndex == bus && garage->selectedIsTexture == isTexture &&
                        garage->selectedMaterialIndex == index;
    showMark(worn, onShow);
    // Testing bus >= 0 first keeps the negative id of an unknown `car` from reaching the inventory
    // lookup.
    showMark(owned, bus >= 0 && db.IsBusMaterialInInventory(bus, isTexture, index));
    showMark(inUse, bus >= 0 && db.CurrentBus() == bus && db.CurrentBusMaterialIsTexture() == isTexture &&
                        db.CurrentBusMaterialIndex() == index);
}

}  // namespace menus
