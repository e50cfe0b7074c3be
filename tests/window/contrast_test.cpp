#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ads/allads.h"
#include "offscreen_game.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Every label the player can read stands out from what is drawn behind it by at least 4.5:1 (the
// usual bar for body text), measured on the drawn pictures of each screen: every canvas and pop-up of
// every bundled scene that holds a label, and the text the ads draw.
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
        // A step that cannot be taken (a volume at its end) is dimmed on purpose: inactive controls
        // are left out of the contrast rule.
        const fw::GameObject* holder = element.object->parent();
        const fw::Button* on = holder ? holder->getComponent<fw::Button>() : nullptr;
        if (on && !on->interactable) return;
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

// Shows objects as a player would meet them: each with everything above it, canvases switched on.
// A label the game fills in as it plays (a reason, a count, a line of talk) is measured with a stand-in.
void open(OffscreenGame& game, const std::string& path) {
    fw::GameObject* object = game.world().findPath(path);
    ASSERT_NE(object, nullptr) << path;
    for (fw::GameObject* node = object; node; node = node->parent()) {
        if (!node->activeSelf()) node->SetActive(true);
        if (fw::Canvas* canvas = node->getComponent<fw::Canvas>(); canvas && !canvas->enabled())
            canvas->setEnabled(true);
    }
    std::function<void(fw::GameObject&)> fill = [&](fw::GameObject& node) {
        if (fw::Text* label = node.getComponent<fw::Text>();
            label && label->text().empty() && !node.parent()->getComponent<fw::Button>())
            label->setText("Stand-in 123");
        for (fw::GameObject* child : node.children()) fill(*child);
    };
    fill(*object);
}

Screen menu(const std::string& name, std::vector<std::string> shown) {
    shown.insert(shown.begin(), "MainMenu");
    return {name, "MainMenu", shown, {"ConsentCanvas", "PrivacyCanvas", "MainMenu/TutorialCanvas"}, {}};
}

