#include "garage/Marketing.h"

#include <string>

#include "data/Database.h"
#include "mission/number_text.h"

void Marketing::UpdateGoldText() {
    Database& db = Database::Instance();
    if (platform::Text* gold = GoldText.get()) gold->text = mission::groupedNumber(db.Gold());
    if (platform::Text* pearl = TGoldText.get()) pearl->text = std::to_string(db.Pearl());
}
