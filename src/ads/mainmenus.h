#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

// Test buttons that fire the bridge's requests by hand.
class mainmenus : public fw::Behaviour<mainmenus, "mainmenus"> {
public:
    void Vendorcall();
    void ADmobCall();
    void FbIntcall();
    // Shows the banner and withdraws it in the same call, so no banner stays up.
    void admobbanner();

    static void describe(fw::Registry<mainmenus>& r);
};
