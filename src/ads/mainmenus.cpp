/*
 * Passes each button press on to the bridge found through Allads::instance at that moment, so a
 * press while no bridge exists does nothing.
 */
#include "mainmenus.h"

#include "allads.h"

void mainmenus::describe(fw::Registry<mainmenus>& r) {
    r.purpose("Test buttons that fire the bridge's requests by hand.");
    r.operation("Vendorcall", &mainmenus::Vendorcall);
    r.operation("ADmobCall", &mainmenus::ADmobCall);
    r.operation("FbIntcall", &mainmenus::FbIntcall);
    r.operation("admobbanner", &mainmenus::admobbanner);
}

void mainmenus::Vendorcall() {
    if (Allads* bridge = Allads::instance.get()) bridge->Vendorads();
}

void mainmenus::ADmobCall() {
    if (Allads* bridge = Allads::instance.get()) bridge->AdmobInt();
}

void mainmenus::FbIntcall() {
    if (Allads* bridge = Allads::instance.get()) bridge->FbIntAd();
}

void mainmenus::admobbanner() {
    Allads* bridge = Allads::instance.get();
    // One lookup serves both calls, so show and hide go to the same bridge or neither is made.
    if (!bridge) return;
    bridge->AdmobBannershow();
    bridge->AdmobBannerHide();
}
