#include "platform/ui/layout_check.h"

#include <sstream>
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

// The panel an object sits on: the nearest object above it that shows an image, up to its canvas (null:
// the screen).
const GameObject* panelObjectOf(const GameObject& object,
                                const std::unordered_map<const GameObject*, glm::vec4>& pictures) {
    for (const GameObject* above = object.parent(); above; above = above->parent()) {
        if (pictures.contains(above)) return above;
        if (above->getComponent<Canvas>()) return above;
    }
    return nullptr;
}

glm::vec4 panelOf(const GameObject& button,
                  const std::unordered_map<const GameObject*, glm::vec4>& pictures) {
    const GameObject* panel = panelObjectOf(button, pictures);
    const auto found = panel ? pictures.find(panel) : pictures.end();
    return found != pictures.end() ? found->second : glm::vec4{0.0f, 0.0f, ScreenLayout::kReferenceSize};
}

bool within(const GameObject& object, const GameObject& above) {
    for (const GameObject* node = &object; node; node = node->parent())
        if (node == &above) return true;
    return false;
}

// A picture laid out on a drawn panel (a pop-up, a tutorial page) beside the panel's buttons, not a
// backdrop filling it and not clear: a button over it hides part of it. Pictures right on a canvas
// (markers, flashes, hints over the game) move about the screen by design and are not judged.
bool standsBeside(const ScreenElement& element,
                  const std::unordered_map<const GameObject*, glm::vec4>& pictures) {
    const Image* image = element.image;
    const GameObject* panel = panelObjectOf(*element.object, pictures);
    const auto drawn = panel ? pictures.find(panel) : pictures.end();
    return image && !element.button && !image->modal && image->color.a > 0.0f && image->screenRect.z > 0.0f &&
           image->screenRect.w > 0.0f && drawn != pictures.end() && !inside(drawn->second, element.rect);
}

// A label that is the button's own or sits directly on it.
bool onAButton(const GameObject& label) {
    const GameObject* parent = label.parent();
    return label.getComponent<Button>() || (parent && parent->getComponent<Button>());
}

std::string brokenLabel(const std::string& where, const std::string& text) {
    return fmt::format("{}'s label \"{}\" breaks onto a second line", where, text);
}

// A word of the label too wide for its rectangle, which the renderer can only break apart; empty when
// every word fits.
std::string widestWordThatBreaks(const Text& text, float width, LabelFit& labels) {
    std::istringstream words(text.text());
    for (std::string word; words >> word;)
        if (!labels.fitsOnOneLine(word, text.fontSize, width)) return word;
    return {};
}

}  // namespace

std::vector<std::string> LayoutCheck::faults(const World& world, LabelFit& labels) {
    std::vector<std::string> broken;
    ScreenLayout::forEachElement(world, [&](const ScreenElement& element) {
        if (element.image && element.image->modal) broken.clear();  // what lies beneath is out of reach
        const Text* text = element.text;
        if (!text) return;
        if (onAButton(*element.object) && !labels.fitsOnOneLine(text->text(), text->fontSize, element.rect.z))
            broken.push_back(brokenLabel(element.object->path(), text->text()));
        else if (const std::string word = widestWordThatBreaks(*text, element.rect.z, labels); !word.empty())
            broken.push_back(
                fmt::format("{}'s word \"{}\" breaks across lines", element.object->path(), word));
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
    std::vector<Reachable> beside;  // pictures on panels beside their buttons
    std::vector<std::string> found;
    ScreenLayout::forEachElement(world, [&](const ScreenElement& element) {
        if (element.image) {
            if (element.image->modal) buttons.clear(), beside.clear();
            if (standsBeside(element, pictures)) beside.push_back({element.object, element.rect});
            pictures[element.object] = element.rect;
        }
        const Button* button = element.button;
        if (!button || !ScreenLayout::hasArea(button->screenRect)) return;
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
        const GameObject* panelObject = panelObjectOf(*buttons[i].object, pictures);
        for (const Reachable& picture : beside)
            if (panelObjectOf(*picture.object, pictures) == panelObject &&
                !within(*picture.object, *buttons[i].object) && overlap(buttons[i].rect, picture.rect))
                found.push_back(fmt::format("{} overlaps the picture {}", buttons[i].object->path(),
                                            picture.object->path()));
    }
    return found;
}

}  // namespace fw
