#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/text.h"

// The selection screen's title: the name of the beast on show.
class BeastNameLabel : public fw::Behaviour<BeastNameLabel, "BeastNameLabel"> {
public:
    fw::Ref<fw::Text> label;

    void Update() override;
    // A beast kind's name; empty for a kind the shop does not sell.
    static std::string_view nameOf(int kind);

    static void describe(fw::Registry<BeastNameLabel>& r);
};
