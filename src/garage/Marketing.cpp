/*
 * Shows, prices, sells and selects buses through one set of shared fields: the selected index,
 * material and kind, the price, and the two ownership flags. ShowBus, ShowMaterial and
 * ShowMaterial2 fill these between them while LoadBus swaps the instance; Buy and Select then act
 * on whatever was left there, so a show method has to run first. After pay succeeds, Buy calls a
 * show method again to reread ownership from Database before Select stores the choice. At
 * start-up, progress is carried over before the stored bus is loaded.
 */
#include "garage/Marketing.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "garage/CarIsSpecial.h"
#include "garage/MaterialLoader.h"
#include "garage/bus_paint.h"
#include "mission/number_text.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "platform/transform.h"
#include "publisher/AdManager.h"
#include "rewards/GiftManager.h"

using platform::GameObject;

namespace {

constexpr const char* kTag = "Marketing";
constexpr float kBalanceRefreshSeconds = 10.f;

int busCount() { return static_cast<int>(GameConfigs::Busses.size()); }
// Guards busName and the direct catalogue lookups, which do no range check themselves. The same
// index is used on BusPrices and BusPearlPrices, so those tables need at least as many entries as
// Busses.
bool isBus(int index) { return index >= 0 && index < busCount(); }
std::string busName(int index) { return std::string(GameConfigs::Busses[static_cast<size_t>(index)]); }

/// The "{0:0,0}" pattern on a float: rounded to the nearest whole number (halves away from zero).
std::string groupedPrice(float value) {
    const double rounded = std::round(static_cast<double>(value));
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // A value of 2.5 becomes 3, and 3e9 becomes 2,147,483,647.
    const double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return mission::groupedNumber(static_cast<int>(rounded < lo ? lo : rounded > hi ? hi : rounded));
}

// Adds in 64 bits and clamps, so a reward on a nearly full balance stops at the limit instead of
// wrapping negative: 2,147,483,000 + 10,000 gives 2,147,483,647.
int saturatedSum(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void showBars(const platform::Handle<GameObject>& group, bool active) {
    if (GameObject* g = group.get()) g->setActive(active);
}

}  // namespace

// An unchanged value still reapplies the icons: ShowBus hides both for a special bus, and the next
// call here has to bring one back.
void Marketing::isPearl(bool value) {
    platform::log(kTag, mission::boolText(value));
    setActive(GoldIcon, !value);
    setActive(PearlIcon, value);
    _isPearl = value;
}

// ---- start-up ----

void Marketing::start() {
    db = &Database::Instance();
    // The reset and the version check come before LoadCurrentBus and UpdateGoldText, so the
    // showroom and balance texts show the data that results from them.
    if (resetDB) db->Reset();
    if (db->Version() != platform::Engine::current().app().version()) carryOverProgress();
    LoadCurrentBus();
    UpdateGoldText();
    // The first repeat comes after a full interval, hence the direct call just before it.
    invokeRepeating([this] { UpdateGoldText(); }, kBalanceRefreshSeconds, kBalanceRefreshSeconds);
}

void Marketing::carryOverProgress() {
    // One transaction: a kill half-way must not leave the new version written over lost progress.
    platform::StoreTransaction tx(platform::store());
    // Balances and lists are copied out before Reset. The old balances are then added to whatever
    // Reset leaves: 1,200 old gold over a starting 500 would give 1,700.
    const int gold = db->Gold();
    const int pearls = db->Pearl();
    const std::vector<std::string> busses = db->Busses();
    const std::vector<std::string> levels = db->Levels();
    db->Reset();
    db->Gold(saturatedSum(gold, db->Gold()));
    db->Pearl(saturatedSum(pearls, db->Pearl()));
    for (const std::string& name : busses) db->addBus(name);
    for (const std::string& name : levels) db->addLevel(name);
}

// ---- every frame ----

void Marketing::update() {
    if (platform::Engine::current().app().platform() != platform::RuntimePlatform::LinuxDesktop) return;
    const platform::Input& input = platform::Input::get();
    // The preview keys pass matIndex and bll to LoadBus without touching the selected fields, so
    // Buy and Select still refer to the earlier selection. matIndex is not limited to a range
    // here.
    if (input.getKeyDown(platform::Key::Q)) {
        matIndex += 1;
        LoadBus(selectedBusIndex, matIndex, bll);
    }
    if (input.getKeyDown(platform::Key::W)) {
        matIndex -= 1;
        LoadBus(selectedBusIndex, matIndex, bll);
    }
    if (input.getKeyDown(platform::Key::E)) {
        bll = !bll;
        LoadBus(selectedBusIndex, matIndex, bll);
    }
}

void Marketing::lateUpdate() {
    GameObject* b = bus.get();
    GameObject* p = Platform.get();
    if (!b || !p) return;
    // The offset is added along world axes and does not turn with the platform. With the default
    // offset, a platform at (1, 0, 3) puts the bus at (1, 2, 3).
    b->transform().setPositionAndRotation(p->transform().position() + offset, p->transform().rotation());
}

// ---- showroom ----

void Marketing::UpdateGoldText() {
    Database& data = Database::Instance();
    if (platform::Text* gold = GoldText.get()) gold->text = mission::groupedNumber(data.Gold());
    if (platform::Text* pearl = TGoldText.get()) pearl->text = std::to_string(data.Pearl());
}

void Marketing::LoadCurrentBus() {
    Database& data = Database::Instance();
    selectedBusIndex = data.CurrentBus();
    selectedMaterialIndex = data.CurrentBusMaterialIndex();
    selectedIsTexture = data.CurrentBusMaterialIsTexture();
    ShowMaterial2(selectedBusIndex, selectedMaterialIndex, selectedIsTexture);
}

void Marketing::LoadBus(int index, int materialIndex, bool isTexture) {
    platform::log(kTag, "Loading bus : " + std::to_string(index) + " " + std::to_string(materialIndex) + " " +
                            mission::boolText(isTexture));
    auto& engine = platform::Engine::current();
    if (GameObject* old = bus.get()) {
        old->setActive(false);  // gone from this frame's picture, destroyed at its end
        engine.destroy(*old);
    }
    // Cleared before the index and template checks, so a failed load leaves an empty handle, which
    // lateUpdate, showOwned and ShowBus test for, rather than the instance being destroyed.
    bus = nullptr;
    if (!isBus(index)) {
        platform::logError(kTag, "bus index " + std::to_string(index) + " is not in the catalogue of " +
                                     std::to_string(busCount()) + " buses; the showroom stays empty");
        return;
    }
    const GameObject* templ = engine.loadResource(busName(index));
    if (!templ) return;  // the engine has named the missing template
    GameObject& shown = engine.instantiate(*templ);
    bus = &shown;
    garage::paintBus(shown, materialIndex, isTexture);
    // The root's body is preferred, then one found among its children. Gravity is turned off and
    // the position frozen so that physics does not pull against the placement done in lateUpdate.
    platform::Rigidbody* body = shown.getComponent<platform::Rigidbody>();
    if (!body) body = shown.getComponentInChildren<platform::Rigidbody>(true);
    if (body) {
        body->useGravity = false;
        body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
    }
    lateUpdate();  // on the platform from its first frame
    UpdateUI(busName(index));
}

void Marketing::ShowBus(int index) {
    LoadBus(index, 0, false);
    selectedMaterialIndex = 0;
    selectedIsTexture = false;
    // The index test comes first, so a bad index counts as not owned and never reaches the
    // catalogue array.
    buyed = isBus(index) && Database::Instance().CheckBus(GameConfigs::Busses[static_cast<size_t>(index)]);
    // The factory paint comes with the bus, so it counts as owned; otherwise Select would refuse a
    // bus bought without a paint.
    materialBuyed = true;
    setActive(SpecialCarText, false);
    if (buyed) {
        setPriceText("");
        isPearl(false);
        showOwned(index);
        return;
    }
    // Has to run before the special case below: offerBus writes a price and shows a currency icon,
    // and the special branch then clears both.
    offerBus(index);
    GameObject* shown = bus.get();
    const bool special = shown && shown->getComponent<CarIsSpecial>();
    setActive(BuyButton, !special);
    if (special) {
        setPriceText("");
        setActive(SpecialCarText, true);
        setActive(GoldIcon, false);
        setActive(PearlIcon, false);
    }
    setActive(ChangeColor, false);
    setActive(ChangeTexture, false);
}

// Unlike ShowBus, this keeps the given material instead of falling back to the factory paint, and
// it leaves materialBuyed as it was. LoadCurrentBus and Select use it to show the stored choice.
void Marketing::ShowMaterial2(int index, int materialIndex, bool isTexture) {
    selectedBusIndex = index;
    selectedMaterialIndex = materialIndex;
    selectedIsTexture = isTexture;
    LoadBus(index, materialIndex, isTexture);
    buyed = isBus(index) && Database::Instance().CheckBus(GameConfigs::Busses[static_cast<size_t>(index)]);
    if (buyed) {
        setPriceText("");
        showOwned(index);
        return;
    }
    offerBus(index);
    setActive(BuyButton, true);
    setActive(ChangeColor, false);
    setActive(ChangeTexture, false);
}

// Expects LoadBus to have run for this index, since the paint controls depend on whether the
// instance in bus carries a MaterialLoader. The current bus gets no select button.
void Marketing::showOwned(int index) {
    setPriceBox(false);
    setActive(SelectButton, index != Database::Instance().CurrentBus());
    setActive(BuyButton, false);
    GameObject* shown = bus.get();
    const bool paintable = shown && shown->getComponent<MaterialLoader>();
    setActive(ChangeColor, paintable);
    setActive(ChangeTexture, paintable);
}

void Marketing::offerBus(int index) {
    const int pearlPrice = isBus(index) ? GameConfigs::BusPearlPrices[static_cast<size_t>(index)] : 0;
    const int goldPrice = isBus(index) ? GameConfigs::BusPrices[static_cast<size_t>(index)] : 0;
    // A nonzero pearl price decides the currency, and the gold price is then ignored: 40 pearls
    // and 9,000 gold offers the bus for 40 pearls. The flag must be set before the next line reads
    // it.
    isPearl(pearlPrice != 0);
    price = static_cast<float>(isPearl() ? pearlPrice : goldPrice);
    setPriceText(groupedPrice(price));
    setPriceBox(true);
    setActive(SelectButton, false);
}

void Marketing::NextBus() {
    // Stepping stops at the last bus without wrapping round: with five buses, index 4 stays where
    // it is. BackBus stops at 0 in the same way.
    if (selectedBusIndex + 1 == busCount()) return;
    selectedBusIndex += 1;
    ShowBus(selectedBusIndex);
    HideMaterialPanel();
}

void Marketing::BackBus() {
    if (selectedBusIndex == 0) return;
    selectedBusIndex -= 1;
    ShowBus(selectedBusIndex);
    HideMaterialPanel();
}

// Charges the price left by the last offer, then calls record while the transaction is still open.
// A short balance returns before the transaction starts, so nothing is written and record is not
// called.
template <class Record>
bool Marketing::pay(bool pearls, Record record) {
    Database& data = Database::Instance();
    const int balance = pearls ? data.Pearl() : data.Gold();
    // Written as a negated comparison so that a NaN price is refused too.
    if (!(price <= static_cast<float>(balance))) {
        setActive(nomoney, true);
        return false;
    }
    // Subtracted in double: a float would round a large balance before the price comes off.
    const int left = static_cast<int>(std::trunc(static_cast<double>(balance) - static_cast<double>(price)));
    platform::StoreTransaction tx(platform::store());
    if (pearls) data.Pearl(left);
    else data.Gold(left);
    record(data);
    return true;
}

void Marketing::Buy() {
    if (!isBus(selectedBusIndex)) return;
    // An owned bus means the purchase is for its shown material, charged in gold whatever currency
    // the bus itself sells for.
    if (buyed) {
        if (!pay(false, [this](Database& data) {
                data.BuyBusMaterial(selectedBusIndex, selectedIsTexture, selectedMaterialIndex);
            }))
            return;
        UpdateGoldText();
        // Rereads the inventory after the purchase was recorded, which sets materialBuyed; without
        // that, Select would return at once. ShowBus does the same for buyed in the bus branch
        // below.
        ShowMaterial(selectedBusIndex, selectedMaterialIndex, selectedIsTexture);
        Select();
        return;
    }
    if (!pay(isPearl(), [this](Database& data) { data.addBus(busName(selectedBusIndex)); })) return;
    UpdateGoldText();
    ShowBus(selectedBusIndex);
    Select();
}

void Marketing::Select() {
    if (!buyed || !materialBuyed) return;
    Database& data = Database::Instance();
    // Stored before ShowMaterial2 runs, because showOwned compares the index with the database's
    // current bus to decide on the select button.
    data.CurrentBus(selectedBusIndex);
    data.CurrentBusMaterialIndex(selectedMaterialIndex);
    data.CurrentBusMaterialIsTexture(selectedIsTexture);
    ShowMaterial2(selectedBusIndex, selectedMaterialIndex, selectedIsTexture);
    HideMaterialPanel();
    setActive(SelectButton, false);
}

// Drops an unsaved preview by loading the stored choice again.
void Marketing::Back() {
    LoadCurrentBus();
    HideMaterialPanel();
}

void Marketing::UpdateUI(std::string vehicleName) {
    for (const ObjectRef* group : {&speedBars, &accBars, &controlBars}) {
        GameObject* g = group->get();
        if (!g) continue;
        // One comparison both shows the matching child and hides its siblings; a name without a
        // match hides the whole group's children.
        for (const auto& child : g->children()) child->setActive(child->name() == vehicleName);
    }
}

void Marketing::HideMaterialPanel() {
    showBars(speedBars, true);
    showBars(accBars, true);
    showBars(controlBars, true);
    setActive(MaterialPanel, false);
}

// ---- rewards ----

void Marketing::AddCoinGameVideo() {
    // The callback holds a handle instead of a raw this, because the component may be gone when
    // the video ends. The reward is credited in both cases; the balance text is refreshed just
    // when the component still exists.
    platform::Handle<Marketing> self(this);
    AdManager::instance().ShowVideo([self] {
        if (Marketing* m = self.get()) m->AddCoinAndGold(10000, 0);
        else Database::Instance().Gold(saturatedSum(Database::Instance().Gold(), 10000));  // watched after the menu left
    });
}

void Marketing::AddGoldGameVideo() {
    platform::Handle<Marketing> self(this);
    AdManager::instance().ShowVideo([self] {
        if (Marketing* m = self.get()) m->AddCoinAndGold(0, 60);
        else Database::Instance().Pearl(saturatedSum(Database::Instance().Pearl(), 60));
    });
}

void Marketing::InitGift() {
    AdManager& ads = AdManager::instance();
    if (ads.ShieldAddress || Gifttimes) {
        ads.ShowYuanSheng(true);
        return;
    }
    GiftManager* gift = GiftManager::instance.get();
    if (!gift) {
        platform::logWarning(kTag, "InitGift: this scene has no gift panel");
        return;
    }
    gift->InitGiftPanel();
    // Set after the panel was found, so a call that finds no panel does not use up the one
    // opening.
    Gifttimes = true;
}

// The parameter names differ from the balances they feed: Coin goes to the gold balance and Gold
// to the pearl balance.
void Marketing::AddCoinAndGold(int Coin, int Gold) {
    Database& data = Database::Instance();
    data.Gold(saturatedSum(data.Gold(), Coin));
    data.Pearl(saturatedSum(data.Pearl(), Gold));
    UpdateGoldText();
}

// ---- paint-and-texture panel ----

void Marketing::ShowColors() {
    setActive(ChangeColor, false);
    ShowMaterialPanel("colors");
}

void Marketing::ShowTextures() {
    setActive(ChangeTexture, false);
    ShowMaterialPanel("textures");
}

// The name must equal that of a list object inside the bus's group, such as "colors" or
// "textures". Bars and panel take turns on screen; HideMaterialPanel reverses the switch.
void Marketing::ShowMaterialPanel(std::string name) {
    showBars(speedBars, false);
    showBars(accBars, false);
    showBars(controlBars, false);
    GameObject* panel = MaterialPanel.get();
    if (!panel) return;
    panel->setActive(true);
    const std::string shown = isBus(selectedBusIndex) ? busName(selectedBusIndex) : std::string();
    for (const auto& group : panel->children()) {
        if (group->name() != shown) {
            group->setActive(false);
            continue;
        }
        platform::log(kTag, name + "- showing for " + group->name());
        group->setActive(true);
        for (const auto& list : group->children()) list->setActive(list->name() == name);
    }
}

void Marketing::SelectColor(int index) {
    platform::log(kTag, "Selected" + std::to_string(index));
    ShowMaterial(selectedBusIndex, index, false);
}

void Marketing::SelectTexture(int index) {
    platform::log(kTag, "Selected" + std::to_string(index));
    ShowMaterial(selectedBusIndex, index, true);
}

// Previews a material and either offers it for selection or prices it. It does not update buyed,
// so it relies on an earlier show method having set that for the same bus.
void Marketing::ShowMaterial(int index, int materialIndex, bool isTexture) {
    selectedBusIndex = index;
    selectedMaterialIndex = materialIndex;
    selectedIsTexture = isTexture;
    LoadBus(index, materialIndex, isTexture);
    if (Database::Instance().IsBusMaterialInInventory(index, isTexture, materialIndex)) {
        materialBuyed = true;
        setActive(SelectButton, true);
        setActive(BuyButton, false);
        setPriceText("");
        setPriceBox(false);
        return;
    }
    platform::log(kTag, mission::floatText(GameConfigs::texturePriceRate));
    platform::log(kTag, mission::floatText(GameConfigs::colorPriceRate));
    isPearl(false);
    const float rate = isTexture ? GameConfigs::texturePriceRate : GameConfigs::colorPriceRate;
    const int busPrice = isBus(index) ? GameConfigs::BusPrices[static_cast<size_t>(index)] : 0;
    // A material costs a share of the bus's gold price, even for a bus sold for pearls: a rate of
    // 0.25 on 10,000 gold gives 2,500.
    price = rate * static_cast<float>(busPrice);
    setPriceText(groupedPrice(price) + "$");
    setPriceBox(true);
    materialBuyed = false;
    setActive(SelectButton, false);
    setActive(BuyButton, true);
    setActive(ChangeColor, false);
    setActive(ChangeTexture, false);
}

// ---- helpers ----

void Marketing::setActive(const ObjectRef& object, bool active) {
    // An empty handle is skipped, so a control that is not assigned does not stop the rest of a
    // screen change.
    if (GameObject* o = object.get()) o->setActive(active);
}

void Marketing::setPriceBox(bool active) {
    platform::Text* text = PriceText.get();
    if (!text) return;
    // Switches the text's parent rather than the text, so what surrounds the price disappears with
    // it.
    if (GameObject* box = text->gameObject().parent()) box->setActive(active);
}

void Marketing::setPriceText(std::string text) {
    if (platform::Text* t = PriceText.get()) t->text = std::move(text);
}
