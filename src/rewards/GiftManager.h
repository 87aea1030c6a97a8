#pragma once
// The gift panel: a closed gift box over a progress bar that the player fills by tapping a button
// while the bar drains on its own. A tap at 90 % or more opens the box, and a second of game time
// later 80 pearls are paid (no rate). The panel also opens by itself once per gift manager after
// 180 s of play in its scene (the first 20 s of game time not counted, a paused game counting
// nothing) unless the region shield is on; the garage opens it through `instance`.
//
// Panel states: closed (hidden) -> filling (bar and tap button, box closed; the drain may run) ->
// opening (box animation, reward due in 1 s) -> rewarded (amount and close button).
// InitGiftPanel always returns to filling with an empty bar.
//
// The component sits on an object that stays active while the panel is hidden: its per-frame
// check and its drain routine run there.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/ui.h"

class GiftManager : public platform::Component {
public:
    static constexpr int kRewardPearls = 80;
    static constexpr float kOpenAt = 0.9f;         ///< bar value from which a tap opens the box
    static constexpr float kUncountedSeconds = 20.f;  ///< game time at the start not counted toward the opening

    /// The first gift manager created while none is registered; empty once it is destroyed.
    static platform::Handle<GiftManager> instance;

    float timer = 0.f;        ///< s of play counted toward the automatic opening
    float delayTime = 180.f;  ///< s of counted play before the automatic opening
    platform::Handle<platform::GameObject> GiftPanel;   ///< the whole panel
    platform::Handle<platform::GameObject> Close_btn;   ///< shown once the reward is shown
    platform::Handle<platform::GameObject> OnClickBtn;  ///< the tap button; its press calls OnClickProgressBar
    platform::Handle<platform::ProgressBar> progressBar;  ///< fill level 0..1
    bool isBackRuning = false;  ///< the drain routine runs
    platform::Handle<platform::Animator> BoxAni;  ///< the gift box; bool "Open"
    platform::Handle<platform::GameObject> RewardCoin;  ///< reward display; a Text below it shows the amount
    bool isshowGift = false;      ///< the box of the current panel has been opened
    bool showgiftInGame = false;  ///< the automatic opening has happened
    bool isVideoOver = false;     ///< backing value of isPlayVideoOver

    bool isPlayVideoOver() const { return isVideoOver; }
    /// Stores the value and, whatever it is, fills the bar and opens the box.
    void isPlayVideoOver(bool isPlayOver);

    void awake() override;
    /// The automatic opening check.
    void update() override;
    /// Deactivation ends the drain routine: the next tap may start it again.
    void onDisable() override { isBackRuning = false; }

    void InitGiftPanel();
    void OnClickProgressBar();
    void GiftCallBack();
    void ShowRewardPanel();
    /// The drain: 0.02 every 0.2 s of game time while the bar is above 0 and below 0.8.
    platform::Routine CallBackReward();
    void GetGiftBtn();
    /// Keeps `i` in the store under "isblack" (nothing in the game reads it back).
    void InitGv(std::string i);

    static void reflect(platform::Reflect<GiftManager>& r);

private:
    float barValue() const;
    void setBar(float value);
};
