/*
 * Keeps the player's state in the save store, with each property call reading or writing its key
 * directly. Instance() creates the object on first use and then lets firstUse() write the defaults
 * if "DatabaseCreated" reads 0. Lists go through KeyStoreArray, so adding a name means reading the
 * whole list and writing it whole again. The checks that can refuse an operation run before its
 * first write. Setting the quality level also notifies the renderer.
 */
#include "data/Database.h"

#include "data/GameConfigs.h"
#include "data/KeyStoreArray.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/localtime.h"
#include "platform/log.h"
#include "platform/quality_setting.h"
#include "platform/store.h"

std::unique_ptr<Database> Database::instance;

namespace {

constexpr const char* kTag = "Database";

platform::Store& db() { return platform::store(); }
int getInt(const char* key) { return db().getInt(key); }
void setInt(const char* key, int v) { db().setInt(key, v); }
bool getBool(const char* key) { return db().getInt(key) != 0; }
void setBool(const char* key, bool v) { db().setInt(key, v ? 1 : 0); }

bool contains(const std::vector<std::string>& list, std::string_view name) {
    for (const auto& s : list)
        if (s == name) return true;
    return false;
}

/// Appends `name` to the stored array (count and every element, one transaction).
void append(const char* array, std::string_view name) {
    auto list = KeyStoreArray::GetString(array);
    list.emplace_back(name);
    KeyStoreArray::SetString(array, list);
}

// The hyphens keep the numbers apart: without them, texture 12 of bus 1 and texture 2 of bus 11
// would both end in "1112" and share one key.
std::string materialKey(int busID, bool texture, int index) {
    return "BusMaterial" + std::to_string(busID) + "-" + (texture ? "1" : "0") + "-" + std::to_string(index);
}

}  // namespace

Database& Database::Instance() {
    // A function-local static is initialised once per process, so the reset hook is registered a
    // single time however often the instance is dropped and created again.
    static const bool resetRegistered = [] {
        platform::Engine::registerStaticReset([] { instance.reset(); });
        return true;
    }();
    (void)resetRegistered;
    if (!instance) {
        // Held before the first-run check, so that what the defaults set off (the quality level's
        // re-checks) already finds the database.
        instance.reset(new Database());
        instance->firstUse();
    }
    return *instance;
}

Database::Database() = default;

void Database::firstUse() {
    if (getInt("DatabaseCreated") != 0) return;
    platform::StoreTransaction tx(db());
    Defaults();
    // The mark shares a transaction with the defaults, so it is not stored without them. Reset()
    // calls Defaults() alone and leaves the mark as it is.
    setInt("DatabaseCreated", 1);
}

void Database::Defaults() {
    // Reset() calls this with no transaction of its own, so one is opened here; from firstUse() it
    // runs inside the one already open.
    platform::StoreTransaction tx(db());
    Gold(2000);
    Pearl(10);
    GoldRate(1);
    PearlRate(1);
    LifeRate(1);
    // An index into GameConfigs::Busses, not into the owned list below: 0 is "subaru", although
    // "golf" comes first in that list. Paint 0, selected next, is recorded as owned at the end.
    CurrentBus(0);
    CurrentBusMaterialIsTexture(false);
    CurrentBusMaterialIndex(0);

    // The new count hides whatever a longer list leaves behind: after a reset from five buses,
    // "Busses_2" to "Busses_4" stay in the store, but a count of 2 keeps them from being read.
    Busses({"golf", "subaru"});
    Levels({"FunMap1"});
    FreeMaps({});

    fg_facebook(false);
    fg_twitter(false);
    fg_youtube(false);
    fg_vote(false);
    fg_anotherGame(false);

    QualityLevel(2);
    Mute(true);
    Lang(0);
    ControllerType(2);
    Version(platform::app().version());
    Sensor(true);
    first(true);

    DailyRewardDay(Today());

    // Paint 0 is recorded for all 19 catalogue buses, owned or not ("BusMaterial0-0-0" to
    // "BusMaterial18-0-0"), so a bus acquired later already has a look.
    for (int b = 0; b < static_cast<int>(GameConfigs::Busses.size()); ++b) BuyBusMaterial(b, false, 0);
}

int Database::Today() { return static_cast<int>(platform::dayNumber(platform::localClock().nowTicks())); }

// ---- plain properties ----

int Database::Gold() const { return getInt("Gold"); }
void Database::Gold(int v) { setInt("Gold", v); }
int Database::Pearl() const { return getInt("Pearl"); }
void Database::Pearl(int v) { setInt("Pearl", v); }
int Database::GoldRate() const { return getInt("GoldRate"); }
void Database::GoldRate(int v) { setInt("GoldRate", v); }
int Database::PearlRate() const { return getInt("PearlRate"); }
void Database::PearlRate(int v) { setInt("PearlRate", v); }
int Database::LifeRate() const { return getInt("LifeRate"); }
void Database::LifeRate(int v) { setInt("LifeRate", v); }

int Database::CurrentBus() const { return getInt("CurrentBus"); }
void Database::CurrentBus(int v) { setInt("CurrentBus", v); }
bool Database::CurrentBusMaterialIsTexture() const { return getBool("CurrentBusMaterialIsTexture"); }
void Database::CurrentBusMaterialIsTexture(bool v) { setBool("CurrentBusMaterialIsTexture", v); }
int Database::CurrentBusMaterialIndex() const { return getInt("CurrentBusMaterialIndex"); }
void Database::CurrentBusMaterialIndex(int v) { setInt("CurrentBusMaterialIndex", v); }

