#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace fw {

// How labels lay out in the content's font (DejaVu Sans) on the 1280×720 reference screen, as the
// renderer draws them: centred in their rectangle with clear space each side, broken onto further lines
// where they are wider than what is left. A label on a button must keep to one line: broken, it reads
// as two buttons.
class LabelFit {
public:
    static constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";  // in the content folder
    static constexpr float kPadding = 12.0f;                          // each side, reference pixels

    explicit LabelFit(const std::filesystem::path& contentFolder);
    ~LabelFit();
    LabelFit(const LabelFit&) = delete;
    LabelFit& operator=(const LabelFit&) = delete;

    // Whether the text is drawn on one line in a rectangle of this width. Without the font nothing can
    // be measured, and every text counts as fitting.
    bool fitsOnOneLine(const std::string& text, int fontSize, float rectWidth);
    bool fontMissing() const { return fontMissing_; }

private:
    // The width of the text set on one line, in reference pixels; 0 without the font.
    int width(const std::string& text, int fontSize);
    TTF_Font* font(int fontSize);

    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, int> widths_;
    bool ttfStarted_ = false;
    bool fontMissing_ = false;
};

}  // namespace fw
