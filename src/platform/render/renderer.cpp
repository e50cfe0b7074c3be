/*
 * Composes a frame in painter's order, later layers covering earlier ones, with the 3D part
 * delegated to the scene painter and the flat part sent as quads to the UI painter. The fit worked
 * out at the start of a frame is shared by the helpers, which lay things out in reference units
 * with y upward and use its scale to convert to surface pixels. Text goes through a cache of
 * rendered pictures, so a label ends up as one more textured quad. Reading the pixels back is a
 * separate step on the same GL context.
 */
#include "platform/render/renderer.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/app/notices.h"
#include "platform/render/gl_api.h"
#include "platform/render/sprite_look.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label_fit.h"
#include "platform/ui/screen_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace fw {

namespace {

constexpr float kPressedShade = 0.72f;
constexpr float kDisabledShade = 0.5f;
constexpr float kTextPadding = LabelFit::kPadding;
const glm::vec4 kAdBackground{0.02f, 0.05f, 0.10f, 0.97f};
// Fully opaque because the scene's draw, which does the clearing, is skipped on an upright
// surface, and old contents of the colour buffer would show through any transparency.
const glm::vec4 kTurnSidewaysBackground{glm::vec3(kAdBackground), 1.0f};
const glm::vec4 kAdAccent{0.98f, 0.58f, 0.14f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kInk{0.05f, 0.1f, 0.2f, 1.0f};
// Laid under a modal image: the screen beneath a pop-up shows dimmed and out of reach.
const glm::vec4 kModalShade{0.02f, 0.05f, 0.10f, 0.5f};
const glm::vec4 kNoticeBackground{0.55f, 0.06f, 0.06f, 0.94f};
// Notices hang below the top banner, clear of the full-screen ads' close button.
constexpr float kNoticeTop = 656.0f;
constexpr float kNoticeLeft = 170.0f;
constexpr float kNoticeWidth = 940.0f;
constexpr float kNoticeGap = 8.0f;
constexpr int kNoticeFontSize = 24;
// Large, as the reference screen is shrunk to the width of an upright window.
constexpr int kTurnSidewaysFontSize = 96;

// Alpha is left alone, so a dimmed button darkens without becoming more see-through.
glm::vec4 shaded(glm::vec4 color, float shade) {
    return {glm::vec3(color) * shade, color.a};
}

}  // namespace

// The scene painter is handed pictures_, so pictures_ must stay declared before scene_: members
// are built in declaration order. Building the scene painter makes GL buffers and shaders, so a GL
// context must already be current.
Renderer::Renderer(const std::filesystem::path& contentFolder)
    : pictures_(contentFolder), scene_(pictures_), text_(contentFolder) {}

void Renderer::draw(World& world, glm::ivec2 surface) {
    // Comes first because the drawing helpers below convert with this fit; a stale one would
    // misplace everything after a resize.
    fit_ = ScreenFit::of(surface);
    // Nothing of the game shows through the request to turn an upright window, so none of it is drawn.
    const bool turnSideways = upright(surface);
    if (!turnSideways) scene_.draw(world, surface);
    // The scene sets the viewport to the whole surface, so the reference screen has to be aimed at
    // after it.
    aimAtScreen();
    ui_.begin();
    if (turnSideways) {
        drawTurnSideways();
    } else {
        ScreenLayout::forEachElement(world, [this](const ScreenElement& element) { drawElement(element); });
        drawAds(world.ads());
        drawNotices(world.notices());
    }
    text_.endFrame();
}

void Renderer::drawTurnSideways() {
    drawOverSurface(kTurnSidewaysBackground);
    drawLabel("Turn your phone sideways to play.", kTurnSidewaysFontSize, kWhite,
              {0.0f, 0.0f, ScreenLayout::kReferenceSize});
}

void Renderer::aimAtScreen() {
    glViewport(static_cast<GLint>(std::lround(fit_.offset.x)), static_cast<GLint>(std::lround(fit_.offset.y)),
               static_cast<GLsizei>(std::lround(ScreenLayout::kReferenceSize.x * fit_.scale)),
               static_cast<GLsizei>(std::lround(ScreenLayout::kReferenceSize.y * fit_.scale)));
}

// The scene fills the whole surface, so a shade or backdrop over it does too, bands and all.
void Renderer::drawOverSurface(glm::vec4 color) {
    // The quad is still one reference screen in size; widening the viewport is what stretches it
    // over the bands. The viewport is then put back, or the elements that follow would be
    // stretched too.
    glViewport(0, 0, static_cast<GLsizei>(fit_.window.x), static_cast<GLsizei>(fit_.window.y));
    ui_.draw({{0.0f, 0.0f, ScreenLayout::kReferenceSize}, color});
    aimAtScreen();
}

void Renderer::drawElement(const ScreenElement& element) {
    if (const Image* image = element.image) {
        if (image->modal) drawOverSurface(kModalShade);
        UiPainter::Quad quad;
        quad.rect = element.rect;
        quad.fill = image->fillAmount;
        glm::vec4 color = image->color;
        if (image->sprite) {
            quad.texture = pictures_.get(image->sprite->file);
            // Without a picture for the sprite's file, a look chosen by the sprite's name stands
            // in, its colour multiplied into the image's own.
            if (!quad.texture) {
                const SpriteLook look = SpriteLook::named(image->sprite->name);
                color *= look.color;
                quad.cornerRadius = look.cornerRadius;
            }
        }
        if (image->modal) color.a = 1.0f;  // a pop-up's panel is opaque: nothing beneath shows through it
        // Applied after a modal panel is made opaque, so the panel can still fade: at a cross-fade
        // of 0.5 its alpha is 0.5, whatever its colour's alpha was.
        color.a *= image->crossFadeAlpha();
        if (element.button && !element.button->interactable) color = shaded(color, kDisabledShade);
        // The two shades multiply: a button both disabled and pressed shows at 0.5 x 0.72 = 0.36
        // of its brightness.
        if (element.button && element.button->lookPressed()) color = shaded(color, kPressedShade);
        quad.color = color;
        ui_.draw(quad);
    }
    if (const Text* text = element.text) drawLabel(text->text(), text->fontSize, text->color, element.rect);
}

// Renders the text at its size in surface pixels, then divides the picture's size by the scale to
// place it in reference units, centred in the rect. At a scale of 1.5, a font size of 24 is
// rendered at 36 pixels, and a picture 90 pixels wide covers 60 units.
void Renderer::drawLabel(const std::string& text, int fontSize, glm::vec4 color, glm::vec4 rect) {
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * fit_.scale));
    // The floor of 1 keeps a rect narrower than its padding from giving a negative wrap width.
    const int wrap = static_cast<int>(std::max(rect.z - 2.0f * kTextPadding, 1.0f) * fit_.scale);
    const GlTexture& texture = text_.texture(text, pixelSize, wrap);
    if (!texture) return;
    const glm::vec2 size = glm::vec2(texture.size()) / fit_.scale;
    const glm::vec2 centre = glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w) * 0.5f;
    UiPainter::Quad quad;
    // On whole pixels of the surface: the text's picture is drawn pixel for pixel, not blurred between two.
    quad.rect = {glm::round((centre - size * 0.5f) * fit_.scale) / fit_.scale, size};
    quad.color = color;
    quad.texture = &texture;
    ui_.draw(quad);
}

