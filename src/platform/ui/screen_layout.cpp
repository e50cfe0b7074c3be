#include "platform/ui/screen_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <type_traits>
#include <vector>

#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace fw {

namespace {

// The widget of a type on an object: the first counts, as getComponent finds it. Widget types have no
// subtypes, so each is told by its type table, without a cast.
template <class T>
bool isWidget(const TypeInfo* type) {
    static_assert(std::is_final_v<T>);
    return type == &TypeInfo::of<T>();
}

template <class T>
T* widgetOn(const GameObject& object) {
    for (const auto& component : object.components())
        if (isWidget<T>(component->typeInfo())) return static_cast<T*>(component.get());
    return nullptr;
}

// The widget types' tables, fetched once for a walk over many objects.
struct WidgetTypes {
    const TypeInfo* canvas = &TypeInfo::of<Canvas>();
    const TypeInfo* button = &TypeInfo::of<Button>();
    const TypeInfo* image = &TypeInfo::of<Image>();
    const TypeInfo* text = &TypeInfo::of<Text>();
};

// The widgets on one object, found in one look at its components.
struct Widgets {
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;

    Widgets(const GameObject& object, const WidgetTypes& types) {
        for (const auto& component : object.components()) {
            const TypeInfo* type = component->typeInfo();
            take(canvas, *component, type == types.canvas);
            take(button, *component, type == types.button);
            take(image, *component, type == types.image);
            take(text, *component, type == types.text);
        }
    }

    template <class T>
    static void take(T*& slot, Component& component, bool isOfItsType) {
        static_assert(std::is_final_v<T>);
        if (!slot && isOfItsType) slot = static_cast<T*>(&component);
    }

    glm::vec4 rect(glm::vec4 parentRect) const {
        if (button && ScreenLayout::hasArea(button->screenRect)) return button->screenRect;
        if (image && ScreenLayout::hasArea(image->screenRect)) return image->screenRect;
        if (text && ScreenLayout::hasArea(text->screenRect)) return text->screenRect;
        return parentRect;
    }
};

struct CanvasEntry {
    GameObject* object;
    int sortingOrder;
};

using CanvasList = std::pmr::vector<CanvasEntry>;
// Room on the stack for the canvases of a busy screen: a tap or a drawn frame allocates nothing.
constexpr std::size_t kUsualCanvases = 32;

template <class T>
T* enabledOnly(T* widget) {
    return widget && widget->enabled() ? widget : nullptr;
}

int depthOf(const GameObject* object) {
    int depth = 0;
    for (; object->parent(); object = object->parent()) ++depth;
    return depth;
}

// Whether a comes before b in the scene's order: roots in order, each object before its children,
// children in order.
bool sceneBefore(const World& world, const GameObject* a, const GameObject* b) {
    int depthA = depthOf(a);
    int depthB = depthOf(b);
    for (; depthA > depthB; --depthA) {
        a = a->parent();
        if (a == b) return false;  // b holds a
    }
    for (; depthB > depthA; --depthB) {
        b = b->parent();
        if (b == a) return true;  // a holds b
    }
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    const std::vector<GameObject*>& siblings = a->parent() ? a->parent()->children() : world.roots();
    return std::find(siblings.begin(), siblings.end(), a) < std::find(siblings.begin(), siblings.end(), b);
}

// A shown canvas: on an object active in a scene (the world's type index finds only those), the
// object's canvas, enabled, with no disabled canvas above it (which hides everything below).
bool shownCanvas(const World& world, const Canvas& canvas) {
    const GameObject& object = canvas.gameObject();
    if (!canvas.enabled() || widgetOn<Canvas>(object) != &canvas) return false;
    const GameObject* root = &object;
    for (const GameObject* node = object.parent(); node; node = node->parent()) {
        const Canvas* above = widgetOn<Canvas>(*node);
        if (above && !above->enabled()) return false;
        root = node;
    }
    return std::find(world.roots().begin(), world.roots().end(), root) != world.roots().end();
}

// Every canvas that is shown, by sorting order, in scene order among equals. Found through the type
// index, so a screen's look round does not walk every object of the scene.
void gatherCanvases(const World& world, CanvasList& out) {
    world.forEachObjectOfType<Canvas>([&](Canvas& canvas) {
        if (shownCanvas(world, canvas)) out.push_back({&canvas.gameObject(), canvas.sortingOrder});
    });
    std::sort(out.begin(), out.end(), [&](const CanvasEntry& a, const CanvasEntry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : sceneBefore(world, a.object, b.object);
    });
}

// Visit is called with each shown element; a template, so a walk of its own (a tap's) is inlined.
template <class Visit>
void visitCanvas(GameObject& object, glm::vec4 parentRect, bool canvasRoot, const WidgetTypes& types,
                 Visit& visit) {
    if (!object.activeInHierarchy()) return;
    const Widgets widgets(object, types);
    if (!canvasRoot && widgets.canvas) return;  // drawn as a canvas of its own
    const glm::vec4 rect = widgets.rect(parentRect);
    ScreenElement element;
    element.object = &object;
    element.rect = rect;
    element.image = enabledOnly(widgets.image);
    element.text = enabledOnly(widgets.text);
    element.button = enabledOnly(widgets.button);
    if (element.image || element.text || element.button) visit(element);
    for (GameObject* child : object.children()) visitCanvas(*child, rect, false, types, visit);
}

template <class Visit>
void visitElements(const World& world, Visit& visit) {
    alignas(CanvasEntry) std::array<std::byte, kUsualCanvases * sizeof(CanvasEntry)> room;
    std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
    CanvasList canvases(&arena);
    canvases.reserve(kUsualCanvases);
    gatherCanvases(world, canvases);
    const WidgetTypes types;
    const glm::vec4 screen{0.0f, 0.0f, ScreenLayout::kReferenceSize.x, ScreenLayout::kReferenceSize.y};
    for (const CanvasEntry& canvas : canvases) visitCanvas(*canvas.object, screen, true, types, visit);
}

}  // namespace

void ScreenLayout::forEachElement(const World& world,
                                  const std::function<void(const ScreenElement&)>& visit) {
    visitElements(world, visit);
}

Button* ScreenLayout::topmostPressableAt(const World& world, glm::vec2 point) {
    Button* topmost = nullptr;
    auto visit = [&](const ScreenElement& element) {
        if (element.image && element.image->modal) topmost = nullptr;
        if (element.button && element.button->pressable() && element.button->contains(point))
            topmost = element.button;
    };
    visitElements(world, visit);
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
        const Canvas* canvas = widgetOn<Canvas>(*node);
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
