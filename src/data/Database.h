#pragma once
// The player's persistent state. Nothing is kept in memory: every property reads or writes one key
// of the save store at the moment it is used, so what one scene writes the next scene (and the next
// run) sees. Each property is a getter/setter pair named exactly as its stored key:
// `db.Gold()` reads "Gold", `db.Gold(2500)` writes it.
//
// The stored format (a later build must read what this one writes):
// - ints and strings as themselves; bools as int 1 / 0, any non-zero int reading as true;
// - the owned buses, open levels and bought free maps as KeyStoreArray arrays "Busses", "Levels",
//   "FreeMaps";
// - one int key per owned paint or texture: "BusMaterial" + bus index + "-" + (1 texture, 0 paint)
//   + "-" + look index, value 1 ("BusMaterial7-1-2" is texture 2 of bus 7);
// - "DatabaseCreated" = 1 once the first-run defaults are written.
// Keys of other subsystems ("LoadingLevel", "isblack", "1Time_Class_...") are never touched.
//
// One instance, created on first use through Instance(); a new platform::Engine starts without one
// (a fresh run). Every operation that writes several keys is one store transaction.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Database {
public:
    /// The one database; creating it writes the first-run defaults when "DatabaseCreated" is 0.
    static Database& Instance();
    /// Whether Instance() has been created in this run (components that must not create it wait).
    static bool IsAvailable() { return instance != nullptr; }

    ~Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // ---- currencies and multipliers ----
    int Gold() const;                         ///< gold balance
    void Gold(int value);
    int Pearl() const;                        ///< pearl balance (second currency)
    void Pearl(int value);
    int GoldRate() const;                     ///< multiplier of gold won
    void GoldRate(int value);
    int PearlRate() const;                    ///< multiplier of pearls won
    void PearlRate(int value);
    int LifeRate() const;                     ///< multiplier of a level's lives
    void LifeRate(int value);

    // ---- the current bus ----
    int CurrentBus() const;                   ///< index in GameConfigs::Busses
    void CurrentBus(int value);
    bool CurrentBusMaterialIsTexture() const; ///< the selected look is a texture (else a paint)
    void CurrentBusMaterialIsTexture(bool value);
    int CurrentBusMaterialIndex() const;      ///< index of the selected paint or texture
    void CurrentBusMaterialIndex(int value);

    // ---- flags ----
    bool first() const;                       ///< the first-start screen has not been shown yet
    void first(bool value);
    bool Sensor() const;                      ///< parking sensors sound on
    void Sensor(bool value);
    bool fg_facebook() const;                 ///< one-time rewards already paid
    void fg_facebook(bool value);
    bool fg_twitter() const;
    void fg_twitter(bool value);
    bool fg_youtube() const;
    void fg_youtube(bool value);
    bool fg_vote() const;
    void fg_vote(bool value);
    bool fg_anotherGame() const;
    void fg_anotherGame(bool value);

    // ---- lists (fresh copies; write back through the setter to change what is stored) ----
    std::vector<std::string> Busses() const;  ///< owned buses, in the order acquired
    void Busses(const std::vector<std::string>& value);
    std::vector<std::string> Levels() const;  ///< open levels, in the order opened
    void Levels(const std::vector<std::string>& value);
    std::vector<std::string> FreeMaps() const;///< bought free maps
    void FreeMaps(const std::vector<std::string>& value);

    // ---- settings ----
    int QualityLevel() const;                 ///< graphics quality level, as last set
    /// Logs "qua level : v", stores v as given and reports it to the renderer, which puts it into
    /// effect at once, also when it did not change (platform::applyQualityLevel: the lens dirt of
    /// "Camera", the nearest preset, every quality-dependent component such as LODMaterial).
    void QualityLevel(int value);
    bool Mute() const;                        ///< read by the main menu at start: false switches the sound off
    void Mute(bool value);
    int Lang() const;                         ///< index of the interface language
    void Lang(int value);
    int ControllerType() const;               ///< steering-control preference (stored only)
    void ControllerType(int value);
    std::string Version() const;              ///< version of the build that last wrote the defaults
    void Version(std::string_view value);
    int DailyRewardDay() const;               ///< day number on which the current run of daily rewards began
    void DailyRewardDay(int value);
    int DailyRewardGiven() const;             ///< day number on which the daily reward was last paid
    void DailyRewardGiven(int value);

    // ---- operations ----
    /// Opens a level; false (and nothing written) when it was open already.
    bool addLevel(std::string_view name);
    /// Adds an owned bus; false (and nothing written) when it was owned already.
    bool addBus(std::string_view name);
    /// Buys a free map with gold; false when it may not be bought or is not affordable.
    bool addFreeMap(std::string_view name);
    bool CheckLevel(std::string_view name) const;
    bool CheckBus(std::string_view name) const;
    bool CheckHadFreeMap(std::string_view name) const;
    /// Whether the free map may be bought (the level it needs is open).
    bool CheckFreeMap(std::string_view name) const;
    /// Records a paint (texture false) or texture of a bus as owned; takes no payment.
    void BuyBusMaterial(int busID, bool texture, int index);
    bool IsBusMaterialInInventory(int busID, bool texture, int index) const;
    /// Writes every default again (DailyRewardGiven and the inventory of other looks stay).
    void Reset();
    /// Forces the store to permanent storage (writes are visible at once without it).
    void Save();

    /// Whole days from 0001-01-01 to the current local time.
    static int Today();

private:
    Database();
    /// The first-run check, made once the instance is reachable.
    void firstUse();
    void Defaults();

    static std::unique_ptr<Database> instance;
};
