/*
 * Passes the reward on to the active level's ResetGame, or logs a warning and does nothing without
 * one.
 */
#include "rewards/RewardedForSkipLevel.h"

#include "mission/StartPointScript.h"
#include "platform/log.h"

void RewardedForSkipLevel::e5() {
    StartPointScript* level = StartPointScript::activeScript.get();
    if (!level) {
        platform::logWarning("RewardedForSkipLevel", "e5: no level is being played; nothing to go on with");
        return;
    }
    level->ResetGame();
}
