#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/text.h"

class gameplay;

// The shop's purchase confirmation asks about what it sells: "Buy the Whale for 1200 coins?", or for
// a costume "Buy the Whale's costume 2 for 2000 coins?". It sits on the confirmation's canvas and
// words the question while the confirmation is up, anew only when the item on offer changes.
class BuyQuestion : public fw::Behaviour<BuyQuestion, "BuyQuestion"> {
public:
    fw::Ref<gameplay> shop;
    fw::Ref<fw::Text> label;

    void LateUpdate() override;  // after the frame's presses, so the question is never a frame stale
    // The question for a beast kind and costume index, as the shop would buy them; empty for an item
    // it does not sell.
    static std::string question(const gameplay& shop, int kind, int costume);

    static void describe(fw::Registry<BuyQuestion>& r);

private:
    struct Offer {
        int kind = -1;
        int costume = -1;
        bool operator==(const Offer&) const = default;
    };
    Offer worded_;  // the item the label's question is about; none yet
};
