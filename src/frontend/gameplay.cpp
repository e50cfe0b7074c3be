/*
 * Receives the shop screen's button operations and passes most of them on: paging and costumes to
 * browsing_, buying and video rewards to purchases_, clicks and labels to display_. Start must run
 * first, as it resets the choice, reads the stored coins and ownership, and only then draws. The
 * parts share this object's fields, so the display, for one, sees a new scorecount without being
 * told. Play and back leave through scene loads, with the choice held in playercount and
 * typecount.
 */
#include "frontend/gameplay.h"

#include "ads/allads.h"
#include "platform/world/world.h"

namespace {

constexpr const char* kMenuScene = "MainMenu";

}  // namespace

void gameplay::describe(fw::Registry<gameplay>& r) {
    r.purpose(
        "The beast selection and shop screen: pages through the four beasts, buys beasts and costumes with "
        "the stored coins, and starts play.");
    r.field("cam", &gameplay::cam);
    r.field("speed", &gameplay::speed);
    r.field("Players", &gameplay::Players);
    r.field("Sharks", &gameplay::Sharks);
    r.field("Whales", &gameplay::Whales);
    r.field("Dolphins", &gameplay::Dolphins);
    r.field("Crocodiles", &gameplay::Crocodiles);
    r.field("customizeImages", &gameplay::customizeImages);
    r.field("sharkImages", &gameplay::sharkImages);
    r.field("whaleImages", &gameplay::whaleImages);
    r.field("dolphinImages", &gameplay::dolphinImages);
    r.field("crocodileImages", &gameplay::crocodileImages);
    r.field("CamPos1", &gameplay::CamPos1);
    r.field("CamPos2", &gameplay::CamPos2);
    r.field("CamPos3", &gameplay::CamPos3);
    r.field("CamPos4", &gameplay::CamPos4);
    r.field("maincanvas", &gameplay::maincanvas);
    r.field("playercustomizecanvas", &gameplay::playercustomizecanvas);
    r.field("buycar", &gameplay::buycar);
    r.field("notEnoughscr", &gameplay::notEnoughscr);
    r.field("popup", &gameplay::popup);
    r.field("LockedBike", &gameplay::LockedBike);
    r.field("prices", &gameplay::prices);
    r.field("score", &gameplay::score);
    r.field("carprice", &gameplay::carprice);
    r.field("buy", &gameplay::buy);
    r.field("DressSelectButton", &gameplay::DressSelectButton);
    r.field("next", &gameplay::next);
    r.field("back", &gameplay::back);
    r.field("sound_touch", &gameplay::sound_touch);
    r.field("nextscene", &gameplay::nextscene);
    r.field("sharkPrices", &gameplay::sharkPrices);
    r.field("whalePrices", &gameplay::whalePrices);
    r.field("dolphinPrices", &gameplay::dolphinPrices);
    r.field("crocodilePrices", &gameplay::crocodilePrices);
    r.field("rewardCoins", &gameplay::rewardCoins);
    // The member's default of 0 is not positive, so content has to give a value of its own.
    r.positive("rewardCoins");
    r.field("celebration", &gameplay::celebration);
    r.operation("nextplayer", &gameplay::nextplayer);
    r.operation("backplayer", &gameplay::backplayer);
    r.operation("playerCostume", &gameplay::playerCostume);
    r.operation("mainbackbutton", &gameplay::mainbackbutton);
    r.operation("costume1", &gameplay::costume1);
    r.operation("costume2", &gameplay::costume2);
    r.operation("costume3", &gameplay::costume3);
    r.operation("BuyButton", &gameplay::BuyButton);
    r.operation("BuyYesButton", &gameplay::BuyYesButton);
    r.operation("OK", &gameplay::OK);
    r.operation("popupok", &gameplay::popupok);
    r.operation("watchVideo", &gameplay::watchVideo);
    r.operation("ifVideoWatched", &gameplay::ifVideoWatched);
    r.operation("ifVideoNotWatched", &gameplay::ifVideoNotWatched);
    r.operation("playlevel", &gameplay::playlevel);
}

// Hands out functions, not references, so the per-world counters are looked up at each use and not
// while the members are being constructed. Browsing and purchases thus work on the same two
// values.
SharedBeastChoice gameplay::choice() {
    return {[]() -> int& { return playercount; }, []() -> int& { return typecount; }};
}

void gameplay::Start() {
    playerselect = true;
    browsing_.startGlide();
    world().time().setTimeScale(1.0f);
    // Both counters outlive scene loads, so without this reset the screen would open with the
    // choice from the last visit.
    playercount = 0;
    typecount = 0;
    // display_ holds a reference to audio_, so filling it here is enough for its click to find the
    // source; until then a click is silent.
    audio_ = getComponent<fw::AudioSource>();
    if (audio_) audio_->volume = 1.0f;
    purchases_.closeAllPopUps();
    // The coins and flags are read before the drawing calls: showCoins prints scorecount, and the
    // ownership flags start at 0, which showLockState takes as not owned.
    scorecount = purchases_.storedCoins();
    catalogue_.readOwnership(world().settings());
    display_.showCoins();
    browsing_.showFirstBeast();
}

void gameplay::Update() {
    fw::World& w = world();
    if (w.input().getKeyDown(fw::KeyCode::M)) purchases_.addDeveloperCoins();
    // The Android back key arrives as Escape; on other platforms the key does nothing here.
    if (w.application().platform == fw::RuntimePlatform::Android && w.input().getKey(fw::KeyCode::Escape))
        w.scenes().LoadScene(kMenuScene);
    browsing_.moveCamera();
}

void gameplay::nextplayer() {
    browsing_.nextBeast();
}

void gameplay::backplayer() {
    browsing_.previousBeast();
}

void gameplay::playerCostume() {
    display_.click();
    // One operation serves both views: while beasts are browsed it opens the costumes, and in the
    // costume view it starts play.
    if (!playerselect) {
        playlevel();
        return;
    }
    browsing_.openCostumeView();
}

void gameplay::mainbackbutton() {
    bought = false;
    // Going back drops the picked costume and returns to index 0, the value Start also sets.
    typecount = 0;
    display_.click();
    // The load happens at the end of the frame; the costume view below still closes in this one.
    if (playerselect) world().scenes().LoadScene(kMenuScene);
    browsing_.closeCostumeView();
}

// The operations count from 1 but costume indices from 0, so costume1 picks index 0 and costume3
// index 2.
void gameplay::costume1() {
    browsing_.pickCostume(0);
}

void gameplay::costume2() {
    browsing_.pickCostume(1);
}

void gameplay::costume3() {
    browsing_.pickCostume(2);
}

void gameplay::BuyButton() {
    purchases_.buy();
}

void gameplay::BuyYesButton() {
    purchases_.confirm();
}

void gameplay::OK() {
    purchases_.closePurchase();
}

void gameplay::popupok() {
    purchases_.closeNotice();
}

void gameplay::watchVideo() {
    display_.click();
}

void gameplay::ifVideoWatched() {
    purchases_.videoWatched();
}

void gameplay::ifVideoNotWatched() {
    purchases_.videoNotWatched();
}

void gameplay::playlevel() {
    // The ad call is optional: with no Allads instance, play starts all the same.
    if (Allads* ads = Allads::instance.get()) ads->FbIntAd();
    world().scenes().LoadScene(nextscene);
    // The load waits for the end of the frame, so this line still runs and the time scale is 1
    // before the next scene starts.
    world().time().setTimeScale(1.0f);
}
