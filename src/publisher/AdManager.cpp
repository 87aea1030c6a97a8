/*
 * Passes the game's requests to the publisher's host as named calls and takes the host's messages
 * as operations on one lasting component. Game code gets that component from instance(), which
 * creates it on first use and again once the old one is destroyed. The two lookups run as routines
 * that wait for an HTTP answer. They share GetjsonText, and together with IsBlack they write
 * ShieldAddress, so the last one to write it decides.
 */
#include "publisher/AdManager.h"

#include <chrono>

#include "platform/engine.h"
#include "platform/host.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "publisher/JsonData.h"
#include "publisher/SwitchJsonData.h"
#include "publisher/publisher_types.h"

namespace {

constexpr const char* kTag = "AdManager";
constexpr const char* kObjectName = "AndroidObj";
constexpr std::chrono::milliseconds kIpLookupTimeout{2000};

// A static inside a function is built on first use, so the slot does not depend on the
// initialisation order of other source files.
platform::Handle<AdManager>& instanceSlot() {
    static platform::Handle<AdManager> slot;
    return slot;
}

std::string ipLookupUrl() {
    // Trailing slashes are cut so that exactly one stands before getIp, however the setting ends.
    std::string base = platform::buildSettings().ip_service;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/getIp";
}

}  // namespace

// UrlTextRoutine compares these names with the answer's city by plain equality, so an entry must
// match the service's spelling in full, endings such as 市 included. The settings are read once, at
// creation.
AdManager::AdManager()
    : PinBiAddress{"石家庄", "太原市", "沈阳市", "长春市", "哈尔滨市", "南京市", "杭州市",
                   "合肥市", "福州市", "南昌市", "济南市", "郑州市", "长沙市", "武汉市",
                   "海口市", "成都市", "贵阳市", "昆明市", "西安市", "兰州市", "西宁市",
                   "北京市", "天津市", "上海市", "重庆市", "大连市", "青岛市", "广东省"},
      VideoId(platform::buildSettings().video_id),
      NativeId(platform::buildSettings().native_id),
      BannerId(platform::buildSettings().banner_id),
      postUrl(platform::buildSettings().switch_service) {}

AdManager& AdManager::instance() {
    platform::Handle<AdManager>& slot = instanceSlot();
    // The handle may still lead to a component already marked as destroyed; that one is passed
    // over and a new one made.
    if (AdManager* existing = slot.get(); existing && !existing->isDestroyed()) return *existing;
    // A static initialiser runs once per process, so the reset is registered a single time even
    // when the component is created repeatedly.
    static const bool resetRegistered = [] {
        platform::Engine::registerStaticReset([] { instanceSlot().reset(); });
        return true;
    }();
    (void)resetRegistered;
    publisher::registerPublisherTypes();  // the component must be known by name to receive host messages
    platform::Engine& engine = platform::Engine::current();
    platform::GameObject& object = engine.createObject(kObjectName);
    engine.dontDestroyOnLoad(object);
    AdManager* bridge = object.addComponent<AdManager>();
    slot = platform::Handle<AdManager>(bridge);
    return *bridge;
}

void AdManager::callHost(std::string_view method) { platform::hostBridge().call(method); }

void AdManager::InitData() { BlackPackage(); }

void AdManager::BlackPackage() { callHost("BlackGameVideo"); }

void AdManager::ShowVideo(std::function<void()> callback) {
    actionCallBack = std::move(callback);
    callHost("GameVideo");
}

void AdManager::KeFu() {
    platform::log(kTag, "联系客服");
    callHost("KeFu");
}

void AdManager::More() {
    platform::log(kTag, "更多精彩");
    callHost("More");
}

void AdManager::YinSi() {
    platform::log(kTag, "隐私政策");
    callHost("YinSi");
}

void AdManager::ShowYuanSheng(bool isSheild) { callHost(isSheild ? "ChaPing" : "OnPanelCha"); }

void AdManager::GameVideoCallBack() {
    // Calling an empty std::function throws std::bad_function_call, so a message that comes before
    // the first ShowVideo is logged instead.
    if (!actionCallBack) {
        platform::logWarning(kTag, "GameVideoCallBack without a stored video callback: nothing to run");
        return;
    }
    // A copy: the callback may start another video, which replaces actionCallBack while it runs.
    auto callback = actionCallBack;
    callback();
}

