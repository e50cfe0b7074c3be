#include "platform/ui/layout_check.h"

#include <unordered_map>

#include <fmt/format.h>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label_fit.h"
#include "platform/ui/screen_layout.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace fw {

namespace {

// Edges may touch; a shared strip of less than a pixel is not an overlap.
constexpr float kSlack = 0.5f;

bool overlap(glm::vec4 a, glm::vec4 b) {
    return a.x + a.z > b.x + kSlack && b.x + b.z > a.x + kSlack && a.y + a.w > b.y + kSlack &&
           b.y + b.w > a.y + kSlack;
}

bool inside(glm::vec4 inner, glm::vec4 outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.z <= outer.x + outer.z + kSlack && inner.y + inner.w <= outer.y + outer.w + kSlack;
}

struct Reachable {
    const GameObject* object;
    glm::vec4 rect;
};

// The panel a button sits on: the nearest object above it that shows an image, up to its canvas.
glm::vec4 panelOf(const GameObject& button,
                  const std::unordered_map<const GameObject*, glm::vec4>& pictures) {
    const glm::vec4 screen{0.0f, 0.0f, ScreenLayout::kReferenceSize};
    for (const GameObject* above = button.parent(); above; above = above->parent()) {
        if (auto found = pictures.find(above); found != pictures.end()) return found->second;
        if (above->getComponent<Canvas>()) return screen;
    }
    return screen;
}

// A label that is the button's own or sits directly on it.
bool onAButton(const GameObject& label) {
    const GameObject* parent = label.parent();
    return label.getComponent<Button>() || (parent && parent->getComponent<Button>());
}

std::string brokenLabel(const std::string& where, const std::string& text) {
    return fmt::format("{}'s label \"{}\" breaks onto a second line", where, text);
}

}  // namespace

std::vector<std::string> LayoutCheck::faults(const World& world, LabelFit& labels) {
    std::vector<std::string> broken;
    ScreenLayout::forEachElement(world, [&](const ScreenElement& element) {
        if (element.image && element.image->modal) broken.clear();  // what lies beneath is out of reach
        const Text* text = element.text;
        if (text && onAButton(*element.object) &&
            !labels.fitsOnOneLine(text->text(), text->fontSize, element.rect.z))
            broken.push_back(brokenLabel(element.object->path(), text->text()));
    });
    std::vector<std::string> found = faults(world);
    found.insert(found.end(), broken.begin(), broken.end());
    if (const auto& shown = world.ads().shownAd()) {
        const char* close = AdOverlay::closeLabel(shown->kind);
        if (!labels.fitsOnOneLine(close, AdOverlay::kCloseLabelSize, AdOverlay::kCloseButton.z))
            found.push_back(brokenLabel("the full-screen ad's close button", close));
    }
    return found;
}

std::vector<std::string> LayoutCheck::faults(const World& world) {
    std::unordered_map<const GameObject*, glm::vec4> pictures;
    std::vector<Reachable> buttons;
    std::vector<std::string> found;
    ScreenLayout::forEachElement(world, [&](const ScreenElement& element) {
        if (element.image) {
            pictures[element.object] = element.rect;
            if (element.image->modal) buttons.clear();
        }
        const Button* button = element.button;
        if (!button || button->screenRect.z <= 0.0f || button->screenRect.w <= 0.0f) return;
        buttons.push_back({element.object, button->screenRect});
    });
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const glm::vec4 panel = panelOf(*buttons[i].object, pictures);
        if (!inside(buttons[i].rect, panel))
            found.push_back(fmt::format("{} sticks out of its panel", buttons[i].object->path()));
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (overlap(buttons[i].rect, buttons[j].rect))
                found.push_back(
                    fmt::format("{} overlaps {}", buttons[i].object->path(), buttons[j].object->path()));
    }
    return found;
}

}  // namespace fw
