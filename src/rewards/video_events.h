#pragma once
// The six event handlers of the video reward components that only log their own name; e5, the
// reward, is each component's own.
#include "platform/log.h"
#include "platform/reflect.h"

namespace rewards {

struct VideoEventLog {
    void e1() { platform::log("Rewarded", "e1"); }
    void e2() { platform::log("Rewarded", "e2"); }
    void e3() { platform::log("Rewarded", "e3"); }
    void e4() { platform::log("Rewarded", "e4"); }
    void e6() { platform::log("Rewarded", "e6"); }
    void e7() { platform::log("Rewarded", "e7"); }
};

template <class T>
void reflectVideoEvents(platform::Reflect<T>& r) {
    r.opFn("e1", platform::ArgKind::None, [](T& t) { t.e1(); })
        .opFn("e2", platform::ArgKind::None, [](T& t) { t.e2(); })
        .opFn("e3", platform::ArgKind::None, [](T& t) { t.e3(); })
        .opFn("e4", platform::ArgKind::None, [](T& t) { t.e4(); })
        .opFn("e6", platform::ArgKind::None, [](T& t) { t.e6(); })
        .opFn("e7", platform::ArgKind::None, [](T& t) { t.e7(); });
}

}  // namespace rewards