void AdManager::IsBlack(std::string isblack) { ShieldAddress = isblack != "true"; }

void AdManager::GetUrlText() { startRoutine(UrlTextRoutine()); }

void AdManager::GetSwitchText() { startRoutine(SwitchTextRoutine()); }

void AdManager::ShowYuanShengSelf() { platform::log(kTag, "原生模版调用"); }

template <class Record>
std::optional<Record> AdManager::keepAndRead(const platform::HttpResult& result, std::string_view service) {
    // Kept before parsing, so the body of an answer that cannot be read is still there to look at.
    GetjsonText = result.text;
    std::string error;
    auto answer = platform::readJsonRecord<Record>(GetjsonText, &error);
    if (!answer) platform::logWarning(kTag, std::string(service) + " answer not understood: " + error);
    return answer;
}

// A failed request sets the shield, while an unfinished request or an unreadable answer leaves it
// as it was. A readable answer is then matched against the place list.
platform::Routine AdManager::UrlTextRoutine() {
    auto request = platform::http().get(ipLookupUrl(), kIpLookupTimeout);
    co_await platform::waitFor(request);
    if (!request->isDone()) co_return;
    const platform::HttpResult& result = request->result();
    if (result.isHttpError || result.isNetworkError) {
        ShieldAddress = true;
        co_return;
    }
    auto answer = keepAndRead<JsonData>(result, "IP-location");
    if (!answer) co_return;
    // Each entry that does not match clears the shield and a later match sets it again: for 太原市,
    // the second entry, the first pass writes false and the second true. There is no wait inside
    // the loop, so other code on this thread does not see the value in between. A province of 广东省
    // returns on the first pass, with the shield unchanged.
    for (const std::string& place : PinBiAddress) {
        if (answer->data.province == "广东省") co_return;
        if (answer->data.city == place) {
            platform::log(kTag, "当前处于屏蔽区域内");
            ShieldAddress = true;
            co_return;
        }
        ShieldAddress = false;
    }
}

platform::Routine AdManager::SwitchTextRoutine() {
    std::vector<platform::FormField> form{{std::string(productId), platform::buildSettings().product_id},
                                          {std::string(channelId), "2"},
                                          {std::string(belonging_province), ""}};
    auto request = platform::http().postForm(postUrl, std::move(form));
    co_await platform::waitFor(request);
    if (!request->isDone()) co_return;
    const platform::HttpResult& result = request->result();
    // Unlike in UrlTextRoutine, a failed request here leaves the shield as it was.
    if (result.isHttpError || result.isNetworkError) co_return;
    auto answer = keepAndRead<SwitchJsonData>(result, "switch");
    if (!answer) co_return;
    // "1" clears the shield and "2" sets it; any other text changes nothing.
    if (answer->ifopen == "1") ShieldAddress = false;
    else if (answer->ifopen == "2") ShieldAddress = true;
}

// Host messages find their operation by these strings, so they must stay the same even if a C++
// method is renamed. Operations with empty bodies are listed too, which gives their messages a
// receiver.
void AdManager::reflect(platform::Reflect<AdManager>& r) {
    r.field("ShieldAddress", &AdManager::ShieldAddress)
        .field("GetjsonText", &AdManager::GetjsonText)
        .field("PinBiAddress", &AdManager::PinBiAddress)
        .field("postUrl", &AdManager::postUrl)
        .op("InitData", &AdManager::InitData)
        .op("BlackPackage", &AdManager::BlackPackage)
        .op("KeFu", &AdManager::KeFu)
        .op("More", &AdManager::More)
        .op("YinSi", &AdManager::YinSi)
        .op("ShowYuanSheng", &AdManager::ShowYuanSheng)
        .op("GameVideoCallBack", &AdManager::GameVideoCallBack)
        .op("IsBlack", &AdManager::IsBlack)
        .op("GetUrlText", &AdManager::GetUrlText)
        .op("GetSwitchText", &AdManager::GetSwitchText)
        .op("ShowYuanShengSelf", &AdManager::ShowYuanShengSelf)
        .op("SelfShow", &AdManager::SelfShow)
        .op("QuitGame", &AdManager::QuitGame)
        .op("AddCoin", &AdManager::AddCoin)
        .op("HideYuanSheng", &AdManager::HideYuanSheng)
        .op("ShowBanner", &AdManager::ShowBanner)
        .op("AddTable", &AdManager::AddTable);
}
