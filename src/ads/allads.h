#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// The one advertising bridge of the run: every ad request of the game goes through it, and it fixes
// which network each request asks for. It survives scene loads; a copy made by loading its scene again
// destroys itself.
class Allads : public fw::Behaviour<Allads, "Allads"> {
public:
    static inline fw::WorldLocal<fw::Ref<Allads>> instance;  // per world, kept across scene loads

    void Awake() override;
    void Start() override;

    void AdmobInt();
    void FbIntAd();
    void Vendorads();
    void ChartBoostIntAd();
    void ApplovinAd();
    void AdmobBannershow();
    void AdmobBannerHide();
    void ShowRewardedVideo();
    void CompleteMethod(bool completed);
    void InterstitialClosed(const std::string& advertiser);
    void restart();

    static void describe(fw::Registry<Allads>& r);
};
