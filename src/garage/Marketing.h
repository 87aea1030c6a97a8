#pragma once
// The garage of the menu scene: a showroom with one bus at a time on a turning platform. The player
// steps through the bus catalogue, sees its bars and its price (gold or pearls) or that it is owned,
// buys it, paints it and selects it as the bus the driving levels spawn. It also keeps the balance
// texts fresh, offers the two reward videos and the gift button, and carries the player's progress
// over the database reset that a new app version brings.
//
// It runs from the start of the menu scene, whichever screen is open, so the showroom bus and the
// balance texts are ready before the garage is first opened.
//
// A purchase writes the payment and the ownership as one store transaction: a kill between the two
// never leaves currency paid for nothing or a bus owned for free.
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class Database;

class Marketing : public platform::Component {
public:
    using ObjectRef = platform::Handle<platform::GameObject>;
    using TextRef = platform::Handle<platform::Text>;

    int selectedBusIndex = 0;       ///< index into GameConfigs::Busses of the shown bus; set at start-up
    int selectedMaterialIndex = 0;  ///< index of the shown paint or texture; set at start-up
    bool selectedIsTexture = false; ///< the shown material is a texture (else a paint)
    ObjectRef Platform;             ///< showroom platform; the shown bus follows its position and rotation
    ObjectRef SelectButton;         ///< select control
    ObjectRef BuyButton;            ///< buy control
    ObjectRef SpecialCarText;       ///< shown instead of a price for a bus the garage does not sell
    ObjectRef ChangeColor;          ///< opens the paint list
    ObjectRef ChangeTexture;        ///< opens the texture list
    ObjectRef GoldIcon;             ///< gold symbol shown with a price
    ObjectRef PearlIcon;            ///< pearl symbol shown with a price
    ObjectRef nomoney;              ///< not-enough-money notice; its own control closes it
    ObjectRef speedBars;            ///< one direct child per bus, named as the bus
    ObjectRef accBars;              ///< acceleration bars, built the same way
    ObjectRef controlBars;          ///< handling bars, built the same way
    TextRef GoldText;               ///< gold balance, "{0:0,0}"
    TextRef TGoldText;              ///< pearl balance, plain digits
    TextRef PriceText;              ///< price of what is shown; its parent is the price box
    ObjectRef MaterialPanel;        ///< paint-and-texture panel: one group per bus, named as the bus
    bool resetDB = false;           ///< reset the player database at every start-up (development switch)
    float price = 0.f;              ///< price of what is shown: pearls when isPearl, else gold
    bool _isPearl = false;          ///< backing field of isPearl()
    bool buyed = true;              ///< the shown bus is owned
    bool materialBuyed = true;      ///< the shown material is owned
    ObjectRef bus;                  ///< the showroom instance; created and destroyed here only
    platform::Vec3 offset{0.f, 2.f, 0.f};  ///< world units, the bus's place relative to the platform
    Database* db = nullptr;         ///< the player database, taken at start-up
    int matIndex = 0;               ///< material index of the preview keys
    bool bll = false;               ///< material kind of the preview keys (true: texture)
    bool Gifttimes = false;         ///< the gift panel was opened by this load of the scene

    bool isPearl() const { return _isPearl; }
    /// Logs the value, shows the matching currency symbol and hides the other, then stores it.
    void isPearl(bool value);

    void start() override;
    /// The preview keys (desktop keyboards only).
    void update() override;
    /// Puts the shown bus on the platform, after everything that moved the platform this frame.
    void lateUpdate() override;

    // ---- showroom ----
    void UpdateGoldText();
    void LoadCurrentBus();
    /// Replaces the showroom instance; touches neither the selection nor any control.
    void LoadBus(int index, int matIndex, bool isTexture);
    void ShowMaterial2(int index, int matIndex, bool isTexture);
    /// Shows bus `index` in its factory paint; the caller has set selectedBusIndex.
    void ShowBus(int index);
    void NextBus();
    void BackBus();
    void Buy();
    void Select();
    void Back();
    void UpdateUI(std::string vehicleName);
    void HideMaterialPanel();

