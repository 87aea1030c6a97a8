#pragma once
// The place record inside the IP-location answer.
#include <string>

#include "platform/json.h"

struct data {
    std::string country;      ///< not used
    std::string province;     ///< province name, "广东省"
    std::string city;         ///< city name, "北京市"
    std::string ip;           ///< the device's public address; not used
    std::string server_time;  ///< the service's time; not used

    // A record that names neither province nor city says nothing about the place: it is no answer
    // (read as an empty place it would open the shield for a device whose place is unknown).
    static void jsonMembers(platform::JsonMembers<data>& m) {
        m.unused("country", &data::country)
            .text("province", &data::province)
            .text("city", &data::city)
            .unused("ip", &data::ip)
            .unused("server_time", &data::server_time)
            .requireAny({"province", "city"});
    }
};
