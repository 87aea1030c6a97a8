// The region shield's two lookups against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "bridge_fixture.h"
#include "platform/curl/curl_http.h"
#include "platform/curl/http_pump.h"
#include "platform/curl/local_server.h"
#include "platform/settings.h"

using namespace std::chrono_literals;

namespace {

/// What the fake services answer, set by each case.
struct Answer {
    // The default is a successful answer with an empty body, and a test overwrites it before its
    // lookup.
    int status = 200;
    std::string body;
};

class RegionShieldTest : public testing_support::BridgeFixture {
protected:
    // Host, client and settings are in place before any test creates the bridge. This matters for
    // the switch address, which the bridge takes when it is created, while the place service's
    // address may still change later.
    RegionShieldTest() {
        client = &platform::installCurlHttp(engine);
        host();
        platform::BuildSettings s = platform::buildSettings();
        s.ip_service = server.url("/");  // a trailing slash is not doubled
        s.switch_service = server.url("/api/qx0202");
        s.product_id = "24681357";
        platform::setBuildSettings(s);
        // Builds a handler that keeps a reference to one of the fixture's answers. Assigning to ip
        // or remote therefore changes the next reply without registering the route again.
        auto reply = [this](Answer& which) {
            return [this, &which](const httplib::Request& req, httplib::Response& res) {
                // Handlers run on the server's threads while the test runs on its own, so the list
                // of requests is used under the mutex.
                std::lock_guard lock(mutex);
                requests.push_back(req.method + " " + req.path + " " + req.body);
                res.status = which.status;
                res.set_content(which.body, "application/json");
            };
        };
        server.server().Get("/getIp", reply(ip));
        server.server().Post("/api/qx0202", reply(remote));
        server.hang("/silent");
    }

    /// Sends the host's message that starts a lookup and waits until its answer was used.
    void lookup(const char* operation) {
        message(operation);
        // message() runs one frame, and the request must be under way after it. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_EQ(client->pending(), 1u) << operation << " sent its request";
        // Frames keep running until no request is pending. The 10 s limit is well above the
        // lookup's own time-out, so a silent server ends as a failed lookup and not as a failed
        // wait.
        ASSERT_TRUE(testing_support::pumpUntil(engine, [&] { return client->pending() == 0; }, 10s));
    }
    std::string jsonText() { return platform::readField(AdManager::instance(), "GetjsonText").get<std::string>(); }
    // Builds a complete answer, including members the lookup does not use, so that only province
    // and city differ between cases.
    static std::string place(const std::string& province, const std::string& city) {
        return platform::Json{{"code", "0"},
                              {"data", {{"country", "中国"}, {"province", province}, {"city", city}, {"ip", "10.0.0.1"}, {"server_time", "1"}}}}
            .dump();
    }

