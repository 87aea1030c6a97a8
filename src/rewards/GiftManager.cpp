/*
 * Drives a gift bar filled by tapping. update counts play time and calls InitGiftPanel once; taps
 * then reach OnClickProgressBar, which raises the bar and starts CallBackReward to lower it again.
 * A tap on a full enough bar goes to GiftCallBack, which schedules ShowRewardPanel, where the
 * pearls are paid. The bar's own value is the state that taps and drain share, so both read it
 * afresh; isBackRuning prevents a second drain.
 */
#include "rewards/GiftManager.h"

#include <string>

#include "data/Database.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/time.h"
#include "publisher/AdManager.h"
#include "rewards/reward_math.h"

platform::Handle<GiftManager> GiftManager::instance;

namespace {

constexpr const char* kTag = "GiftManager";
constexpr float kDrainStopsAt = 0.8f;
constexpr float kDrainStep = 0.02f;
constexpr float kDrainEverySeconds = 0.2f;
constexpr float kStepMin = 0.05f, kStepMax = 0.1f;
constexpr float kDrainStartsAbove = 0.05f, kDrainStartsUpTo = 0.95f;

void setActive(const platform::Handle<platform::GameObject>& o, bool active) {
    if (platform::GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

void GiftManager::awake() {
    // A live manager keeps its place when another awakes; a destroyed one is replaced even if the
    // handle still reaches it.
    if (!instance.get() || instance->isDestroyed()) instance = this;
}

void GiftManager::update() {
    // Returning before the timer means that time spent under the shield is not counted.
    if (AdManager::instance().ShieldAddress) return;
    // With the default delay, a manager present from game time 0 opens the panel at about 200 s:
    // 20 uncounted, then 180 in timer.
    if (platform::Time::timeDouble() <= kUncountedSeconds || showgiftInGame) return;
    timer += platform::Time::deltaTime();
    if (timer >= delayTime) {
        showgiftInGame = true;
        InitGiftPanel();
    }
}

float GiftManager::barValue() const {
    const platform::ProgressBar* bar = progressBar.get();
    // Without a bar the level reads as 0, so taps cannot open the box and a drain ends.
    return bar ? static_cast<float>(bar->value) : 0.f;
}

void GiftManager::setBar(float value) {
    if (platform::ProgressBar* bar = progressBar.get()) bar->value = value;
}

void GiftManager::InitGiftPanel() {
    // Cleared so that the next filled bar can open the box and pay again.
    isshowGift = false;
    setActive(RewardCoin, false);
    setActive(Close_btn, false);
    setActive(OnClickBtn, true);
    if (platform::ProgressBar* bar = progressBar.get()) bar->gameObject().setActive(true);
    if (platform::Animator* box = BoxAni.get()) box->setBool("Open", false);
    setBar(0.f);
    setActive(GiftPanel, true);
}

void GiftManager::OnClickProgressBar() {
    const float v = barValue();
    // Tests the level before this tap's step: a tap that lifts the bar from 0.88 to 0.95 does not
    // open the box, but a following tap at 0.9 or more does.
    if (v >= kOpenAt && !isshowGift) {
        isshowGift = true;
        GiftCallBack();
        return;
    }
    setBar(v + platform::rng().range(kStepMin, kStepMax));
    const float now = barValue();
    if (now > kDrainStartsAbove && now <= kDrainStartsUpTo && !isBackRuning) {
        // Set before the routine starts, because from 0.8 up the routine ends at its first check
        // and clears the flag; setting it afterwards could leave it stuck.
        isBackRuning = true;
        startRoutine(CallBackReward());
    }
}

platform::Routine GiftManager::CallBackReward() {
    // Left alone, a bar at 0.5 needs about 25 steps, or 5 s, to empty. At 0 or from 0.8 up the
    // loop ends, and a later tap may start it again.
    while (barValue() > 0.f && barValue() < kDrainStopsAt) {
        co_await platform::waitSeconds(kDrainEverySeconds);
        const float v = barValue() - kDrainStep;
        setBar(v < 0.f ? 0.f : v);
    }
    isBackRuning = false;
}

void GiftManager::GiftCallBack() {
    if (platform::Animator* box = BoxAni.get()) box->setBool("Open", true);
    if (platform::ProgressBar* bar = progressBar.get()) bar->gameObject().setActive(false);
    setActive(OnClickBtn, false);
    invoke([this] { ShowRewardPanel(); }, 1.f);
}

void GiftManager::ShowRewardPanel() {
    setActive(Close_btn, true);
    // The search includes inactive objects because RewardCoin is still hidden here and is shown
    // only after its text is set.
    if (platform::GameObject* coin = RewardCoin.get())
        if (platform::Text* amount = coin->getComponentInChildren<platform::Text>(true))
            amount->text = "+" + std::to_string(kRewardPearls);
    Database& db = Database::Instance();
    db.Pearl(rewards::saturatedAdd(db.Pearl(), kRewardPearls));
    setActive(RewardCoin, true);
}

void GiftManager::isPlayVideoOver(bool isPlayOver) {
    isVideoOver = isPlayOver;
    setBar(1.f);
    GiftCallBack();
}

void GiftManager::GetGiftBtn() { platform::log(kTag, "观看视频获取礼物!!"); }

void GiftManager::InitGv(std::string i) { platform::store().setString("isblack", i); }

// Writing the isPlayVideoOver property runs its setter, which opens the box and leads to a payout;
// writing the isVideoOver field changes only the flag.
void GiftManager::reflect(platform::Reflect<GiftManager>& r) {
    r.field("timer", &GiftManager::timer)
        .field("delayTime", &GiftManager::delayTime)
        .field("GiftPanel", &GiftManager::GiftPanel)
        .field("Close_btn", &GiftManager::Close_btn)
        .field("OnClickBtn", &GiftManager::OnClickBtn)
        .field("progressBar", &GiftManager::progressBar)
        .field("isBackRuning", &GiftManager::isBackRuning)
        .field("BoxAni", &GiftManager::BoxAni)
        .field("RewardCoin", &GiftManager::RewardCoin)
        .field("isshowGift", &GiftManager::isshowGift)
        .field("showgiftInGame", &GiftManager::showgiftInGame)
        .field("isVideoOver", &GiftManager::isVideoOver)
        .property("isPlayVideoOver", &GiftManager::isPlayVideoOver, &GiftManager::isPlayVideoOver)
        .op("InitGiftPanel", &GiftManager::InitGiftPanel)
        .op("OnClickProgressBar", &GiftManager::OnClickProgressBar)
        .op("GiftCallBack", &GiftManager::GiftCallBack)
        .op("ShowRewardPanel", &GiftManager::ShowRewardPanel)
        .op("GetGiftBtn", &GiftManager::GetGiftBtn)
        .op("InitGv", &GiftManager::InitGv);
}
