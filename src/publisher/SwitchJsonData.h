#pragma once
// The remote switch service's answer. Only "ifopen" is used: "1" opens the shield, "2" closes it.
// The other members may hold anything (the service sends lists of weights, for one).
#include <string>

#include "platform/json.h"

struct SwitchJsonData {
    std::string insert_interval;
    std::string check_rate;
    std::string insert_show;
    std::string insert_limit;
    std::string group;
    std::string ifopen;  ///< "1": shield open (flag false), "2": shield closed (flag true), else no change
    std::string time_status;
    std::string channel_count;
    std::string ad_insert_weights;
    std::string ad_excitation_weights;
    std::string ad_full;

    static void jsonMembers(platform::JsonMembers<SwitchJsonData>& m) {
        m.unused("insert_interval", &SwitchJsonData::insert_interval)
            .unused("check_rate", &SwitchJsonData::check_rate)
            .unused("insert_show", &SwitchJsonData::insert_show)
            .unused("insert_limit", &SwitchJsonData::insert_limit)
            .unused("group", &SwitchJsonData::group)
            .text("ifopen", &SwitchJsonData::ifopen)
            .unused("time_status", &SwitchJsonData::time_status)
            .unused("channel_count", &SwitchJsonData::channel_count)
            .unused("ad_insert_weights", &SwitchJsonData::ad_insert_weights)
            .unused("ad_excitation_weights", &SwitchJsonData::ad_excitation_weights)
            .unused("ad_full", &SwitchJsonData::ad_full);
    }
};
