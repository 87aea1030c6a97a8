#pragma once
// The IP-location service's answer.
#include <string>

#include "platform/json.h"
#include "publisher/data.h"

struct JsonData {
    std::string code;      ///< result code of the service; not used
    ::data data;           ///< where the device is

    // An answer without its place record is no answer: reading it as an empty place would open
    // the shield for a device whose place is unknown.
    static void jsonMembers(platform::JsonMembers<JsonData>& m) {
        m.unused("code", &JsonData::code).record("data", &JsonData::data, platform::JsonPresence::Required);
    }
};
