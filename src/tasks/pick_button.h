#pragma once

namespace fw {
class Button;
}

class PickItem;
class PlayerController;

// The pick/drop button's visibility while a point is the one the player works at: shown once the
// player is in the point and the controller awaits the press, hidden once the player has left it.
class PickButton {
public:
    static void follow(fw::Button* button, const PickItem& point, const PlayerController* controller);
};
