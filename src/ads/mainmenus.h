#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"

// Test buttons that fire the bridge's requests by hand.
class mainmenus : public fw::Component {
public:
    void Vendorcall();
    void ADmobCall();
    void FbIntcall();
    // Shows the banner and withdraws it in the same call, so no banner stays up.
    void admobbanner();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<mainmenus>(); }
    static void describe(fw::Registry<mainmenus>& r);
};
