#include "platform/ads/mediation_layer.h"

#include "platform/app/log.h"
#include "platform/app/trace.h"
#include "platform/settings/settings_store.h"

namespace fw {

MediationLayer::MediationLayer(SettingsStore& settings, Log& log, const Trace& trace)
    : settings_(settings), log_(log), trace_(trace) {}

void MediationLayer::SetUserConsent(bool accepted) {
    settings_.setInt("UserConsent", accepted ? 1 : 2);
}
bool MediationLayer::UserConsentWasSet() const {
    return settings_.hasKey("UserConsent") || settings_.hasKey("CcpaConsent");
}
void MediationLayer::Initialize() {
    initialized_ = true;
}
void MediationLayer::ShowInterstitial(AdNetwork, std::function<void()>) {}
void MediationLayer::ShowRewardedVideo(std::function<void(bool)>) {}
void MediationLayer::ShowBanner(BannerPosition, BannerType) {
    bannerShown_ = true;
}
void MediationLayer::HideBanner() {
    bannerShown_ = false;
}
void MediationLayer::ScreenWrite(const std::string& line) {
    if (debugMode) screenLog_.push_back(line);
}
void MediationLayer::update(float) {}

}  // namespace fw
