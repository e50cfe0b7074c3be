/*
 * Looks up scene objects by path, to press their buttons or get their layout rectangles.
 */
#include "offscreen_game.h"

#include "platform/ui/button.h"

namespace window_test {

bool OffscreenGame::pressButton(const std::string& path) {
    fw::GameObject* object = world().findPath(path);
    fw::Button* button = object ? object->getComponent<fw::Button>() : nullptr;
    return button && button->press();
}

glm::vec4 OffscreenGame::layoutRect(const std::string& path) {
    // Stays all zero if no laid-out element has the path; of several, the last visited wins.
    glm::vec4 found{0.0f};
    fw::ScreenLayout::forEachElement(world(), [&](const fw::ScreenElement& element) {
        if (element.object->path() == path) found = element.rect;
    });
    return found;
}

}  // namespace window_test
