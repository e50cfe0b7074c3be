/*
 * Forwards the game's ad requests to the world's mediation layer, with the network or the banner
 * placement fixed here, so callers name only the kind of request. Awake settles which copy is the
 * bridge, and Start then starts the networks. Other code reaches the surviving bridge through the
 * per-world instance reference. A rewarded video passes along a callback that leads back into
 * CompleteMethod.
 */
#include "allads.h"

#include "platform/ads/mediation_layer.h"
#include "platform/world/world.h"

void Allads::describe(fw::Registry<Allads>& r) {
    r.purpose(
        "The one advertising bridge of the run: every ad request of the game goes through it, and it fixes "
        "which network each request asks for.");
    r.operation("AdmobInt", &Allads::AdmobInt);
    r.operation("FbIntAd", &Allads::FbIntAd);
    r.operation("Vendorads", &Allads::Vendorads);
    r.operation("ChartBoostIntAd", &Allads::ChartBoostIntAd);
    r.operation("ApplovinAd", &Allads::ApplovinAd);
    r.operation("AdmobBannershow", &Allads::AdmobBannershow);
    r.operation("AdmobBannerHide", &Allads::AdmobBannerHide);
    r.operation("ShowRewardedVideo", &Allads::ShowRewardedVideo);
    r.operation("CompleteMethod", &Allads::CompleteMethod);
    r.operation("InterstitialClosed", &Allads::InterstitialClosed);
    r.operation("restart", &Allads::restart);
}

void Allads::Awake() {
    // Returning here keeps the copy from overwriting instance, so callers go on reaching the first
    // bridge, and that one alone is kept across scene loads.
    if (instance) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

// Consent is the player's answer to the consent pop-up: the bridge starts the networks with whatever
// is stored (nothing stored counts as not given) and never records an answer itself.
void Allads::Start() {
    world().ads().Initialize();
}

void Allads::AdmobInt() {
    world().ads().ShowInterstitial(fw::AdNetwork::AdMob);
}

void Allads::FbIntAd() {
    world().ads().ShowInterstitial(fw::AdNetwork::Facebook);
}

void Allads::Vendorads() {
    world().ads().ShowInterstitial(fw::AdNetwork::Vendor);
}

void Allads::ChartBoostIntAd() {
    world().ads().ShowInterstitial(fw::AdNetwork::Chartboost);
}

void Allads::ApplovinAd() {
    world().ads().ShowInterstitial(fw::AdNetwork::AppLovin);
}

void Allads::AdmobBannershow() {
    world().ads().ShowBanner(fw::BannerPosition::Top, fw::BannerType::Smart);
}

void Allads::AdmobBannerHide() {
    world().ads().HideBanner();
}

void Allads::ShowRewardedVideo() {
    // The callback may run after this object is gone, so it holds a Ref instead of a raw pointer
    // and looks the bridge up again; if the bridge was destroyed meanwhile, the result is dropped.
    world().ads().ShowRewardedVideo([self = fw::Ref<Allads>(this)](bool completed) {
        if (Allads* bridge = self.get()) bridge->CompleteMethod(completed);
    });
}

// Only a debug line: the payouts are the scenes' own operations.
void Allads::CompleteMethod(bool completed) {
    world().ads().ScreenWrite(std::string("Closed rewarded from:  -> Completed ") +
                              (completed ? "True" : "False"));
}

void Allads::InterstitialClosed(const std::string& advertiser) {
    fw::MediationLayer& ads = world().ads();
    // Outside debug mode the closing leaves no trace; in debug mode the same line goes to the log
    // and to the screen.
    if (!ads.debugMode) return;
    const std::string line = "Interstitial closed from: " + advertiser + " -> Resume Game ";
    world().log().info(line);
    ads.ScreenWrite(line);
}

void Allads::restart() {
    world().scenes().LoadScene("TestAdsScene 1");
}
