#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Log;
class SettingsStore;
class Time;
class Trace;

enum class AdNetwork { AdMob, Chartboost, AppLovin, Facebook, Vendor };
enum class BannerPosition { Top, Bottom };
enum class BannerType { Smart, Banner };
enum class AdRequestKind { Interstitial, Rewarded, Banner, HideBanner, Consent, Initialize };

std::string_view adNetworkName(AdNetwork network);
std::string_view adRequestKindName(AdRequestKind kind);

// One request as the game made it, whether or not an ad was served for it.
struct AdRequest {
    AdRequestKind kind = AdRequestKind::Interstitial;
    std::optional<AdNetwork> network;  // interstitials only
    float time = 0.0f;                 // game time of the request
    int frame = 0;                     // frame of the request
};

// The full-screen house ad on screen.
struct ShownAd {
    AdRequestKind kind = AdRequestKind::Interstitial;  // Interstitial or Rewarded
    std::optional<AdNetwork> network;
    float remainingSeconds = 0.0f;
};

struct BannerShown {
    BannerPosition position = BannerPosition::Top;
    BannerType type = BannerType::Smart;
};

// In-process house-ads mediation: consent, initialisation, interstitials per network, rewarded videos
// with a completion callback, a banner, and an on-screen debug log. Requests never block the caller
// and every one is recorded.
//
// House ads are always ready once the layer is initialised. Before that, and while another full-screen
// ad is on screen, nothing is served: the request is recorded and its callback is never called, as
// with a network that has no ad loaded. Full-screen ads run on real time, so a paused game still sees
// them close.
class MediationLayer {
public:
    using ClosedCallback = std::function<void()>;
    using CompletedCallback = std::function<void(bool completed)>;

    MediationLayer(SettingsStore& settings, Log& log, const Trace& trace, const Time& time);

    float interstitialSeconds = 5.0f;
    float rewardedVideoSeconds = 15.0f;
    bool debugMode = false;

    // Stores "UserConsent" (1 given, 2 refused); running networks get the answer at once.
    void SetUserConsent(bool accepted);
    bool UserConsentWasSet() const;
    // Starts the networks with the stored consent; only the first call does so.
    void Initialize();
    bool isInitialized() const { return networkStarts_ > 0; }
    int networkStarts() const { return networkStarts_; }
    // The consent the running networks hold; none before they start, false when nothing was stored.
    std::optional<bool> networkConsent() const { return networkConsent_; }

    void ShowInterstitial(AdNetwork network, ClosedCallback closed = {});
    void ShowRewardedVideo(CompletedCallback completed);
    // The player skips the rewarded video on screen: it closes as not completed.
    void closeRewardedVideo();
    const std::optional<ShownAd>& shownAd() const { return shownAd_; }

    void ShowBanner(BannerPosition position, BannerType type);
    void HideBanner();
    bool bannerShown() const { return banner_.has_value(); }
    const std::optional<BannerShown>& banner() const { return banner_; }

    // Kept (and drawn) only while debugMode is on.
    void ScreenWrite(const std::string& line);
    const std::vector<std::string>& screenLog() const { return screenLog_; }

    const std::vector<AdRequest>& requests() const { return requests_; }
    // Requests of a kind; with a network, only those made to it.
    int count(AdRequestKind kind, std::optional<AdNetwork> network = std::nullopt) const;

    // Engine side, once per frame: advances the ad on screen by real time and closes it when it is over.
    void update(float unscaledSeconds);

private:
    void record(AdRequestKind kind, std::optional<AdNetwork> network = std::nullopt);
    std::optional<bool> storedConsent() const;
    bool canServeFullScreen() const { return isInitialized() && !shownAd_; }
    void showFullScreen(AdRequestKind kind, std::optional<AdNetwork> network, float seconds,
                        CompletedCallback closed);
    void closeFullScreen(bool completed);

    SettingsStore& settings_;
    Log& log_;
    const Trace& trace_;
    int networkStarts_ = 0;
    std::optional<bool> networkConsent_;
    std::optional<ShownAd> shownAd_;
    CompletedCallback shownAdClosed_;
    std::optional<BannerShown> banner_;
    std::vector<std::string> screenLog_;
    std::vector<AdRequest> requests_;
    const Time& time_;
};

}  // namespace fw