bool Database::first() const { return getBool("first"); }
void Database::first(bool v) { setBool("first", v); }
bool Database::Sensor() const { return getBool("Sensor"); }
void Database::Sensor(bool v) { setBool("Sensor", v); }
bool Database::fg_facebook() const { return getBool("fg_facebook"); }
void Database::fg_facebook(bool v) { setBool("fg_facebook", v); }
bool Database::fg_twitter() const { return getBool("fg_twitter"); }
void Database::fg_twitter(bool v) { setBool("fg_twitter", v); }
bool Database::fg_youtube() const { return getBool("fg_youtube"); }
void Database::fg_youtube(bool v) { setBool("fg_youtube", v); }
bool Database::fg_vote() const { return getBool("fg_vote"); }
void Database::fg_vote(bool v) { setBool("fg_vote", v); }
bool Database::fg_anotherGame() const { return getBool("fg_anotherGame"); }
void Database::fg_anotherGame(bool v) { setBool("fg_anotherGame", v); }

// Each call rebuilds the vector from the count and one key per element, so keep the copy rather
// than calling this inside a loop.
std::vector<std::string> Database::Busses() const { return KeyStoreArray::GetString("Busses"); }
void Database::Busses(const std::vector<std::string>& v) { KeyStoreArray::SetString("Busses", v); }
std::vector<std::string> Database::Levels() const { return KeyStoreArray::GetString("Levels"); }
void Database::Levels(const std::vector<std::string>& v) { KeyStoreArray::SetString("Levels", v); }
std::vector<std::string> Database::FreeMaps() const { return KeyStoreArray::GetString("FreeMaps"); }
void Database::FreeMaps(const std::vector<std::string>& v) { KeyStoreArray::SetString("FreeMaps", v); }

int Database::QualityLevel() const { return getInt("QualityLevel"); }
bool Database::Mute() const { return getBool("Mute"); }
void Database::Mute(bool v) { setBool("Mute", v); }
int Database::Lang() const { return getInt("Lang"); }
void Database::Lang(int v) { setInt("Lang", v); }
int Database::ControllerType() const { return getInt("ControllerType"); }
void Database::ControllerType(int v) { setInt("ControllerType", v); }
std::string Database::Version() const { return db().getString("Version"); }
void Database::Version(std::string_view v) { db().setString("Version", v); }
int Database::DailyRewardDay() const { return getInt("DailyRewardDay"); }
void Database::DailyRewardDay(int v) { setInt("DailyRewardDay", v); }
// Defaults() writes no value for this key, so it reads 0 until it is first set.
int Database::DailyRewardGiven() const { return getInt("DailyRewardGiven"); }
void Database::DailyRewardGiven(int v) { setInt("DailyRewardGiven", v); }

// ---- the quality level ----

void Database::QualityLevel(int v) {
    platform::log(kTag, "qua level : " + std::to_string(v));
    // Stored before the notification, so that a component reading QualityLevel() in response gets
    // the new value.
    setInt("QualityLevel", v);
    platform::qualitySettingChanged(v);  // the renderer applies it
}

// ---- lists ----

bool Database::CheckLevel(std::string_view name) const { return contains(Levels(), name); }
bool Database::CheckBus(std::string_view name) const { return contains(Busses(), name); }
bool Database::CheckHadFreeMap(std::string_view name) const { return contains(FreeMaps(), name); }

bool Database::addLevel(std::string_view name) {
    // This check keeps duplicates out of the list, since append() adds without looking. Names
    // compare exactly: "funmap1" would count as a level other than "FunMap1".
    if (CheckLevel(name)) return false;
    append("Levels", name);
    return true;
}

bool Database::addBus(std::string_view name) {
    if (CheckBus(name)) return false;
    append("Busses", name);
    return true;
}

bool Database::CheckFreeMap(std::string_view name) const {
    const int i = GameConfigs::GetFreeMapID(name);
    // The test must come before the cast, since -1 as size_t would be a huge index. While FreeMaps
    // has no rows, every name ends here.
    if (i < 0) return false;
    return CheckLevel(GameConfigs::FreeMapOpenLevel[static_cast<size_t>(i)]);
}

bool Database::addFreeMap(std::string_view name) {
    if (!CheckFreeMap(name)) return false;
    const int price = GameConfigs::FreeMapPrices[static_cast<size_t>(GameConfigs::GetFreeMapID(name))];
    if (Gold() < price) return false;
    // The payment and the new map belong together: stored apart, an interruption could take the
    // gold without giving the map.
    platform::StoreTransaction tx(db());
    Gold(Gold() - price);
    append("FreeMaps", name);  // no duplicate check: the level menu offers only maps not yet bought
    return true;
}

// ---- inventory ----

void Database::BuyBusMaterial(int busID, bool texture, int index) { db().setInt(materialKey(busID, texture, index), 1); }

bool Database::IsBusMaterialInInventory(int busID, bool texture, int index) const {
    // A look that was never recorded has no key and reads as the store's default of 0, hence not
    // owned.
    return db().getInt(materialKey(busID, texture, index)) != 0;
}

// ---- whole-store operations ----

void Database::Reset() { Defaults(); }

void Database::Save() { db().flush(); }