    testing_support::LocalServer server;
    platform::HttpClient* client = nullptr;
    std::mutex mutex;
    // One entry per request: method, path and body separated by spaces. A GET has no body, so its
    // entry ends with a space.
    std::vector<std::string> requests;
    Answer ip, remote;
};

TEST_F(RegionShieldTest, ThePlaceDecidesTheShield) {
    struct Case {
        const char* province;
        const char* city;
        bool before;
        bool after;
        bool shieldLine;  ///< "当前处于屏蔽区域内" logged
    };
    // The province 广东省 ends the decision and leaves the flag alone. Otherwise a city found in the
    // list sets the shield and any other city clears it. Names must match whole: "石家庄市" is not
    // "石家庄", so the flag goes from true to false, and "北京" does not match "北京市" either. Empty
    // strings count as a place outside the list.
    const Case cases[] = {
        {"北京市", "北京市", false, true, true},
        {"河北省", "北京市", false, true, true},
        {"河北省", "石家庄市", true, false, false},  // the first entry is "石家庄" without "市"
        {"河北省", "石家庄", false, true, true},
        {"山东省", "青岛市", false, true, true},
        {"广西壮族自治区", "广东省", false, true, true},  // matches the last entry
        {"广东省", "深圳市", true, true, false},          // the province leaves the flag as it was
        {"广东省", "深圳市", false, false, false},
        {"广东省", "北京市", false, false, false},  // the province is checked first
        {"江苏省", "苏州市", true, false, false},
        {"北京市", "北京", true, false, false},
        {"", "", true, false, false},
    };
    AdManager& bridge = AdManager::instance();
    for (const Case& c : cases) {
        logs.clear();
        bridge.ShieldAddress = c.before;
        ip = {200, place(c.province, c.city)};
        lookup("GetUrlText");
        EXPECT_EQ(bridge.ShieldAddress, c.after) << c.province << " / " << c.city << " from " << c.before;
        EXPECT_EQ(logs.has("当前处于屏蔽区域内"), c.shieldLine) << c.province << " / " << c.city;
        EXPECT_EQ(jsonText(), ip.body);
    }
    std::lock_guard lock(mutex);
    // The service address was set with a trailing slash, so a path of "//getIp" here would mean it
    // had been doubled.
    EXPECT_EQ(requests.front(), "GET /getIp ");
}

TEST_F(RegionShieldTest, ALookupOutlivesASceneChange) {
    AdManager& bridge = AdManager::instance();
    server.server().Get("/slow/getIp", [this](const httplib::Request&, httplib::Response& res) {
        // The delay keeps the request open while the scene changes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(place("江苏省", "苏州市"), "application/json");
    });
    platform::BuildSettings s = platform::buildSettings();
    s.ip_service = server.url("/slow");
    platform::setBuildSettings(s);
    // message() is used instead of lookup(), which would wait for the answer before the scene
    // could change.
    message("GetUrlText");
    ASSERT_TRUE(engine.loadSceneFromJson(platform::Json::parse(R"({"objects": [{"name": "Menu"}]})"), "0-MENU"));
    ASSERT_TRUE(testing_support::pumpUntil(engine, [&] { return client->pending() == 0; }));
    // The bridge starts shielded and this city is outside the list, so false can only come from
    // the late answer.
    EXPECT_FALSE(bridge.ShieldAddress) << "the answer was still used after the scene changed";
}

TEST_F(RegionShieldTest, AFailedLookupShields) {
    AdManager& bridge = AdManager::instance();
    // The body alone would clear the shield, so a shield that is set afterwards must come from the
    // status.
    ip = {404, place("江苏省", "苏州市")};
    bridge.ShieldAddress = false;
    lookup("GetUrlText");
    EXPECT_TRUE(bridge.ShieldAddress) << "status 404";
    EXPECT_EQ(jsonText(), "") << "the body of an error is not read";

    platform::BuildSettings s = platform::buildSettings();
    s.ip_service = server.url("/silent");  // the request goes to /silent/getIp
    server.hang("/silent/getIp");
    platform::setBuildSettings(s);
    bridge.ShieldAddress = false;
    const auto started = std::chrono::steady_clock::now();
    lookup("GetUrlText");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(bridge.ShieldAddress) << "no answer within the time-out";
    // The wait has to be a real time-out of about 2 s. An earlier end would mean the request
    // failed at once, for example on a wrong path.
    EXPECT_GE(took, 1900ms);
    EXPECT_LT(took, 3500ms);
}

TEST_F(RegionShieldTest, AnAnswerThatIsNotAPlaceChangesNothing) {
    const char* bodies[] = {"not json", R"(["北京市"])", R"({"code": "0"})", R"({"code": "0", "data": "北京市"})",
                            R"({"data": {"city": ["北京市"]}})", "",
                            // a place record that names no place is no place
                            R"({"data": {}})", R"({"code": "0", "data": {"ip": "10.0.0.1", "country": "中国"}})",
                            R"({"data": {"province": null, "city": null}})", R"({"data": null})"};
    AdManager& bridge = AdManager::instance();
    // Both starting values are tried, since one alone could not tell an untouched flag from one
    // that was set to that value.
    for (bool before : {true, false}) {
        for (const char* body : bodies) {
            bridge.ShieldAddress = before;
            ip = {200, body};
            lookup("GetUrlText");
            EXPECT_EQ(bridge.ShieldAddress, before) << body;
            EXPECT_EQ(jsonText(), body) << "the raw body is kept";
        }
    }
}

TEST_F(RegionShieldTest, MembersTheLookupDoesNotUseMayHoldAnything) {
    AdManager& bridge = AdManager::instance();
    bridge.ShieldAddress = true;
    // Only province and city are read. The other members have types that a strict conversion of
    // the whole record would reject.
    ip = {200, R"({"code": [0], "data": {"country": {"name": "中国"}, "province": "江苏省", "city": "苏州市",
                   "ip": {"v4": "10.0.0.1"}, "server_time": [1, 2]}})"};
    lookup("GetUrlText");
    EXPECT_FALSE(bridge.ShieldAddress);
    ip = {200, R"({"data": {"city": "北京市", "ip": ["10.0.0.1"]}})"};  // a city alone names the place
    lookup("GetUrlText");
    EXPECT_TRUE(bridge.ShieldAddress);
}

