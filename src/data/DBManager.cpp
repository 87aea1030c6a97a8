#include "data/DBManager.h"

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "platform/engine.h"

platform::Handle<DBManager> DBManager::instance;

namespace {

using Flag = bool (Database::*)() const;
using SetFlag = void (Database::*)(bool);

/// Pays a one-time gift: the flag is written before the gold, both in one transaction.
void payOnce(Database& db, Flag paid, SetFlag markPaid, int amount) {
    if ((db.*paid)()) return;
    platform::StoreTransaction tx(platform::store());
    (db.*markPaid)(true);
    db.Gold(db.Gold() + amount);
}

}  // namespace

void DBManager::start() {
    db = &Database::Instance();
    instance = this;
}

Database& DBManager::database() { return db ? *db : Database::Instance(); }

void DBManager::AddLevel(std::string name) { database().addLevel(name); }

void DBManager::GiftFacebook() { payOnce(database(), &Database::fg_facebook, &Database::fg_facebook, fg_facebook); }

void DBManager::GiftTwitter() { payOnce(database(), &Database::fg_twitter, &Database::fg_twitter, fg_twitter); }

void DBManager::GiftAnotherGame() {
    payOnce(database(), &Database::fg_anotherGame, &Database::fg_anotherGame, fg_anotherGame);
}

void DBManager::GiveGold(int amount) {
    Database& d = database();
    d.Gold(d.Gold() + amount);
}

void DBManager::Reset() { database().Reset(); }

void DBManager::OpenAllLevels() {
    Database& d = database();
    for (std::string_view name : GameConfigs::Levels) d.addLevel(name);
}

void DBManager::OpenAllCars() {
    Database& d = database();
    for (std::string_view name : GameConfigs::Busses) d.addBus(name);
}
