#pragma once
// The daily reward panel of the main menu: once per calendar day, for playing on consecutive days,
// gold on the first four days of a streak and a bus on the fifth. It decides when its scene starts:
// a reward that is due is paid at once and the panel stays open with the button of the streak day
// enabled; otherwise the panel hides. The buttons pay nothing; their own actions (closing the panel)
// are scene data.
//
// The streak lives in two keys of the player database, DailyRewardDay (the day the streak began)
// and DailyRewardGiven (the day last paid). A day is a whole local calendar day (see dayNumber()).
// A local clock set back before the last paid day pays nothing and records nothing: moving the
// clock back must not pay a streak day twice.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/ui.h"

class DailyRewardSystem : public platform::Component {
public:
    static constexpr int kStreakDays = 5;

    int day1_reward = 0;        ///< gold paid on day 1 of a streak
    int day2_reward = 0;        ///< gold for day 2
    int day3_reward = 0;        ///< gold for day 3
    int day4_reward = 0;        ///< gold for day 4
    std::string big_reward;     ///< bus given on day 5; a name of the bus catalogue
    std::vector<platform::Handle<platform::Button>> buttons;  ///< days 1..5 in elements 0..4; at least five
    int currentday = 0;         ///< today's day number (Database::Today()), computed at start

    void start() override;

    /// Pays streak day `day` (1..5) and records today as paid; a day outside 1..5 only records.
    void GiveReward(int day);

    static void reflect(platform::Reflect<DailyRewardSystem>& r);

private:
    /// Why the configuration cannot be used ("" when it can).
    std::string configurationError() const;
    void hidePanel();
};
