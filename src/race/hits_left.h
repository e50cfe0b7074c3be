#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/text.h"

// The HUD's count of the hits the player's beast can still take before the race is lost.
class HitsLeft : public fw::Behaviour<HitsLeft, "HitsLeft"> {
public:
    fw::Ref<fw::Text> label;

    void Update() override;
    // What the label reads after a number of hits.
    static std::string reading(int hits);

    static void describe(fw::Registry<HitsLeft>& r);
};
