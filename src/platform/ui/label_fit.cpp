/*
 * Measures label text with SDL_ttf to tell whether it fits on one line. Fonts are kept per size
 * and widths per text and size until destruction, so a repeated check costs only a lookup.
 */
#include "platform/ui/label_fit.h"

#include <SDL_ttf.h>

namespace fw {

LabelFit::LabelFit(const std::filesystem::path& contentFolder)
    : fontFile_((contentFolder / kFontFile).string()), ttfStarted_(TTF_Init() == 0) {}

LabelFit::~LabelFit() {
    // Fonts must be closed before TTF_Quit() shuts the library down.
    for (auto& [size, opened] : fonts_) TTF_CloseFont(opened);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* LabelFit::font(int fontSize) {
    if (auto found = fonts_.find(fontSize); found != fonts_.end()) return found->second;
    TTF_Font* opened = ttfStarted_ && !fontMissing_ ? TTF_OpenFont(fontFile_.c_str(), fontSize) : nullptr;
    if (!opened) {
        // One failed open stops further attempts at any size; sizes already open keep working.
        fontMissing_ = true;
        return nullptr;
    }
    return fonts_.emplace(fontSize, opened).first->second;
}

int LabelFit::width(const std::string& text, int fontSize) {
    const auto key = std::make_pair(text, fontSize);
    if (auto found = widths_.find(key); found != widths_.end()) return found->second;
    int measured = 0;
    if (TTF_Font* face = font(fontSize); !face || TTF_SizeUTF8(face, text.c_str(), &measured, nullptr) != 0)
        measured = 0;
    return widths_.emplace(key, measured).first->second;
}

bool LabelFit::fitsOnOneLine(const std::string& text, int fontSize, float rectWidth) {
    if (text.empty() || fontSize <= 0) return true;
    // A rectangle 200 pixels wide leaves 176 for the text, and exactly 176 still fits.
    return static_cast<float>(width(text, fontSize)) <= rectWidth - 2.0f * kPadding;
}

}  // namespace fw