    // ---- rewards ----
    void AddCoinGameVideo();
    void AddGoldGameVideo();
    void InitGift();
    void AddCoinAndGold(int Coin, int Gold);

    // ---- paint-and-texture panel ----
    void ShowColors();
    void ShowTextures();
    void ShowMaterialPanel(std::string name);
    void SelectColor(int index);
    void SelectTexture(int index);
    void ShowMaterial(int index, int matIndex, bool isTexture);

    static void reflect(platform::Reflect<Marketing>& r) {
        r.field("selectedBusIndex", &Marketing::selectedBusIndex)
            .field("selectedMaterialIndex", &Marketing::selectedMaterialIndex)
            .field("selectedIsTexture", &Marketing::selectedIsTexture)
            .field("Platform", &Marketing::Platform)
            .field("SelectButton", &Marketing::SelectButton)
            .field("BuyButton", &Marketing::BuyButton)
            .field("SpecialCarText", &Marketing::SpecialCarText)
            .field("ChangeColor", &Marketing::ChangeColor)
            .field("ChangeTexture", &Marketing::ChangeTexture)
            .field("GoldIcon", &Marketing::GoldIcon)
            .field("PearlIcon", &Marketing::PearlIcon)
            .field("nomoney", &Marketing::nomoney)
            .field("speedBars", &Marketing::speedBars)
            .field("accBars", &Marketing::accBars)
            .field("controlBars", &Marketing::controlBars)
            .field("GoldText", &Marketing::GoldText)
            .field("TGoldText", &Marketing::TGoldText)
            .field("PriceText", &Marketing::PriceText)
            .field("MaterialPanel", &Marketing::MaterialPanel)
            .field("resetDB", &Marketing::resetDB)
            .field("price", &Marketing::price)
            .field("_isPearl", &Marketing::_isPearl)
            .field("buyed", &Marketing::buyed)
            .field("materialBuyed", &Marketing::materialBuyed)
            .field("bus", &Marketing::bus)
            .field("offset", &Marketing::offset)
            .field("matIndex", &Marketing::matIndex)
            .field("bll", &Marketing::bll)
            .field("Gifttimes", &Marketing::Gifttimes)
            .op("UpdateGoldText", &Marketing::UpdateGoldText)
            .op("LoadCurrentBus", &Marketing::LoadCurrentBus)
            .op("ShowBus", &Marketing::ShowBus)
            .op("NextBus", &Marketing::NextBus)
            .op("BackBus", &Marketing::BackBus)
            .op("Buy", &Marketing::Buy)
            .op("Select", &Marketing::Select)
            .op("Back", &Marketing::Back)
            .op("UpdateUI", &Marketing::UpdateUI)
            .op("HideMaterialPanel", &Marketing::HideMaterialPanel)
            .op("AddCoinGameVideo", &Marketing::AddCoinGameVideo)
            .op("AddGoldGameVideo", &Marketing::AddGoldGameVideo)
            .op("InitGift", &Marketing::InitGift)
            .op("ShowColors", &Marketing::ShowColors)
            .op("ShowTextures", &Marketing::ShowTextures)
            .op("ShowMaterialPanel", &Marketing::ShowMaterialPanel)
            .op("SelectColor", &Marketing::SelectColor)
            .op("SelectTexture", &Marketing::SelectTexture);
    }

private:
    /// Carries gold, pearls, buses and levels over the reset of a new app version.
    void carryOverProgress();
    /// Price, currency and price text of the unowned bus `index`.
    void offerBus(int index);
    /// The controls of an owned bus: no price, select unless current, change controls when paintable.
    void showOwned(int index);
    void setActive(const ObjectRef& object, bool active);
    void setPriceBox(bool active);
    void setPriceText(std::string text);
    /// Pays `amount` (truncated) from the gold or pearl balance and records what it bought, in one
    /// store transaction; false (and the notice) when the balance is short.
    template <class Record>
    bool pay(bool pearls, Record record);
};
