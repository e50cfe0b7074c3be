#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

// The privacy panel of the first launch. Once the policy is accepted it never shows again: the
// loading screen takes over at once.
class PrivacyPolicy : public fw::Behaviour<PrivacyPolicy, "PrivacyPolicy"> {
public:
    fw::Ref<fw::GameObject> loadingobj;
    fw::Ref<fw::GameObject> LoadingCanvas;

    void Awake() override;

    void AcceptPolicy();
    void Exit();

    static void describe(fw::Registry<PrivacyPolicy>& r);

private:
    void openLoading();
};
