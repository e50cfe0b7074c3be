/*
 * Decides at start whether the player still has to be asked about advertising consent, and records
 * the answer. With an answer stored, Start goes straight to starting the networks; otherwise it
 * shows the pop-up, and this component starts them from answer(), which both buttons reach. The
 * policy link is separate: it opens a page only when its address passes a check of form, and it
 * leaves the consent as it was.
 */
#include "user_consent_seting.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/ads/mediation_layer.h"
#include "platform/audio/audio_system.h"
#include "platform/world/world.h"

namespace {

bool isSchemeCharacter(unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

bool isPrintable(unsigned char c) {
    return !std::isspace(c) && !std::iscntrl(c);
}

bool everyByte(std::string_view text, bool (*test)(unsigned char)) {
    // The cast matters: the cctype tests are undefined for negative values, which bytes above 127
    // give where plain char is signed.
    return std::all_of(text.begin(), text.end(), [&](char c) { return test(static_cast<unsigned char>(c)); });
}

// "scheme:rest" with a scheme that starts with a letter (http://, https://, market://, mailto:), and
// no blanks or control characters anywhere.
bool isAddress(std::string_view url) {
    const auto colon = url.find(':');
    // Refuses a missing colon, an empty scheme and an empty rest: "abc", ":x" and "http:" all fail
    // here. Past this line the scheme has at least one character, so front() is valid.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
    const std::string_view scheme = url.substr(0, colon);
    return std::isalpha(static_cast<unsigned char>(scheme.front())) && everyByte(scheme, isSchemeCharacter) &&
           everyByte(url, isPrintable);
}

}  // namespace

void UserConsentSeting::describe(fw::Registry<UserConsentSeting>& r) {
    r.purpose(
        "Asks the player once for advertising consent: the pop-up shows only while no consent is stored.");
    r.field("consentPopUp", &UserConsentSeting::consentPopUp);
    r.field("privacyPolicyUrl", &UserConsentSeting::privacyPolicyUrl);
    r.operation("SetYesConsent", &UserConsentSeting::SetYesConsent);
    r.operation("SetNOConsent", &UserConsentSeting::SetNOConsent);
    r.operation("PrivacyPolice", &UserConsentSeting::PrivacyPolice);
}

void UserConsentSeting::Start() {
    fw::MediationLayer& ads = world().ads();
    if (ads.UserConsentWasSet()) {
        ads.Initialize();
        return;
    }
    showPopUp(true);
}

void UserConsentSeting::SetYesConsent() {
    answer(true);
}

void UserConsentSeting::SetNOConsent() {
    answer(false);
}

void UserConsentSeting::PrivacyPolice() {
    if (!isAddress(privacyPolicyUrl)) {
        world().log().warning("Privacy policy address is not valid: " + privacyPolicyUrl);
        return;
    }
    world().application().OpenURL(privacyPolicyUrl);
}

void UserConsentSeting::answer(bool accepted) {
    world().audio().playCue("click");
    fw::MediationLayer& ads = world().ads();
    // The answer is stored before the networks start, so that they start with it.
    ads.SetUserConsent(accepted);
    ads.Initialize();
    showPopUp(false);
}

void UserConsentSeting::showPopUp(bool shown) {
    if (fw::GameObject* popUp = consentPopUp.get()) popUp->SetActive(shown);
}
