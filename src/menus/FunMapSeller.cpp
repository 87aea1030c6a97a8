#include "menus/FunMapSeller.h"

#include <string>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "platform/engine.h"

void FunMapSeller::Buy() {
    Database& db = Database::Instance();
    if (db.Gold() < price) {
        if (platform::GameObject* notice = nomoney.get()) notice->setActive(true);
        return;
    }
    {
        // The charge and the maps it pays for are written together: a kill in between never
        // leaves the gold gone and the maps shut.
        platform::StoreTransaction one(platform::store());
        db.Gold(db.Gold() - price);
        for (std::string_view name : GameConfigs::Levels)
            if (playerdata::isFreeRoam(name)) db.addLevel(name);
    }
    gameObject().setActive(false);
}