void Renderer::drawAds(const MediationLayer& ads) {
    if (const auto& banner = ads.banner()) {
        const glm::vec4 rect = AdOverlay::bannerRect(banner->position);
        ui_.draw({rect, {0.96f, 0.96f, 0.9f, 1.0f}, nullptr, 6.0f});
        drawLabel("Ad  ·  Finwhirl: race the fastest beasts of the reef!", 22, kInk, rect);
    }
    if (const auto& shown = ads.shownAd()) {
        const glm::vec2 screen = ScreenLayout::kReferenceSize;
        drawOverSurface(kAdBackground);
        const bool rewarded = shown->kind == AdRequestKind::Rewarded;
        const std::string from = shown->network ? std::string(adNetworkName(*shown->network)) : "house";
        drawLabel(rewarded ? "Rewarded video" : "Advertisement", 56, kWhite, {0, 420, screen.x, 120});
        drawLabel(fmt::format("A Finwhirl house ad ({})", from), 28, kWhite, {0, 350, screen.x, 60});
        // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only once no time is left.
        const int seconds = static_cast<int>(std::ceil(std::max(shown->remainingSeconds, 0.0f)));
        if (rewarded) {
            // The floor keeps the division below from being by zero when the video's length is set
            // to 0.
            const float total = std::max(ads.rewardedVideoSeconds, 1e-3f);
            const glm::vec4 bar{240.0f, 250.0f, 800.0f, 24.0f};
            ui_.draw({bar, {0.2f, 0.25f, 0.35f, 1.0f}, nullptr, 12.0f});
            // The bar fills as time runs out: with 5 of 20 seconds left, the fill is 0.75.
            ui_.draw({bar, kAdAccent, nullptr, 12.0f, 1.0f - shown->remainingSeconds / total});
            drawLabel(fmt::format("Watch to the end for your reward: {} s", seconds), 26, kWhite,
                      {0, 180, screen.x, 50});
        } else {
            drawLabel(fmt::format("Closes by itself in {} s", seconds), 26, kWhite, {0, 180, screen.x, 50});
        }
        ui_.draw({AdOverlay::kCloseButton, kAdAccent, nullptr, 20.0f});
        drawLabel(AdOverlay::closeLabel(shown->kind), AdOverlay::kCloseLabelSize, kInk,
                  AdOverlay::kCloseButton);
    }
    // Starts from the end of the log and climbs from the bottom of the screen, 26 units a line.
    // The limit of 300 allows twelve lines, the last at y = 294. Being drawn last here, they lie
    // over a full-screen ad.
    float y = 8.0f;
    for (auto line = ads.screenLog().rbegin(); line != ads.screenLog().rend() && y < 300.0f;
         ++line, y += 26.0f)
        drawLabel(*line, 18, {1.0f, 1.0f, 0.6f, 1.0f}, {0, y, ScreenLayout::kReferenceSize.x, 24});
}

