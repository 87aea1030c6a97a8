// The default sink prints the game's debug lines only when verbose; warnings and errors always.
#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

TEST(Log, DebugLinesReachStderrOnlyWhenVerbose) {
    using testing::internal::CaptureStderr;
    using testing::internal::GetCapturedStderr;
    CaptureStderr();
    platform::log("Mission", "kazandın");
    platform::logWarning("Store", "kept aside");
    platform::logError("Host", "failed");
    EXPECT_EQ(GetCapturedStderr(), "warning [Store] kept aside\nerror [Host] failed\n");

    platform::setLogVerbose(true);
    CaptureStderr();
    platform::log("Mission", "kazandın");
    EXPECT_EQ(GetCapturedStderr(), "[Mission] kazandın\n");
    platform::setLogVerbose(false);
}

}  // namespace
