/*
 * Works out which streak day is due from two stored day numbers and pays it at start. start
 * disables the buttons, checks the configuration, compares today with DailyRewardGiven, begins a
 * new streak after a gap and passes a day from 1 to 5 to GiveReward; its other paths hide the
 * panel. The two check functions serve both reflect, as field validators, and configurationError,
 * which turns their exceptions into text.
 */
#include "rewards/DailyRewardSystem.h"

#include <cstdint>
#include <string>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "rewards/reward_math.h"

namespace {

constexpr const char* kDailyTag = "DailyRewardSystem";

void checkButtons(const std::vector<platform::Handle<platform::Button>>& list) {
    if (list.size() < static_cast<size_t>(DailyRewardSystem::kStreakDays))
        throw platform::FieldError(std::to_string(list.size()) + " buttons, but a streak has " +
                                   std::to_string(DailyRewardSystem::kStreakDays) + " days (one button each)");
}

void checkBus(const std::string& name) {
    // A negative id means the catalogue does not know the name.
    if (GameConfigs::GetBusID(name) < 0) throw platform::FieldError("\"" + name + "\" is not a bus of the catalogue");
}

}  // namespace

std::string DailyRewardSystem::configurationError() const {
    try {
        checkButtons(buttons);
    } catch (const platform::FieldError& e) {
        return std::string("field \"buttons\": ") + e.what();
    }
    try {
        checkBus(big_reward);
    } catch (const platform::FieldError& e) {
        return std::string("field \"big_reward\": ") + e.what();
    }
    return "";
}

void DailyRewardSystem::hidePanel() { gameObject().setActive(false); }

void DailyRewardSystem::start() {
    // Done before any check, so that each early return leaves the buttons disabled.
    for (const auto& b : buttons)
        if (platform::Button* button = b.get()) button->interactable = false;
    if (const std::string error = configurationError(); !error.empty()) {
        // Refused at load when the scene file says so; this catches a panel put together otherwise.
        platform::logError(kDailyTag, gameObject().path() + ": " + error + "; no daily reward is paid");
        hidePanel();
        return;
    }
    currentday = Database::Today();
    Database& db = Database::Instance();
    const int64_t given = db.DailyRewardGiven();
    if (given == currentday) {
        hidePanel();
        return;
    }
    if (given > currentday) {
        // The clock went back behind the day last paid: nothing is due until that day has passed.
        hidePanel();
        return;
    }
    // Last paid on day 100, a start on day 101 continues the streak. On day 102 the difference is
    // 2, so the streak restarts today and day 1 is paid.
    if (static_cast<int64_t>(currentday) - given >= 2) db.DailyRewardDay(currentday);
    const int64_t d = static_cast<int64_t>(currentday) - db.DailyRewardDay();
    // For a streak begun on day 100, d is 5 on day 105: nothing is paid or recorded. On day 106
    // the gap since day 104 is 2, which starts a new streak.
    if (d < 0 || d >= kStreakDays) {
        hidePanel();
        return;
    }
    GiveReward(static_cast<int>(d) + 1);
}

void DailyRewardSystem::GiveReward(int day) {
    platform::log(kDailyTag, "Reward gvng for:" + std::to_string(day1_reward));
    Database& db = Database::Instance();
    // Spans the reward and the DailyRewardGiven write, which belong together: a reward stored
    // without its day would be due again at the next start.
    platform::StoreTransaction tx(platform::store());
    auto enable = [this](int index) {
        if (index < static_cast<int>(buttons.size()))
            if (platform::Button* b = buttons[static_cast<size_t>(index)].get()) b->interactable = true;
    };
    const int gold[] = {day1_reward, day2_reward, day3_reward, day4_reward};
    // Days count from 1 and both arrays from 0: day 3 enables buttons[2] and pays gold[2], which
    // is day3_reward.
    if (day >= 1 && day <= 4) {
        enable(day - 1);
        db.Gold(rewards::saturatedAdd(db.Gold(), gold[day - 1]));
    } else if (day == kStreakDays) {
        enable(kStreakDays - 1);
        // A bus the player already owns is not added again, yet the day still counts as paid.
        if (!db.CheckBus(big_reward)) db.addBus(big_reward);
    }
    db.DailyRewardGiven(currentday);
}

void DailyRewardSystem::reflect(platform::Reflect<DailyRewardSystem>& r) {
    r.field("day1_reward", &DailyRewardSystem::day1_reward)
        .field("day2_reward", &DailyRewardSystem::day2_reward)
        .field("day3_reward", &DailyRewardSystem::day3_reward)
        .field("day4_reward", &DailyRewardSystem::day4_reward)
        .field("big_reward", &DailyRewardSystem::big_reward, checkBus)
        .field("buttons", &DailyRewardSystem::buttons, checkButtons)
        .field("currentday", &DailyRewardSystem::currentday)
        .op("GiveReward", &DailyRewardSystem::GiveReward);
}
