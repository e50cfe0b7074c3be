#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <variant>

namespace fw {

// Short-lived things (a burst of bubbles, a patch of foam, a throw of stars), each alive for a while
// from the time it began, at most `Capacity` at once: a further one takes the oldest one's place. What
// each one is, is the caller's `Payload`; the ring keeps when each began and hands back the live ones
// with how far through their life they are. Times are on the caller's clock, game or real, and a
// caller that asks at a time standing still sees its things stand still.
template <std::size_t Capacity, class Payload = std::monostate>
class BurstRing {
public:
    void begin(float time, const Payload& payload = {}) {
        slots_[next_] = {payload, time};
        next_ = (next_ + 1) % Capacity;
    }

    // How many of those that live for `seconds` are alive at a time.
    int liveAt(float time, float seconds) const {
        return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                              [&](const Slot& slot) { return isLive(slot, time, seconds); }));
    }

    // Calls visit(payload, life) for each one alive at a time, life running from 0 as it begins to 1 as
    // it ends, in the order of their slots.
    template <class Visit>
    void forEachLive(float time, float seconds, const Visit& visit) const {
        for (const Slot& slot : slots_)
            if (isLive(slot, time, seconds)) visit(slot.payload, (time - slot.start) / seconds);
    }

private:
    struct Slot {
        Payload payload{};
        float start = -std::numeric_limits<float>::infinity();  // never begun
    };
    static bool isLive(const Slot& slot, float time, float seconds) {
        return time >= slot.start && time < slot.start + seconds;
    }

    std::array<Slot, Capacity> slots_{};
    std::size_t next_ = 0;
};

}  // namespace fw
