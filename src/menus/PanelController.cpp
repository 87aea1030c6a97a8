/*
 * Switches between three pages, keeps a gold display in step with the stored balance and pays two
 * rewards that are each flagged once paid. A link button opens its page and schedules the grant,
 * which goes through payOnce() to credit the gold and refresh the display. After ShowVideoAds(),
 * update() compares balance and display every frame until they differ.
 */
#include "menus/PanelController.h"

#include <string>

#include "data/Database.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/ui.h"

// Reads the fields again, so a page handle changed between awake and start is picked up.
void PanelController::start() { list = {options, aboutus, freegold}; }

void PanelController::awake() {
    // A page control tapped in the frame the panel comes up runs before start: the pages are
    // known from then on.
    list = {options, aboutus, freegold};
}

void PanelController::update() {
    if (waitforUpdateGoldText) UpdateGoldText();
}

void PanelController::Options() { Toogle(0); }
void PanelController::About() { Toogle(1); }
void PanelController::FreeGold() { Toogle(2); }

void PanelController::Toogle(int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        platform::logWarning("PanelController", gameObject().path() + ": no page " + std::to_string(index));
        return;
    }
    platform::GameObject* page = list[static_cast<size_t>(index)].get();
    // Read before CloseAll(), which hides every page: afterwards it would be false, and a second
    // press would reopen the page instead of closing it.
    const bool wasOpen = page && page->activeSelf();
    CloseAll();
    if (page && !wasOpen) page->setActive(true);
}

void PanelController::CloseAll() {
    for (const auto& page : list)
        if (platform::GameObject* p = page.get()) p->setActive(false);
}

void PanelController::UpdateGoldText() {
    platform::GameObject* display = GoldText.get();
    platform::Text* text = display ? display->getComponent<platform::Text>() : nullptr;
    if (!text) return;
    const std::string gold = std::to_string(Database::Instance().Gold());
    // An unchanged balance returns with the wait flag still set, so update() keeps checking. With
    // "100" on display, a balance of 150 clears the flag and shows "150"; any other difference,
    // even a lower balance, ends the wait too.
    if (text->text == gold) return;
    waitforUpdateGoldText = false;
    text->text = gold;
}

void PanelController::ShowVideoAds() { waitforUpdateGoldText = true; }

void PanelController::LikeFacebook() {
    (void)platform::app().openURL(platform::buildSettings().social_page);
    // The grant depends on the delay alone, as the result of openURL is discarded.
    invoke([this] { GiveFacebookGold(); }, kRewardDelay);
}

void PanelController::Vote() {
    (void)platform::app().openURL(platform::buildSettings().store_page);
    invoke([this] { GiveVote(); }, kRewardDelay);
}

void PanelController::GiveFacebookGold() {
    Database& db = Database::Instance();
    payOnce(kFacebookGold, [&] { return db.fg_facebook(); }, [&] { db.fg_facebook(true); });
}

void PanelController::GiveVote() {
    Database& db = Database::Instance();
    payOnce(kVoteGold, [&] { return db.fg_vote(); }, [&] { db.fg_vote(true); });
}

void PanelController::payOnce(int gold, const std::function<bool()>& paid, const std::function<void()>& markPaid) {
    // Tested when the delayed grant runs, not at the press: two quick presses schedule two grants,
    // and the second finds the flag set and pays nothing.
    if (paid()) return;
    {
        platform::StoreTransaction once(platform::store());  // the gold and its flag together
        Database& db = Database::Instance();
        db.Gold(db.Gold() + gold);
        markPaid();
    }
    // Stands outside the block so that the transaction object is already destroyed when the
    // display reads the balance.
    UpdateGoldText();
}

void PanelController::reflect(platform::Reflect<PanelController>& r) {
    r.field("options", &PanelController::options)
        .field("aboutus", &PanelController::aboutus)
        .field("freegold", &PanelController::freegold)
        .field("GoldText", &PanelController::GoldText)
        .field("waitforUpdateGoldText", &PanelController::waitforUpdateGoldText)
        .op("Options", &PanelController::Options)
        .op("About", &PanelController::About)
        .op("FreeGold", &PanelController::FreeGold)
        .op("Toogle", &PanelController::Toogle)
        .op("CloseAll", &PanelController::CloseAll)
        .op("UpdateGoldText", &PanelController::UpdateGoldText)
        .op("ShowVideoAds", &PanelController::ShowVideoAds)
        .op("LikeFacebook", &PanelController::LikeFacebook)
        .op("Vote", &PanelController::Vote)
        .op("GiveFacebookGold", &PanelController::GiveFacebookGold)
        .op("GiveVote", &PanelController::GiveVote);
}
