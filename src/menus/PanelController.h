#pragma once
// The side panel of the menu: three pages opened one at a time (options, about, free gold), a gold
// display, and two one-time social rewards: opening the maker's social page or the game's store
// page pays gold 10 s later, once per stored flag (`fg_facebook`, `fg_vote`). The two addresses are
// the build settings `social_page` and `store_page`, opened in the system browser (http and https
// only). After ShowVideoAds the gold display follows the balance every frame until it changes.
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class PanelController : public platform::Component {
public:
    platform::Handle<platform::GameObject> options;   ///< page 0
    platform::Handle<platform::GameObject> aboutus;   ///< page 1
    platform::Handle<platform::GameObject> freegold;  ///< page 2: the social rewards and videos
    platform::Handle<platform::GameObject> GoldText;  ///< the gold display (has a Text)
    std::vector<platform::Handle<platform::GameObject>> list;  ///< [options, aboutus, freegold], built at start
    bool waitforUpdateGoldText = false;               ///< the display is compared with the balance every frame

    /// Seconds between opening a page and its reward.
    static constexpr float kRewardDelay = 10.f;
    static constexpr int kFacebookGold = 1000;
    static constexpr int kVoteGold = 1500;

    void awake() override;
    void start() override;
    void update() override;

    void Options();
    void About();
    void FreeGold();
    /// Opens page `index` alone, or closes it when it was open.
    void Toogle(int index);
    void CloseAll();
    /// Rewrites the display with the balance in plain digits when they differ.
    void UpdateGoldText();
    void ShowVideoAds();
    void LikeFacebook();
    void Vote();
    void GiveFacebookGold();
    void GiveVote();

    static void reflect(platform::Reflect<PanelController>& r);

private:
    /// `gold` once: nothing when `paid()`, else the gold and `markPaid()` in one store write.
    void payOnce(int gold, const std::function<bool()>& paid, const std::function<void()>& markPaid);
};
