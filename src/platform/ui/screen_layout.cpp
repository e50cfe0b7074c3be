#include "platform/ui/screen_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace fw {

namespace {

glm::vec4 ownRect(const GameObject& object, glm::vec4 parentRect) {
    if (const Button* button = object.getComponent<Button>();
        button && ScreenLayout::hasArea(button->screenRect))
        return button->screenRect;
    if (const Image* image = object.getComponent<Image>(); image && ScreenLayout::hasArea(image->screenRect))
        return image->screenRect;
    if (const Text* text = object.getComponent<Text>(); text && ScreenLayout::hasArea(text->screenRect))
        return text->screenRect;
    return parentRect;
}

struct CanvasEntry {
    GameObject* object;
    int sortingOrder;
    std::size_t sceneOrder;  // canvases of equal sorting order keep the scene's order
};

using CanvasList = std::pmr::vector<CanvasEntry>;
// Room on the stack for the canvases of a busy screen: a tap or a drawn frame allocates nothing.
constexpr std::size_t kUsualCanvases = 32;

template <class T>
T* enabledOn(const GameObject& object) {
    T* widget = object.getComponent<T>();
    return widget && widget->enabled() ? widget : nullptr;
}

// Every canvas that is shown, in scene order; a disabled canvas hides the canvases below it too.
void gatherCanvases(GameObject& object, CanvasList& out) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        out.push_back({&object, canvas->sortingOrder, out.size()});
    }
    for (GameObject* child : object.children()) gatherCanvases(*child, out);
}

void visitCanvas(GameObject& object, glm::vec4 parentRect, bool canvasRoot,
                 const std::function<void(const ScreenElement&)>& visit) {
    if (!object.activeInHierarchy()) return;
    if (!canvasRoot && object.getComponent<Canvas>()) return;  // drawn as a canvas of its own
    const glm::vec4 rect = ownRect(object, parentRect);
    ScreenElement element;
    element.object = &object;
    element.rect = rect;
    element.image = enabledOn<Image>(object);
    element.text = enabledOn<Text>(object);
    element.button = enabledOn<Button>(object);
    if (element.image || element.text || element.button) visit(element);
    for (GameObject* child : object.children()) visitCanvas(*child, rect, false, visit);
}

}  // namespace

void ScreenLayout::forEachElement(const World& world,
                                  const std::function<void(const ScreenElement&)>& visit) {
    alignas(CanvasEntry) std::array<std::byte, kUsualCanvases * sizeof(CanvasEntry)> room;
    std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
    CanvasList canvases(&arena);
    canvases.reserve(kUsualCanvases);
    for (GameObject* root : world.roots()) gatherCanvases(*root, canvases);
    std::sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sceneOrder < b.sceneOrder;
    });
    const glm::vec4 screen{0.0f, 0.0f, kReferenceSize.x, kReferenceSize.y};
    for (const CanvasEntry& canvas : canvases) visitCanvas(*canvas.object, screen, true, visit);
}

Button* ScreenLayout::topmostPressableAt(const World& world, glm::vec2 point) {
    Button* topmost = nullptr;
    forEachElement(world, [&](const ScreenElement& element) {
        if (element.image && element.image->modal) topmost = nullptr;
        if (element.button && element.button->pressable() && element.button->contains(point))
            topmost = element.button;
    });
    return topmost;
}

bool ScreenLayout::pressedAtItsMiddle(const Button& button) {
    return topmostAtMiddleOf(button) == &button;
}

const Button* ScreenLayout::topmostAtMiddleOf(const Button& button) {
    const glm::vec4 rect = button.screenRect;
    if (!hasArea(rect)) return &button;
    const glm::vec2 middle = glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w) * 0.5f;
    return topmostPressableAt(button.world(), middle);
}

std::string ScreenLayout::whyOutOfReach(const Button& button) {
    if (button.world().ads().shownAd()) return "a full-screen ad covers the screen";
    const GameObject& object = button.gameObject();
    if (!object.activeInHierarchy()) return "it is hidden";
    if (!button.enabled()) return "its button is disabled";
    if (!button.interactable) return "it is not interactable";
    bool onCanvas = false;
    for (const GameObject* node = &object; node; node = node->parent()) {
        const Canvas* canvas = node->getComponent<Canvas>();
        if (!canvas) continue;
        if (!canvas->enabled()) return "its canvas " + node->path() + " is disabled";
        onCanvas = true;
    }
    if (!onCanvas) return "it is on no canvas";
    const Button* topmost = topmostAtMiddleOf(button);
    if (topmost == &button) return {};
    return topmost ? "the button " + topmost->gameObject().path() + " is drawn over it"
                   : "a pop-up covers it";
}

}  // namespace fw
