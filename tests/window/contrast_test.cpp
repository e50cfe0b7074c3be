#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "offscreen_game.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Every label the player can read stands out from what is drawn behind it by at least 4.5:1 (the
// usual bar for body text), measured on the drawn pictures of each screen.
namespace window_test {
namespace {

constexpr float kLeastContrast = 4.5f;

float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float luminance(glm::vec3 c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(glm::vec3 a, glm::vec3 b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Screen {
    std::string name;
    std::string scene;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::function<void(OffscreenGame&)> reach;  // extra play to get there
};

struct Reading {
    std::string path;
    std::string text;
    float ratio;  // the median over the label's drawn glyph pixels
};

// The labels drawn on the screen as it stands, each with its contrast against the picture drawn
// without it (so a label under another canvas shows none of its own glyphs). A shown pop-up dims
// what lies beneath it and puts it out of reach, so only the labels from the topmost pop-up on count.
std::vector<Reading> readLabels(OffscreenGame& game) {
    std::vector<fw::Text*> labels;
    fw::ScreenLayout::forEachElement(game.world(), [&](const fw::ScreenElement& element) {
        if (element.image && element.image->modal) labels.clear();
        if (element.text && !element.text->text().empty())
            labels.push_back(element.object->getComponent<fw::Text>());
    });
    const fw::Picture withText = game.draw();
    std::vector<Reading> readings;
    for (fw::Text* label : labels) {
        const float alpha = label->color.a;
        label->color.a = 0.0f;
        const fw::Picture bare = game.draw();
        label->color.a = alpha;
        const glm::vec4 rect = game.layoutRect(label->gameObject().path());
        const glm::ivec2 from = glm::max(game.pixelAt({rect.x, rect.y + rect.w}), glm::ivec2(0));
        const glm::ivec2 to = glm::min(game.pixelAt({rect.x + rect.z, rect.y}), withText.size);
        std::vector<float> ratios;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x) {
                const glm::vec3 behind(bare.at({x, y}));
                const glm::vec3 change = glm::abs(glm::vec3(withText.at({x, y})) - behind);
                if (std::max({change.r, change.g, change.b}) > 0.15f)
                    ratios.push_back(contrast(glm::vec3(label->color), behind));
            }
        if (ratios.size() < 15) continue;  // covered by something drawn later
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        readings.push_back({label->gameObject().path(), label->text(), ratios[ratios.size() / 2]});
    }
    return readings;
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = [] {
        std::vector<Screen> list = {
            {"consent", "MainMenu", {}, {}, {}},
            {"privacy", "MainMenu", {"PrivacyCanvas", "PrivacyCanvas/PrivacyPanel"}, {"ConsentCanvas"}, {}},
            {"splash", "MainMenu", {"SplashCanvas"}, {"ConsentCanvas", "PrivacyCanvas"}, {}},
            {"main menu", "MainMenu", {"MainMenu"}, {"ConsentCanvas", "PrivacyCanvas"}, {}},
            {"story panel", "MainMenu", {"MainMenu", "MainMenu/MenuCanvas/StoryPanel"}, {"ConsentCanvas", "PrivacyCanvas"}, {}},
            {"beast selection", "BeastSelection", {}, {}, {}},
            {"costumes", "BeastSelection", {"CustomizeCanvas"}, {}, {}},
            {"buy", "BeastSelection", {"BuyCanvas"}, {}, {}},
            {"not enough coins", "BeastSelection", {"NotEnoughCanvas"}, {}, {}},
            {"level select", "CrazyLevelScene", {}, {}, {}},
            {"start pop-up", "MainScene", {}, {},
             [](OffscreenGame& game) { game.runUntil([&] { return game.shown("Popups/StartPanel/Go"); }, 10.0); }},
            {"race", "MainScene", {}, {},
             [](OffscreenGame& game) {
                 game.closeStartPopUp();
                 game.run(11.0);
             }},
        };
        const std::vector<std::string> pages = {"Welcome", "Tap", "Swipe", "Shop"};
        for (const std::string& page : pages) {
            Screen tutorial{"tutorial " + page, "MainMenu",
                            {"MainMenu", "MainMenu/TutorialCanvas", "MainMenu/TutorialCanvas/Pages",
                             "MainMenu/TutorialCanvas/Pages/" + page},
                            {"ConsentCanvas", "PrivacyCanvas"}, {}};
            for (const std::string& other : pages)
                if (other != page) tutorial.hidden.push_back("MainMenu/TutorialCanvas/Pages/" + other);
            list.push_back(tutorial);
        }
        return list;
    }();
    return all;
}

TEST(Contrast, EveryLabelOnEveryScreenStandsOutFromWhatIsBehindIt) {
    std::vector<std::string> table;
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        OffscreenGame game;
        game.enter(screen.scene);
        game.run(2 * OffscreenGame::kFrame);
        if (screen.reach) screen.reach(game);
        for (const std::string& path : screen.hidden)
            if (fw::GameObject* object = game.world().findPath(path)) object->SetActive(false);
        for (const std::string& path : screen.shown) {
            fw::GameObject* object = game.world().findPath(path);
            ASSERT_NE(object, nullptr) << path;
            object->SetActive(true);
        }
        game.run(OffscreenGame::kFrame);
        const std::vector<Reading> readings = readLabels(game);
        EXPECT_FALSE(readings.empty()) << "labels drawn";
        for (const Reading& reading : readings) {
            table.push_back(fmt::format("{:<18} {:<45} {:5.1f}  \"{}\"", screen.name, reading.path, reading.ratio,
                                        reading.text.substr(0, 30)));
            EXPECT_GE(reading.ratio, kLeastContrast) << reading.path << " \"" << reading.text << "\"";
        }
    }
    for (const std::string& line : table) std::printf("%s\n", line.c_str());
}

}  // namespace
}  // namespace window_test
