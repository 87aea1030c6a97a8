#pragma once
// Commands that scene controls call to change the player database in one step: open a level,
// open every level, give every bus, give gold, pay one of three one-time gifts, reset all data.
// Every change goes through Database, which stores it at once.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class Database;

class DBManager : public platform::Component {
public:
    /// The last DBManager that started; empty once it is destroyed and in every new run.
    static platform::Handle<DBManager> instance;
    Database* db = nullptr;  ///< the player database, taken at start
    int fg_facebook = 0;     ///< gold paid by the one-time Facebook gift
    int fg_twitter = 0;      ///< gold paid by the one-time Twitter gift
    int fg_anotherGame = 0;  ///< gold paid by the one-time gift for trying another game

    void start() override;

    void AddLevel(std::string name);
    void GiftFacebook();
    void GiftTwitter();
    void GiftAnotherGame();
    void GiveGold(int amount);
    /// Every player-data key back to its first-run value.
    void Reset();
    /// addLevel for every level of the catalogue, in catalogue order.
    void OpenAllLevels();
    /// addBus for every bus of the catalogue, in catalogue order.
    void OpenAllCars();

    static void reflect(platform::Reflect<DBManager>& r) {
        r.field("fg_facebook", &DBManager::fg_facebook)
            .field("fg_twitter", &DBManager::fg_twitter)
            .field("fg_anotherGame", &DBManager::fg_anotherGame)
            .op("AddLevel", &DBManager::AddLevel)
            .op("GiftFacebook", &DBManager::GiftFacebook)
            .op("GiftTwitter", &DBManager::GiftTwitter)
            .op("GiftAnotherGame", &DBManager::GiftAnotherGame)
            .op("GiveGold", &DBManager::GiveGold)
            .op("Reset", &DBManager::Reset)
            .op("OpenAllLevels", &DBManager::OpenAllLevels)
            .op("OpenAllCars", &DBManager::OpenAllCars);
    }

private:
    /// `db`, or the instance when a control calls before this component started.
    Database& database();
};
