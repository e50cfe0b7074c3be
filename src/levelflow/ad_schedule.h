#pragma once

#include "platform/routine/routine.h"

class Allads;

namespace fw {
class Component;
}

// When the level flow asks the advertising bridge for what: the banner over the level, the
// interstitials on confirming the start and on a restart, and the interstitial 1.5 s into a success,
// whose network the level number chooses. Without a bridge in the scene (tests, tools) nothing is
// asked.
class AdSchedule {
public:
    using Request = void (Allads::*)();

    AdSchedule(fw::Component& owner, bool& levelup, const int& currentLevel)
        : owner_(owner), levelup_(levelup), currentLevel_(currentLevel) {}

    void showBanner() const;
    void hideBanner() const;
    void startConfirmed() const;
    void restarting() const;
    // Starts the running level's success interstitial once a success waits for it. Level numbers
    // outside 1 to 10 have none, and the success keeps waiting.
    void startSuccessInterstitial();
    // One success interstitial sequence: after 1.5 s of game time, the given request.
    void interstitialAfterSuccess(Request request);

    static void ask(Request request);

private:
    fw::Routine InterstitialAfterSuccess(Request request);

    fw::Component& owner_;
    bool& levelup_;
    const int& currentLevel_;
};
