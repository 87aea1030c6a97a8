/*
 * Turns single calls from scene controls into changes of the player database. GiveGold and the
 * one-time gifts all end in addGold, which reads the balance, adds within the int range and writes
 * it back; payOnce puts a stored flag in front of that. Calls made before start() work too,
 * because database() then fetches the shared instance itself.
 */
#include "data/DBManager.h"

#include <limits>
#include <string>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "platform/engine.h"
#include "platform/log.h"

platform::Handle<DBManager> DBManager::instance;

namespace {

/// Gold += amount, held within the int range (a balance of 32-bit ints must not overflow); a
/// negative amount may take the balance below zero.
void addGold(Database& db, int amount, const char* what) {
    const int balance = db.Gold();
    int sum = 0;
    // The builtin reports overflow without undefined behaviour. Overflow needs two operands of the
    // same sign, so the sign of amount picks the bound: 2147483000 + 1000 is held at 2147483647.
    if (__builtin_add_overflow(balance, amount, &sum)) {
        sum = amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        platform::logWarning("DBManager", std::string(what) + ": Gold " + std::to_string(balance) + " + " +
                                              std::to_string(amount) + " is beyond the int range; Gold is held at " +
                                              std::to_string(sum));
    }
    db.Gold(sum);
}

using Flag = bool (Database::*)() const;
using SetFlag = void (Database::*)(bool);

/// Pays a one-time gift: the flag is written before the gold, both in one transaction.
void payOnce(Database& db, Flag paid, SetFlag markPaid, int amount, const char* what) {
    // A repeated call ends here without writing. An amount of 0 still sets the flag and so uses
    // the gift up.
    if ((db.*paid)()) return;
    platform::StoreTransaction tx(platform::store());
    (db.*markPaid)(true);
    addGold(db, amount, what);
}

}  // namespace

void DBManager::start() {
    db = &Database::Instance();
    instance = this;
}

Database& DBManager::database() { return db ? *db : Database::Instance(); }

void DBManager::AddLevel(std::string name) { database().addLevel(name); }

// The name passed twice stands for two overloads: the parameter types Flag and SetFlag select the
// getter, then the setter.
void DBManager::GiftFacebook() { payOnce(database(), &Database::fg_facebook, &Database::fg_facebook, fg_facebook, "GiftFacebook"); }

void DBManager::GiftTwitter() { payOnce(database(), &Database::fg_twitter, &Database::fg_twitter, fg_twitter, "GiftTwitter"); }

void DBManager::GiftAnotherGame() {
    payOnce(database(), &Database::fg_anotherGame, &Database::fg_anotherGame, fg_anotherGame, "GiftAnotherGame");
}

void DBManager::GiveGold(int amount) { addGold(database(), amount, "GiveGold"); }

// This clears the gift flags too, so each gift can be paid once more.
void DBManager::Reset() { database().Reset(); }

void DBManager::OpenAllLevels() {
    Database& d = database();
    for (std::string_view name : GameConfigs::Levels) d.addLevel(name);
}

void DBManager::OpenAllCars() {
    Database& d = database();
    for (std::string_view name : GameConfigs::Busses) d.addBus(name);
}
