#pragma once

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/gl_texture.h"
#include "platform/render/picture.h"
#include "platform/render/scene_painter.h"
#include "platform/render/text_cache.h"
#include "platform/render/texture_files.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/screen_fit.h"

namespace fw {

class MediationLayer;
class Notices;
class World;
struct ScreenElement;

// Draws one frame of a world into the current GL context: the 3D scene over the whole surface, then
// every canvas (images with their sprite, colour, fill and cross-fade; labels; buttons looking pressed
// while held and dimmed while not interactable) on the reference screen fitted into the surface, then
// the house ads (banner, interstitial, rewarded video), and over everything the engine's notices
// (a save that failed) as strips at the top of the screen. On a surface taller than wide, a request to
// turn it sideways covers all of that.
class Renderer {
public:
    // Picture files (sprites, textures) are read from below the content folder.
    explicit Renderer(const std::filesystem::path& contentFolder);

    void draw(World& world, glm::ivec2 surface);
    // The game is laid out for landscape: on a surface held upright, its screen would be a strip too
    // small to read, so the frame asks to be turned sideways instead.
    static bool upright(glm::ivec2 surface) { return surface.y > surface.x; }
    // The frame just drawn, before it is presented.
    Picture readPixels(glm::ivec2 surface) const;
    const ScenePainter& scene() const { return scene_; }
    // What the last frame asked of GL: the scene's draws and the screen's.
    DrawCounts counts() const {
        DrawCounts frame = scene_.counts();
        return frame += ui_.counts();
    }
    bool fontMissing() const { return text_.fontMissing(); }

private:
    // The fitted reference screen, or the whole surface for what covers the bands beside or above it.
    void aimAtScreen();
    void drawOverSurface(glm::vec4 color);
    void drawElement(const ScreenElement& element);
    void drawLabel(const std::string& text, int fontSize, glm::vec4 color, glm::vec4 rect);
    void drawAds(const MediationLayer& ads);
    void drawNotices(const Notices& notices);
    void drawTurnSideways();
    TextureFiles pictures_;
    ScenePainter scene_;
    UiPainter ui_;
    TextCache text_;
    ScreenFit fit_;
};

}  // namespace fw
