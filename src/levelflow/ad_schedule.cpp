/*
 * Turns moments of the level flow into calls on the advertising bridge, each passed as a member
 * function pointer through ask. The success interstitial runs as a coroutine on the owner, and the
 * level number and the waiting flag are references to the owner's own state.
 */
#include "levelflow/ad_schedule.h"

#include <array>

#include "ads/allads.h"
#include "levelflow/level_progress.h"
#include "platform/core/component.h"

namespace {

constexpr int kFirstLevel = 1;
// Race levels n and n + 5 share a network; story levels show none.
constexpr std::array<AdSchedule::Request, 5> kSuccessNetworkByLevel = {
    &Allads::FbIntAd, &Allads::AdmobInt, &Allads::Vendorads, &Allads::FbIntAd, &Allads::AdmobInt};

}  // namespace

void AdSchedule::ask(Request request) {
    // The bridge is looked up at the moment of the call, so a delayed request uses the one present
    // after the wait.
    if (Allads* bridge = Allads::instance.get()) (bridge->*request)();
}

void AdSchedule::showBanner() const {
    ask(&Allads::AdmobBannershow);
}

void AdSchedule::hideBanner() const {
    ask(&Allads::AdmobBannerHide);
}

void AdSchedule::startConfirmed() const {
    ask(&Allads::AdmobInt);
}

void AdSchedule::restarting() const {
    ask(&Allads::Vendorads);
}

void AdSchedule::startSuccessInterstitial() {
    if (currentLevel_ < kFirstLevel || currentLevel_ > LevelProgress::firstStoryIndex) return;
    // Level 6 gives (6 - 1) % 5 = 0, the same entry as level 1, and level 10 gives 4, the last
    // one.
    const auto network = static_cast<std::size_t>((currentLevel_ - kFirstLevel) % 5);
    interstitialAfterSuccess(kSuccessNetworkByLevel[network]);
    // Cleared at once and not after the delay, so a caller that polls this flag starts one
    // sequence per success.
    levelup_ = false;
}

void AdSchedule::interstitialAfterSuccess(Request request) {
    owner_.StartCoroutine(InterstitialAfterSuccess(request));
}

fw::Routine AdSchedule::InterstitialAfterSuccess(Request request) {
    co_await fw::wait_seconds(1.5f);
    ask(request);
}
