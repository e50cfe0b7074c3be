#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"

// Turns the outcome of a rewarded video offered in a level into a skip or a restart of that level.
class watchvideo : public fw::Component {
public:
    void ifVideoWatched();
    void ifVideoNotWatched();
    void watchVideo();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<watchvideo>(); }
    static void describe(fw::Registry<watchvideo>& r);
};
