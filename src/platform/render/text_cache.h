#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/gl_texture.h"

typedef struct _TTF_Font TTF_Font;

namespace fw {

// Labels drawn by SDL_ttf in the content's font (DejaVu Sans), white on clear, kept as textures while
// they are in use. A label that has not been drawn for a while is dropped, so changing read-outs do not
// pile up.
class TextCache {
public:
    static constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";  // in the content folder

    explicit TextCache(const std::filesystem::path& contentFolder) : fontFile_((contentFolder / kFontFile).string()) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a text at a pixel size, wrapped at a width in pixels; empty when the font is
    // missing or the text is empty.
    const GlTexture& texture(const std::string& text, int pixelSize, int wrapWidth);
    // Once a frame: forgets the labels not drawn for a number of frames.
    void endFrame();
    bool fontMissing() const { return fontMissing_; }

private:
    TTF_Font* font(int pixelSize);

    struct Entry {
        GlTexture texture;
        long lastUsed = 0;
    };
    std::string fontFile_;
    std::map<std::tuple<std::string, int, int>, Entry> entries_;
    std::map<int, TTF_Font*> fonts_;
    GlTexture none_;
    long frame_ = 0;
    bool fontMissing_ = false;
};

}  // namespace fw
