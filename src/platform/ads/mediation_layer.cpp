/*
 * Keeps the state of the house ads: consent, the one full-screen ad on screen and the banner. Each
 * request is recorded first and only then checked against whether it can be served. A full-screen
 * ad waits in shownAd_ with its callback beside it, update counts its time down, and
 * closeFullScreen clears both before telling the caller. Consent goes to the settings store, and
 * reaches the networks either when they start or at once if they are running.
 */
#include "platform/ads/mediation_layer.h"

#include <algorithm>

#include "platform/app/log.h"
#include "platform/app/trace.h"
#include "platform/settings/settings_error.h"
#include "platform/settings/settings_store.h"
#include "platform/time/time.h"

namespace fw {

namespace {

constexpr int kConsentGiven = 1;
constexpr int kConsentRefused = 2;

}  // namespace

std::string_view adNetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return "AdMob";
        case AdNetwork::Chartboost:
            return "Chartboost";
        case AdNetwork::AppLovin:
            return "AppLovin";
        case AdNetwork::Facebook:
            return "Facebook";
        case AdNetwork::Vendor:
            return "Vendor";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

std::string_view adRequestKindName(AdRequestKind kind) {
    switch (kind) {
        case AdRequestKind::Interstitial:
            return "interstitial";
        case AdRequestKind::Rewarded:
            return "rewarded";
        case AdRequestKind::Banner:
            return "banner";
        case AdRequestKind::HideBanner:
            return "hide_banner";
        case AdRequestKind::Consent:
            return "consent";
        case AdRequestKind::Initialize:
            return "initialize";
    }
    return "unknown";
}

MediationLayer::MediationLayer(SettingsStore& settings, Log& log, const Trace& trace, const Time& time)
    : settings_(settings), log_(log), trace_(trace), time_(time) {}

void MediationLayer::SetUserConsent(bool accepted) {
    // Recorded ahead of the write, so the request is on record even when storing it fails.
    record(AdRequestKind::Consent);
    // A failed write must not reach the caller; the running networks still get the answer.
    try {
        settings_.setInt("UserConsent", accepted ? kConsentGiven : kConsentRefused);
    } catch (const SettingsError& failure) {
        log_.error(failure.what());
    }
    // Before the networks start there is nobody to tell; Initialize reads the stored answer
    // instead.
    if (isInitialized()) networkConsent_ = accepted;
}

bool MediationLayer::UserConsentWasSet() const {
    // Tests only that a key exists, so a stored refusal counts as an answer too.
    return settings_.hasKey("UserConsent") || settings_.hasKey("CcpaConsent");
}

void MediationLayer::Initialize() {
    record(AdRequestKind::Initialize);
    // A repeated call is recorded but neither raises the start count nor reads the consent again.
    if (isInitialized()) return;
    ++networkStarts_;
    // No stored answer is treated as a refusal.
    networkConsent_ = storedConsent().value_or(false);
}

std::optional<bool> MediationLayer::storedConsent() const {
    // UserConsent wins whenever its key exists. If it holds a number other than 1 or 2 the result
    // is no answer, and CcpaConsent is not consulted.
    const char* key = settings_.hasKey("UserConsent") ? "UserConsent" : "CcpaConsent";
    switch (settings_.getInt(key)) {
        case kConsentGiven:
            return true;
        case kConsentRefused:
            return false;
        default:
            return std::nullopt;
    }
}

void MediationLayer::ShowInterstitial(AdNetwork network, ClosedCallback closed) {
    record(AdRequestKind::Interstitial, network);
    if (!canServeFullScreen()) return;
    // An interstitial has no outcome to report, so the wrapper drops the completed flag and calls
    // the caller's callback only if one was given.
    showFullScreen(AdRequestKind::Interstitial, network, interstitialSeconds,
                   [closed = std::move(closed)](bool) {
                       if (closed) closed();
                   });
}

void MediationLayer::ShowRewardedVideo(CompletedCallback completed) {
    record(AdRequestKind::Rewarded);
    if (!canServeFullScreen()) return;
    showFullScreen(AdRequestKind::Rewarded, std::nullopt, rewardedVideoSeconds, std::move(completed));
}

void MediationLayer::closeRewardedVideo() {
    // Does nothing when no ad is up or when the one on screen is an interstitial.
    if (shownAd_ && shownAd_->kind == AdRequestKind::Rewarded) closeFullScreen(false);
}

// Callers check canServeFullScreen first; calling this over an ad still on screen would overwrite
// that ad's callback and it would never run.
void MediationLayer::showFullScreen(AdRequestKind kind, std::optional<AdNetwork> network, float seconds,
                                    CompletedCallback closed) {
    shownAd_ = ShownAd{kind, network, seconds};
    shownAdClosed_ = std::move(closed);
}

// Needs an ad on screen, since it reads shownAd_ without checking; its callers here test that
// first.
void MediationLayer::closeFullScreen(bool completed) {
    const ShownAd closing = *shownAd_;
    // Cleared before the callback, which may well ask for the next ad.
    shownAd_.reset();
    // Moved to a local so that a callback asking for another ad can fill shownAdClosed_ without
    // replacing the function that is still running.
    CompletedCallback closed = std::move(shownAdClosed_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    shownAdClosed_ = {};
    nlohmann::json fields = {{"kind", adRequestKindName(closing.kind)}, {"completed", completed}};
    if (closing.network) fields["network"] = adNetworkName(*closing.network);
    trace_.emit("ad_closed", fields);
    if (closed) closed(completed);
}

void MediationLayer::ShowBanner(BannerPosition position, BannerType type) {
    record(AdRequestKind::Banner);
    // Before the networks start the request is only recorded. Afterwards a new banner replaces the
    // one showing.
    if (isInitialized()) banner_ = BannerShown{position, type};
}

void MediationLayer::HideBanner() {
    record(AdRequestKind::HideBanner);
    banner_.reset();
}

void MediationLayer::ScreenWrite(const std::string& line) {
    if (debugMode) screenLog_.push_back(line);
}

int MediationLayer::count(AdRequestKind kind, std::optional<AdNetwork> network) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const AdRequest& request) {
        // With no network given, all requests of the kind count. With one given, a request that
        // carries no network does not match.
        return request.kind == kind && (!network || request.network == network);
    }));
}

void MediationLayer::record(AdRequestKind kind, std::optional<AdNetwork> network) {
    // Stamped with game time and frame, unlike the ad's own countdown, which uses the unscaled
    // seconds passed to update.
    requests_.push_back({kind, network, time_.time(), time_.frameCount()});
    nlohmann::json fields = {{"kind", adRequestKindName(kind)}};
    if (network) fields["network"] = adNetworkName(*network);
    trace_.emit("ad_request", fields);
}

void MediationLayer::update(float unscaledSeconds) {
    if (!shownAd_) return;
    shownAd_->remainingSeconds -= unscaledSeconds;
    // With 0.01 seconds left, a frame of 0.016 closes the ad as completed. The overshoot is
    // dropped, so an ad opened by the callback starts with its full length.
    if (shownAd_->remainingSeconds <= 0.0f) closeFullScreen(true);
}

}  // namespace fw
