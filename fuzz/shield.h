#pragma once
// The region shield's two service answers, fed to the bridge's lookups as the body of a 200
// answer, and an oracle that decides the flag from the rules alone:
//   IP-location: an answer that is not the record (an object whose "data" is an object naming a
//   province or a city, each a string, number, boolean or null; the members nobody reads may hold
//   anything) leaves the flag; province "广东省" leaves it; a city of the shielded list sets it;
//   any other place clears it.
//   Switch: not the record leaves the flag; "ifopen" "1" clears it, "2" sets it, else leaves it.
// Every answer is tried with the flag set and cleared before it.
#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/http.h"
#include "platform/reflect.h"
#include "publisher/AdManager.h"
#include "publisher/publisher_types.h"
#include "support.h"

namespace fuzz {

using Json = nlohmann::json;

/// Answers every request at once with status 200 and the body given.
class AnswerTransport final : public platform::HttpTransport {
public:
    explicit AnswerTransport(std::string body) : body_(std::move(body)) {}
    void start(const platform::HttpRequestSpec&, Completion done) override {
        platform::HttpResult result;
        result.status = 200;
        result.text = body_;
        done(std::move(result));
    }

private:
    std::string body_;
};

/// The body as JSON when it is JSON that nests at most 200 levels; discarded otherwise.
inline Json parseAnswer(std::string_view body) {
    int deepest = 0;
    Json::parser_callback_t depth = [&](int level, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            deepest = std::max(deepest, level + 1);
        return true;
    };
    Json json = Json::parse(body.begin(), body.end(), depth, /*allow_exceptions=*/false);
    return deepest > 200 ? Json(Json::value_t::discarded) : json;
}

inline bool scalar(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean() || v.is_null(); }

inline std::string textOf(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

/// An object whose used members, where present, are scalars (unused members may hold anything).
inline bool record(const Json& v, std::initializer_list<const char*> used) {
    if (!v.is_object()) return false;
    return std::all_of(used.begin(), used.end(), [&](const char* m) { return !v.contains(m) || scalar(v[m]); });
}

inline bool given(const Json& v, const char* member) { return v.contains(member) && !v[member].is_null(); }

enum class Service { IpLocation, Switch };

inline bool expectedFlag(Service service, std::string_view body, bool before, const std::vector<std::string>& places) {
    const Json j = parseAnswer(body);
    if (service == Service::Switch) {
        if (!record(j, {"ifopen"})) return before;
        const std::string ifopen = j.contains("ifopen") ? textOf(j["ifopen"]) : "";
        return ifopen == "1" ? false : ifopen == "2" ? true : before;
    }
    if (!record(j, {}) || !j.contains("data") || !record(j["data"], {"province", "city"})) return before;
    const Json& place = j["data"];
    if (!given(place, "province") && !given(place, "city")) return before;  // a place record naming no place
    const std::string province = place.contains("province") ? textOf(place["province"]) : "";
    const std::string city = place.contains("city") ? textOf(place["city"]) : "";
    if (province == "广东省") return before;
    return std::find(places.begin(), places.end(), city) != places.end();
}

inline int runShield(Service service, const uint8_t* data, size_t size) {
    static const bool once = [] {
        quietLog();
        publisher::registerPublisherTypes();
        return true;
    }();
    (void)once;
    const std::string body(text(data, size));
    for (bool before : {true, false}) {
        platform::Engine engine;
        platform::HttpClient& client =
            engine.addService(std::make_unique<platform::HttpClient>(std::make_unique<AnswerTransport>(body)));
        AdManager& bridge = AdManager::instance();
        bridge.ShieldAddress = before;
        if (service == Service::IpLocation) bridge.GetUrlText();
        else bridge.GetSwitchText();
        for (int frame = 0; frame < 5 && client.pending() > 0; ++frame) engine.frame(1.f / 60.f);
        engine.frame(1.f / 60.f);
        FUZZ_CHECK(client.pending() == 0, "the answer was delivered");
        const auto places = platform::readField(bridge, "PinBiAddress").get<std::vector<std::string>>();
        FUZZ_CHECK(platform::readField(bridge, "GetjsonText").get<std::string>() == body, "the body is kept as it came");
        FUZZ_CHECK(bridge.ShieldAddress == expectedFlag(service, body, before, places), "the flag follows the answer");
    }
    return 0;
}

}  // namespace fuzz
