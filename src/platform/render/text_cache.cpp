/*
 * Renders text to textures through SDL_ttf and keeps them by text, pixel size and wrap width, so
 * an unchanged label is drawn once. Each lookup stamps its entry with the current frame, and
 * ending a frame drops entries unused for too long. Ask again each frame: a returned reference
 * dies with its entry.
 */
#include "platform/render/text_cache.h"

#include <SDL_ttf.h>

namespace fw {

namespace {

constexpr long kKeptFrames = 120;

}  // namespace

TextCache::~TextCache() {
    entries_.clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::font(int pixelSize) {
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second;
    // One failed open stops further tries at every size; sizes already open are still served.
    TTF_Font* opened = fontMissing_ ? nullptr : TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!opened) {
        fontMissing_ = true;
        return nullptr;
    }
    TTF_SetFontWrappedAlign(opened, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixelSize, opened);
    return opened;
}

const GlTexture& TextCache::texture(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) return none_;
    const auto key = std::make_tuple(text, pixelSize, wrapWidth);
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        TTF_Font* face = font(pixelSize);
        if (!face) return none_;
        // A line that fits is drawn as wide as it is: a wrapped picture is as wide as the wrap, and a
        // software rasteriser blends every pixel of it.
        int width = 0;
        const bool oneLine = text.find('\n') == std::string::npos &&
                             TTF_SizeUTF8(face, text.c_str(), &width, nullptr) == 0 && width <= wrapWidth;
        const SDL_Color white{255, 255, 255, 255};
        // SDL_ttf takes a wrap of 0 as no limit, and a negative one would turn huge as Uint32,
        // hence at least 1.
        SDL_Surface* drawn =
            oneLine ? TTF_RenderUTF8_Blended(face, text.c_str(), white)
                    : TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), white,
                                                     static_cast<Uint32>(std::max(wrapWidth, 1)));
        // A failed render is stored too, so it isn't retried on every lookup.
        Entry entry;
        if (drawn) {
            entry.texture = GlTexture(*drawn);
            SDL_FreeSurface(drawn);
        }
        found = entries_.emplace(key, std::move(entry)).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture;
}

void TextCache::endFrame() {
    ++frame_;
    // An entry last used in frame 10 stays through frame 130 and goes at 131.
    std::erase_if(entries_,
                  [this](const auto& entry) { return frame_ - entry.second.lastUsed > kKeptFrames; });
}

}  // namespace fw
