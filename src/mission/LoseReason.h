#pragma once
// One panel of the lose screen: its contents (the direct children of its object) are shown only
// when the level was lost for this panel's reason.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

/// Why a level was lost.
enum class Reason : int32_t {
    lose = 0,     ///< lives used up or a forbidden obstacle touched
    timesup = 1,  ///< the time limit ran out
};
std::vector<std::string_view> enumNames(Reason);

class LoseReason : public platform::Component {
public:
    Reason reason = Reason::lose;  ///< the loss this panel explains

    /// Activates every direct child when `r` is this panel's reason, deactivates them all otherwise.
    /// The panel's own object keeps its state.
    void Set(Reason r);

    static void reflect(platform::Reflect<LoseReason>& r);
};
