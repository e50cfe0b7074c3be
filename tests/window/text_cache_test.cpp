#include <gtest/gtest.h>

#include "offscreen_game.h"
#include "platform/render/text_cache.h"

// The labels' pictures: a line that fits is as wide as its text, so the screen blends no more than the
// text; longer text and text with line breaks wrap as they always did.
namespace window_test {
namespace {

TEST(TextCache, ALineThatFitsIsAsWideAsItsTextAndLongerTextWraps) {
    OffscreenGame game;  // the GL context and the font library
    fw::TextCache text(bundledContent().directory());
    const glm::ivec2 word = text.texture("Left", 32, 236).size();
    EXPECT_GT(word.x, 20);
    EXPECT_LT(word.x, 100) << "as wide as the word, not the wrap";

    const glm::ivec2 sentence =
        text.texture("Swim through the reef and reach the finish before the others do", 32, 236).size();
    EXPECT_LE(sentence.x, 236);
    EXPECT_GE(sentence.y, 3 * word.y) << "wrapped over lines";

    const glm::ivec2 broken = text.texture("Left\nRight", 32, 236).size();
    EXPECT_GE(broken.y, 2 * word.y) << "a line break still breaks";
}

}  // namespace
}  // namespace window_test