// Each strip is as tall as its wrapped text; the newest is at the top.
void Renderer::drawNotices(const Notices& notices) {
    float top = kNoticeTop;
    const auto shown = notices.shown();
    for (auto notice = shown.rbegin(); notice != shown.rend(); ++notice) {
        const std::string& message = (*notice)->message;
        // Size and wrap must match what drawLabel works out for this strip, or the height measured
        // here would not be that of the text it draws.
        const int pixelSize = static_cast<int>(std::lround(kNoticeFontSize * fit_.scale));
        const int wrap = static_cast<int>((kNoticeWidth - 2.0f * kTextPadding) * fit_.scale);
        const float textHeight =
            static_cast<float>(text_.texture(message, pixelSize, wrap).size().y) / fit_.scale;
        // At least one font size tall, so a message whose picture is empty still gets a visible
        // strip.
        const float height = std::max(textHeight, static_cast<float>(kNoticeFontSize)) + 2.0f * kTextPadding;
        const glm::vec4 rect{kNoticeLeft, top - height, kNoticeWidth, height};
        const float opacity = notices.opacity(**notice);
        ui_.draw({rect, kNoticeBackground * glm::vec4(1.0f, 1.0f, 1.0f, opacity), nullptr, 10.0f});
        drawLabel(message, kNoticeFontSize, {1.0f, 1.0f, 1.0f, opacity}, rect);
        // The next strip hangs below this one: after a strip 60 tall at 656, it starts at 588.
        top -= height + kNoticeGap;
    }
}

Picture Renderer::readPixels(glm::ivec2 surface) const {
    Picture picture;
    picture.size = surface;
    const std::size_t row = static_cast<std::size_t>(surface.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(surface.y));
    // Rows are packed without padding, as the row arithmetic here expects. The setting stays on
    // the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, surface.x, surface.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgba.resize(bottomUp.size());
    // GL hands back the bottom row first, so row 0 of the picture is copied from row surface.y -
    // 1.
    for (int y = 0; y < surface.y; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(surface.y - 1 - y) * row], row,
                    &picture.rgba[static_cast<std::size_t>(y) * row]);
    return picture;
}

}  // namespace fw
