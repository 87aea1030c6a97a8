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

    static void jsonMembers(platform::JsonMembers<data>& m) {
        m.text("country", &data::country)
            .text("province", &data::province)
            .text("city", &data::city)
            .text("ip", &data::ip)
            .text("server_time", &data::server_time);
    }
};
