#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"

// The privacy panel of the first launch. Once the policy is accepted it never shows again: the
// loading screen takes over at once.
class PrivacyPolicy : public fw::Component {
public:
    fw::Ref<fw::GameObject> loadingobj;
    fw::Ref<fw::GameObject> LoadingCanvas;

    void Awake() override;

    void AcceptPolicy();
    void Exit();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<PrivacyPolicy>(); }
    static void describe(fw::Registry<PrivacyPolicy>& r);

private:
    void openLoading();
};
