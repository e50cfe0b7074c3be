/*
 * Runs the boost as a counter that starts at 1 and drains each frame, with the gauge image
 * following it and a coroutine hiding the notice. The stamina flag ties the parts together: while
 * it is set Update drains and a second start is ignored. A missing image or label is skipped and
 * the counter runs on regardless.
 */
#include "race/boost_manager.h"

#include "platform/audio/audio_system.h"
#include "platform/world/world.h"

namespace {

constexpr std::size_t kHiddenCover = 0;
constexpr std::size_t kGauge = 1;

}  // namespace

void BoostManager::describe(fw::Registry<BoostManager>& r) {
    using B = BoostManager;
    r.field("boostCovers", &B::boostCovers);
    r.field("staminabooster", &B::staminabooster);
    r.field("stamina", &B::stamina);
    r.field("staminacounter", &B::staminacounter);
    r.field("speedMultiplier", &B::speedMultiplier);
    r.field("tempSpeed", &B::tempSpeed);
    r.field("speed", &B::speed);
    r.field("speedcounter", &B::speedcounter);
    r.operation("StartStaminaBoost", &B::StartStaminaBoost);
    r.operation("StopBoostNotifier", &B::StopBoostNotifier);
    r.operation("AddBoostParticle", &B::AddBoostParticle);
}

fw::Image* BoostManager::cover(std::size_t index) const {
    return index < boostCovers.size() ? boostCovers[index].get() : nullptr;
}

void BoostManager::Start() {
    for (std::size_t index : {kHiddenCover, kGauge}) {
        if (fw::Image* image = cover(index)) image->setEnabled(false);
    }
}

void BoostManager::Update() {
    if (!stamina) return;
    fw::Image* gauge = cover(kGauge);
    // Tested before the drain, so the frame that takes the counter to zero or below still draws
    // it, and the next one ends the boost. A frame of 0.5 s takes 0.05 off.
    if (staminacounter > 0.0f) {
        staminacounter -= world().time().deltaTime() * kDrainPerSecond;
        if (gauge) gauge->fillAmount = staminacounter;
        return;
    }
    stamina = false;
    if (!gauge) return;
    // Refilled before hiding, because the next start enables the image without setting its fill.
    gauge->fillAmount = 1.0f;
    gauge->setEnabled(false);
}

void BoostManager::StartStaminaBoost() {
    if (stamina) return;
    world().audio().playCue("boost");
    staminacounter = 1.0f;
    stamina = true;
    if (fw::Image* gauge = cover(kGauge)) gauge->setEnabled(true);
    if (fw::Text* notice = staminabooster.get()) notice->gameObject().SetActive(true);
    StopBoostNotifier(staminabooster);
}

void BoostManager::StopBoostNotifier(fw::Ref<fw::Text> label) {
    StartCoroutine(HideNoticeLater(label));
}

fw::Routine BoostManager::HideNoticeLater(fw::Ref<fw::Text> label) {
    co_await fw::wait_seconds(kNoticeSeconds);
    // Resolved only after the wait, so a label that is null by then is skipped.
    if (fw::Text* notice = label.get()) notice->gameObject().SetActive(false);
}

// The boost has no particle effect of its own.
void BoostManager::AddBoostParticle() {}