Screen popUp(const std::string& scene, const std::string& panel) {
    return {scene + " " + panel, scene, {"Popups/" + panel}, {"Popups/StartPanel"}, {}};
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = [] {
        const auto raceUnderWay = [](OffscreenGame& game) {
            game.closeStartPopUp();
            game.run(11.0);
        };
        std::vector<Screen> list = {
            {"consent", "MainMenu", {}, {}, {}},
            {"privacy", "MainMenu", {"PrivacyCanvas/PrivacyPanel"}, {"ConsentCanvas"}, {}},
            {"splash", "MainMenu", {"SplashCanvas"}, {"ConsentCanvas", "PrivacyCanvas"}, {}},
            {"loading bar",
             "MainMenu",
             {},
             {},
             [](OffscreenGame& game) {
                 ASSERT_TRUE(game.pressButton("ConsentCanvas/ConsentPopUp/Yes"));
                 ASSERT_TRUE(game.pressButton("PrivacyCanvas/PrivacyPanel/Accept"));
                 ASSERT_TRUE(game.runUntil([&] { return game.shown("LoadingCanvas"); }, 10.0))
                     << "after the logo";
             }},
            menu("main menu", {}),
            menu("story levels", {"MainMenu/MenuCanvas/StoryPanel"}),
            menu("reset question", {"MainMenu/MenuCanvas/ResetQuestion"}),
            menu("reset notice", {"MainMenu/MenuCanvas/ResetPanel"}),
            // The menu hides its exit question as it starts.
            {"exit question",
             "MainMenu",
             {"MainMenu/ExitScreen"},
             {"ConsentCanvas", "PrivacyCanvas"},
             [](OffscreenGame& game) {
                 open(game, "MainMenu");
                 game.run(OffscreenGame::kFrame);
             }},
            {"beast selection", "BeastSelection", {}, {}, {}},
            {"whale for sale",
             "BeastSelection",
             {},
             {},
             [](OffscreenGame& game) {
                 game.run(1.0);
                 ASSERT_TRUE(game.pressButton("MainCanvas/Next"));
             }},
            {"costumes", "BeastSelection", {"CustomizeCanvas"}, {}, {}},
            {"buy", "BeastSelection", {"BuyCanvas"}, {}, {}},
            {"not enough coins", "BeastSelection", {"NotEnoughCanvas"}, {}, {}},
            {"shop notice", "BeastSelection", {"PopupCanvas"}, {}, {}},
            {"level select", "CrazyLevelScene", {}, {}, {}},
            {"loading", "Loading", {}, {}, {}},
            {"ad tests", "TestAdsScene 1", {}, {}, {}},
            {"start pop-up",
             "MainScene",
             {},
             {},
             [](OffscreenGame& game) {
                 game.runUntil([&] { return game.shown("Popups/StartPanel/Go"); }, 10.0);
             }},
            {"countdown", "MainScene", {"HUD/RacePanel"}, {}, {}},
            {"race", "MainScene", {}, {}, raceUnderWay},
            {"race notices",
             "MainScene",
             {"HUD/TimePanel", "HUD/TooEarly", "HUD/SwimPanel/Boost/Notice"},
             {},
             raceUnderWay},
            {"interstitial", "MainScene", {}, {}, [](OffscreenGame& game) { game.closeStartPopUp(); }},
            {"rewarded video",
             "MainScene",
             {},
             {},
             [](OffscreenGame& game) { game.world().ads().ShowRewardedVideo([](bool) {}); }},
            {"story on foot",
             "StoryScene",
             {"HUD/TimePanel", "HUD/InfoButton", "HUD/PickButton", "HUD/TalkPanel", "HUD/NoticePanel"},
             {},
             {}},
            {"story talk", "StoryScene", {"HUD/TalkButton"}, {}, {}},
            {"story car", "StoryScene", {"HUD/CarPanel", "HUD/ExitButton"}, {}, {}},
            {"story bike", "StoryScene", {"HUD/BikePanel", "HUD/EnterButton"}, {}, {}},
        };
        list.push_back({"story start pop-up", "StoryScene", {"Popups/StartPanel"}, {}, {}});
        for (const char* scene : {"MainScene", "StoryScene"})
            for (const char* panel :
                 {"InfoPanel", "SuccessPanel", "FailedPanel", "SkipPanel", "PausePanel", "RateUsPanel"})
                list.push_back(popUp(scene, panel));
        const std::vector<std::string> pages = {"Welcome", "Tap", "Swipe", "Shop"};
        for (const std::string& page : pages) {
            Screen tutorial{"tutorial " + page,
                            "MainMenu",
                            {"MainMenu", "MainMenu/TutorialCanvas/Pages/" + page},
                            {"ConsentCanvas", "PrivacyCanvas"},
                            {}};
            for (const std::string& other : pages)
                if (other != page) tutorial.hidden.push_back("MainMenu/TutorialCanvas/Pages/" + other);
            list.push_back(tutorial);
        }
        return list;
    }();
    return all;
}

// The most common colour of a picture's rectangle, to a 32nd of each channel.
glm::vec3 commonest(const fw::Picture& picture, glm::ivec2 from, glm::ivec2 to) {
    std::map<int, int> counts;
    const auto key = [](glm::vec3 c) {
        const glm::ivec3 q = glm::ivec3(glm::round(c * 31.0f));
        return (q.r * 32 + q.g) * 32 + q.b;
    };
    int best = -1, bestCount = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x)
            if (const int k = key(glm::vec3(picture.at({x, y}))); ++counts[k] > bestCount)
                best = k, bestCount = counts[k];
    return glm::vec3(best / 1024, (best / 32) % 32, best % 32) / 31.0f;
}

// Text the renderer draws itself, with no label of the scene's: the ads' banner and full-screen ads. The
// ground is what most of the area shows; the ink, the median of the fifth of the differing pixels that
// differ most from it (the cores of the glyphs, not their smoothed edges).
std::optional<Reading> readDrawnText(OffscreenGame& game, const fw::Picture& picture, const std::string& name,
                                     glm::vec4 rect) {
    const glm::ivec2 from = glm::max(game.pixelAt({rect.x, rect.y + rect.w}), glm::ivec2(0));
    const glm::ivec2 to = glm::min(game.pixelAt({rect.x + rect.z, rect.y}), picture.size);
    const glm::vec3 ground = commonest(picture, from, to);
    std::vector<std::pair<float, float>> inks;  // how far from the ground, the contrast
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) {
            const glm::vec3 c(picture.at({x, y}));
            const glm::vec3 change = glm::abs(c - ground);
            if (const float far = std::max({change.r, change.g, change.b}); far > 0.15f)
                inks.push_back({far, contrast(c, ground)});
        }
    if (inks.size() < 15) return std::nullopt;
    std::sort(inks.begin(), inks.end(), std::greater<>());
    inks.resize(std::max<std::size_t>(inks.size() / 5, 1));
    std::nth_element(inks.begin(), inks.begin() + inks.size() / 2, inks.end(),
                     [](auto a, auto b) { return a.second < b.second; });
    return Reading{name, name, inks[inks.size() / 2].second};
}

