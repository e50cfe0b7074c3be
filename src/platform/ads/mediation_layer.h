#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fw {

class Log;
class SettingsStore;
class Trace;

enum class AdNetwork { AdMob, Chartboost, AppLovin, Facebook, Vendor };
enum class BannerPosition { Top, Bottom };
enum class BannerType { Smart, Banner };

// In-process house-ads mediation: consent, initialisation, interstitials per network, rewarded videos
// with a completion callback, a banner, and an on-screen debug log. Requests never block the caller
// and every one is recorded.
class MediationLayer {
public:
    MediationLayer(SettingsStore& settings, Log& log, const Trace& trace);

    void SetUserConsent(bool accepted);
    bool UserConsentWasSet() const;
    void Initialize();
    bool isInitialized() const { return initialized_; }

    void ShowInterstitial(AdNetwork network, std::function<void()> closed = {});
    void ShowRewardedVideo(std::function<void(bool completed)> completed);
    void ShowBanner(BannerPosition position, BannerType type);
    void HideBanner();
    bool bannerShown() const { return bannerShown_; }

    bool debugMode = false;
    void ScreenWrite(const std::string& line);
    const std::vector<std::string>& screenLog() const { return screenLog_; }

    // Engine side: advances the house ads on screen by real time.
    void update(float unscaledSeconds);

private:
    SettingsStore& settings_;
    Log& log_;
    const Trace& trace_;
    bool initialized_ = false;
    bool bannerShown_ = false;
    std::vector<std::string> screenLog_;
};

}  // namespace fw
