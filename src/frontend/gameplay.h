#pragma once

#include "platform/reflect/registry.h"
#include "platform/scene/component.h"

// The beast selection and shop screen. Its two class-wide fields carry the player's choice into the
// race scene.
class gameplay : public fw::Component {
public:
    static inline int playercount = 0;  // beast kind: 0 shark, 1 whale, 2 dolphin, 3 crocodile
    static inline int typecount = 0;    // costume index 0 to 2

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<gameplay>(); }
    static void describe(fw::Registry<gameplay>& r);
};