std::vector<Reading> readAds(OffscreenGame& game) {
    std::vector<Reading> readings;
    const fw::MediationLayer& ads = game.world().ads();
    const fw::Picture picture = game.draw();
    const auto read = [&](const std::string& name, glm::vec4 rect) {
        if (auto reading = readDrawnText(game, picture, name, rect)) readings.push_back(*reading);
    };
    if (ads.shownAd()) {
        read("ad: close button", fw::AdOverlay::kCloseButton);
        read("ad: body", {0.0f, 0.0f, fw::AdOverlay::kCloseButton.x, fw::ScreenLayout::kReferenceSize.y});
    } else if (const auto& banner = ads.banner()) {
        read("ad: banner", fw::AdOverlay::bannerRect(banner->position));
    }
    return readings;
}

// Every canvas and every pop-up that holds a label, by the path of its object. A button without words
// (a picture is its label) holds none.
void collectHolders(fw::GameObject& object, const std::string& holder, std::set<std::string>& out) {
    const fw::Image* image = object.getComponent<fw::Image>();
    const std::string here =
        object.getComponent<fw::Canvas>() || (image && image->modal) ? object.path() : holder;
    const fw::Text* label = object.getComponent<fw::Text>();
    const bool wordless =
        label && label->text().empty() && object.parent() && object.parent()->getComponent<fw::Button>();
    if (label && !wordless && !here.empty()) out.insert(here);
    for (fw::GameObject* child : object.children()) collectHolders(*child, here, out);
}

TEST(Contrast, EveryLabelOnEveryScreenStandsOutFromWhatIsBehindIt) {
    std::vector<std::string> table;
    std::set<std::string> holders, read;  // "scene: path"
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        OffscreenGame game;
        game.world().createObject("Allads").addComponent<Allads>();
        // The first launch's tutorial would cover the menus; its pages are screens of their own.
        game.world().settings().setInt("Tutorial", 0);
        game.enter(screen.scene);
        game.run(2 * OffscreenGame::kFrame);
        std::set<std::string> here;
        for (fw::GameObject* root : game.world().roots()) collectHolders(*root, "", here);
        for (const std::string& holder : here) holders.insert(screen.scene + ": " + holder);
        if (screen.reach) screen.reach(game);
        for (const std::string& path : screen.hidden)
            if (fw::GameObject* object = game.world().findPath(path)) object->SetActive(false);
        for (const std::string& path : screen.shown) open(game, path);
        game.run(OffscreenGame::kFrame);
        std::vector<Reading> readings = readLabels(game);
        for (Reading& reading : readAds(game)) readings.push_back(reading);
        EXPECT_FALSE(readings.empty()) << "labels drawn";
        for (const Reading& reading : readings) {
            for (const std::string& holder : here)
                if (reading.path.starts_with(holder + "/")) read.insert(screen.scene + ": " + holder);
            table.push_back(fmt::format("{:<22} {:<45} {:5.1f}  \"{}\"", screen.name, reading.path,
                                        reading.ratio, reading.text.substr(0, 30)));
            EXPECT_GE(reading.ratio, kLeastContrast) << reading.path << " \"" << reading.text << "\"";
        }
    }
    for (const std::string& line : table) std::printf("%s\n", line.c_str());
    for (const std::string& holder : holders)
        EXPECT_TRUE(read.contains(holder)) << holder << ": no label of it measured";
    std::set<std::string> scenes;
    for (const Screen& screen : screens()) scenes.insert(screen.scene);
    for (const fw::BuildList::Entry& entry : bundledContent().buildList())
        EXPECT_TRUE(scenes.contains(entry.name)) << entry.name << ": no screen of it measured";
}

}  // namespace
}  // namespace window_test
