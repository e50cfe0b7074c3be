#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// Asks the player once for advertising consent: the pop-up shows only while no consent is stored.
// Any answer starts the ad networks.
class UserConsentSeting : public fw::Behaviour<UserConsentSeting, "UserConsentSeting"> {
public:
    fw::Ref<fw::GameObject> consentPopUp;
    // No real policy page exists yet; an address without a scheme is refused, not opened.
    std::string privacyPolicyUrl = "jasdljklasd";

    void Start() override;
    void SetYesConsent();
    void SetNOConsent();
    void PrivacyPolice();

    static void describe(fw::Registry<UserConsentSeting>& r);

private:
    void answer(bool accepted);
    void showPopUp(bool shown);
};
