#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

// Turns the outcome of a rewarded video offered in a level into a skip or a restart of that level.
class watchvideo : public fw::Behaviour<watchvideo, "watchvideo"> {
public:
    void ifVideoWatched();
    void ifVideoNotWatched();
    void watchVideo();

    static void describe(fw::Registry<watchvideo>& r);
};