TEST_F(RegionShieldTest, TheRemoteSwitchOpensOrClosesTheShield) {
    struct Case {
        int status;
        const char* body;
        bool before;
        bool after;
    };
    // "1" clears the shield, "2" sets it, and anything else leaves it as it was. The number 1 is
    // read as "1", but "1 " with a space is no match. With a status of 500 or 404 even a valid
    // body is ignored.
    const Case cases[] = {
        {200, R"({"ifopen": "1"})", true, false},
        {200, R"({"ifopen": "2"})", false, true},
        {200, R"({"ifopen": "0"})", true, true},
        {200, R"({"ifopen": "0"})", false, false},
        {200, R"({"group": "a"})", true, true},  // no ifopen
        {200, R"({"group": "a"})", false, false},
        {200, R"({"ifopen": 1})", true, false},  // a number counts as its digits
        {200, R"({"ifopen": "1 "})", true, true},
        {200, "{ifopen: 1}", true, true},  // not JSON
        {500, R"({"ifopen": "1"})", true, true},
        {404, R"({"ifopen": "2"})", false, false},
        // only "ifopen" decides; the other members may be lists, records or null
        {200, R"({"ifopen": "1", "ad_insert_weights": [50, 50]})", true, false},
        {200, R"({"insert_interval": {"s": 30}, "ifopen": "2", "ad_full": null, "group": [1]})", false, true},
        {200, R"({"ifopen": ["1"]})", true, true},
    };
    AdManager& bridge = AdManager::instance();
    for (const Case& c : cases) {
        bridge.ShieldAddress = c.before;
        remote = {c.status, c.body};
        lookup("GetSwitchText");
        EXPECT_EQ(bridge.ShieldAddress, c.after) << c.status << " " << c.body << " from " << c.before;
    }
}

TEST_F(RegionShieldTest, TheSwitchFormCarriesTheProductAndFixedFields) {
    AdManager::instance();
    remote = {200, R"({"ifopen": "1"})"};
    lookup("GetSwitchText");
    std::lock_guard lock(mutex);
    ASSERT_EQ(requests.size(), 1u);
    // The whole form is compared as one string, so the order of the fields and the empty last
    // value are fixed as well as the product number from the settings.
    EXPECT_EQ(requests[0], "POST /api/qx0202 product_id=24681357&channel_id=2&belonging_province=");
}

TEST_F(RegionShieldTest, AFailedSwitchRequestChangesNothing) {
    int port;
    {
        // The inner scope closes the server before the lookup, so nothing listens on the port and
        // the connection fails quickly.
        testing_support::LocalServer closed;  // a port that was just free and is closed again
        port = closed.port();
    }
    platform::BuildSettings s = platform::buildSettings();
    s.switch_service = "http://127.0.0.1:" + std::to_string(port) + "/api/qx0202";
    platform::setBuildSettings(s);  // before the bridge exists: it takes the address when created
    AdManager& bridge = AdManager::instance();
    for (bool before : {true, false}) {
        bridge.ShieldAddress = before;
        lookup("GetSwitchText");
        // A failed switch request leaves the flag alone, unlike a failed place lookup, which sets
        // the shield.
        EXPECT_EQ(bridge.ShieldAddress, before);
    }
}

}  // namespace
