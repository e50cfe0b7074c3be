#pragma once

// A beast's controls as its course follower sees them: on the follower's first movement step the
// swim animation starts. The controls (the player's taps, the computer beast's controller) sign up
// with the follower when they start, so the follower knows nothing else of them.
class SwimAnimation {
public:
    virtual bool Move() = 0;

protected:
    ~SwimAnimation() = default;
};
