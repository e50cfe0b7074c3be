#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace fw {

class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class World;

// One shown object of a canvas with the rectangle it is laid out in (reference pixels, origin bottom
// left) and the widgets it carries that are enabled; null when absent or disabled.
struct ScreenElement {
    GameObject* object = nullptr;
    glm::vec4 rect{0.0f};  // x, y, width, height
    const Image* image = nullptr;
    const Text* text = nullptr;
    Button* button = nullptr;
};

// Where the user interface is on screen. It is laid out on a reference screen of 1280×720 pixels
// (the window scales it, keeping the aspect). An object's rectangle is its button's screen rectangle,
// else its image's, else its label's, else its parent's; a canvas spans the whole screen.
//
// Drawing order: canvases by sorting order (scene order among equals), then each canvas's objects
// depth first in child order; a nested canvas is drawn as a canvas of its own. Inactive objects and
// everything under a disabled canvas are neither drawn nor reached by pointers. A shown modal image
// covers everything drawn before it: pointers reach only what is drawn from it on.
class ScreenLayout {
public:
    static constexpr glm::vec2 kReferenceSize{1280.0f, 720.0f};

    // Whether a rectangle (x, y, width, height) covers any of the screen: one without a width or a
    // height is no place of its own.
    static bool hasArea(glm::vec4 rect) { return rect.z > 0.0f && rect.w > 0.0f; }

    // Visits every shown element back to front.
    static void forEachElement(const World& world, const std::function<void(const ScreenElement&)>& visit);
    // The pressable button drawn topmost at a point, if any, unless a modal image covers it.
    static Button* topmostPressableAt(const World& world, glm::vec2 point);
    // Whether a finger on the middle of the button's rectangle presses it: nothing drawn over it, no
    // modal pop-up covering it. A button laid out by its object alone has no place to judge and is.
    static bool pressedAtItsMiddle(const Button& button);
    // Why no pointer can reach a button (a full-screen ad takes every pointer; the button is hidden,
    // disabled, not interactable, under a disabled canvas, on no canvas at all or covered); empty when
    // one can.
    static std::string whyOutOfReach(const Button& button);

private:
    // What a finger on the middle of the button's rectangle presses; the button itself when it has no
    // rectangle of its own.
    static const Button* topmostAtMiddleOf(const Button& button);
};

}  // namespace fw
