#pragma once

namespace rewards {

/// Registers the reward components (daily reward, gift panel, video offers) with the reflection registry.
void registerRewardTypes();

}  // namespace rewards
