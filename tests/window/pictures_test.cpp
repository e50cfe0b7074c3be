#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ads/allads.h"
#include "frontend/gameplay.h"
#include "levelflow/interaction_game_manager.h"
#include "offscreen_game.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_look.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/screen_layout.h"
#include "platform/ui/text.h"
#include "race/beast_flash.h"
#include "race/boost_manager.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/speed_lens.h"
#include "race/tail_beat.h"
#include "race/tap_player_controller.h"
#include "window_play.h"

// Off-screen pictures of key moments, checked for what must be in them where the layout puts it.
namespace window_test {
namespace {

float distance(glm::vec4 a, glm::vec4 b) {
    return glm::length(glm::vec3(a) - glm::vec3(b));
}

// Hue and saturation without the brightness, so lit and shaded sides of a surface compare alike.
glm::vec3 chroma(glm::vec4 color) {
    const float sum = color.r + color.g + color.b;
    return sum > 1e-3f ? glm::vec3(color) / sum : glm::vec3(1.0f / 3.0f);
}

TEST(Pictures, TheStartPopUpsPanelAndItsTextAreDrawnWhereTheLayoutSays) {
    OffscreenGame game;
    game.enter("MainScene");
    ASSERT_TRUE(game.runUntil([&] { return game.shown("Popups/StartPanel"); }, 10.0));
    const fw::Text* body = game.world().findPath("Popups/StartPanel/Body")->getComponent<fw::Text>();
    ASSERT_FALSE(body->text().empty()) << "the level's instructions";
    const glm::vec4 panel = game.layoutRect("Popups/StartPanel");
    const glm::vec4 text = game.layoutRect("Popups/StartPanel/Body");
    ASSERT_GT(panel.z, 0.0f);
    const fw::Picture picture = game.draw();

    const glm::vec4 panelColor = fw::SpriteLook::named("panel").color;
    // Inside the panel, below its text and beside its button; and just outside each side of it.
    const glm::vec2 inside{panel.x + 60.0f, panel.y + 40.0f};
    EXPECT_LT(distance(picture.at(game.pixelAt(inside)), panelColor), 0.1f);
    for (const glm::vec2 outside : {glm::vec2{panel.x - 20.0f, panel.y + 100.0f},
                                    glm::vec2{panel.x + panel.z + 20.0f, panel.y + 100.0f},
                                    glm::vec2{panel.x + 100.0f, panel.y + panel.w + 20.0f}})
        EXPECT_GT(distance(picture.at(game.pixelAt(outside)), panelColor), 0.3f)
            << outside.x << "," << outside.y;

    // The text's white glyphs lie in its rectangle, and none in the panel's band below it.
    const glm::ivec2 textTopLeft = game.pixelAt({text.x, text.y + text.w});
    const glm::ivec2 textBottomRight = game.pixelAt({text.x + text.z, text.y});
    EXPECT_GT(countPixels(picture, textTopLeft, textBottomRight, bright), 300);
    const glm::ivec2 bandTopLeft = game.pixelAt({panel.x + 20.0f, panel.y + 45.0f});
    const glm::ivec2 bandBottomRight = game.pixelAt({panel.x + 260.0f, panel.y + 20.0f});
    EXPECT_EQ(countPixels(picture, bandTopLeft, bandBottomRight, bright), 0);
}

struct Costume {
    int index;
    const char* material;
};

TEST(Pictures, TheBeastIsInTheMiddleOfTheRaceViewInTheColourOfItsCostume) {
    const std::vector<Costume> costumes = {{0, "shark_plain"}, {1, "shark_tiger"}, {2, "shark_gold"}};
    std::vector<glm::vec3> seen;
    for (const Costume& costume : costumes) {
        OffscreenGame game;
        // The beast choice is the game world's own, so it is set once the world exists.
        gameplay::playercount = 0;
        gameplay::typecount = costume.index;
        game.enter("MainScene");
        game.closeStartPopUp();
        game.run(11.0);  // the countdown is over and the beast swims
        const fw::Picture picture = game.draw();

        const fw::GameObject* beast = InteractionGameManager::instance->player.get();
        ASSERT_NE(beast, nullptr);
        const glm::vec4 clip =
            game.renderer().scene().viewProjection() * glm::vec4(beast->transform.position(), 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        EXPECT_LT(std::abs(ndc.x), 0.15f) << costume.material;
        EXPECT_LT(std::abs(ndc.y), 0.3f) << costume.material;

        const glm::vec3 wanted = chroma(game.world()
                                            .findPath(beast->path() + "/Body")
                                            ->getComponent<fw::MeshRenderer>()
                                            ->material->color);
        const glm::ivec2 centre{static_cast<int>((ndc.x + 1.0f) * 0.5f * picture.size.x),
                                static_cast<int>((1.0f - ndc.y) * 0.5f * picture.size.y)};
        const int matching =
            countPixels(picture, centre - glm::ivec2(60), centre + glm::ivec2(60),
                        [&](glm::vec4 c) { return glm::length(chroma(c) - wanted) < 0.03f; });
        EXPECT_GT(matching, 400) << costume.material;
        seen.push_back(wanted);
    }
    EXPECT_GT(glm::length(seen[0] - seen[1]), 0.1f);
    EXPECT_GT(glm::length(seen[1] - seen[2]), 0.05f);
}

// The window draws frame after frame with one renderer: what the UI pass leaves switched (depth writes
// off) must not keep the next frame's scene from clearing its depth and drawing again.
TEST(Pictures, TheNextFrameDrawsTheSameSceneAgain) {
    OffscreenGame game;
    game.enter("MainScene");
    game.closeStartPopUp();
    game.run(11.0);
    const fw::Picture first = game.draw();
    const fw::Picture second = game.draw();
    ASSERT_EQ(first.size, second.size);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.rgba.size(); ++i) differing += first.rgba[i] != second.rgba[i];
    EXPECT_EQ(differing, 0u);
}

TEST(Pictures, TheHudsStaminaFillIsProportionalToStamina) {
    OffscreenGame game;
    game.enter("MainScene");
    game.closeStartPopUp();
    game.run(11.0);
    PlayerStatus* status = InteractionGameManager::instance->player->getComponent<PlayerStatus>();
    const glm::vec4 bar = game.layoutRect("HUD/SwimPanel/Stamina/Bar");
    ASSERT_GT(bar.z, 0.0f) << "the stamina bar is on screen";
    for (const float stamina : {2.5f, 5.0f, 7.5f}) {
        status->stamina = stamina;
        game.run(OffscreenGame::kFrame);
        const fw::Picture picture = game.draw();
        const glm::ivec2 left = game.pixelAt({bar.x, bar.y + bar.w * 0.5f});
        const glm::ivec2 right = game.pixelAt({bar.x + bar.z, bar.y + bar.w * 0.5f});
        const int green = countPixels(picture, left, {right.x, left.y + 1},
                                      [](glm::vec4 c) { return c.g > c.r + 0.3f && c.g > c.b + 0.2f; });
        EXPECT_NEAR(static_cast<float>(green) / static_cast<float>(right.x - left.x),
                    stamina / PlayerStatus::kBarScale, 0.03f)
            << stamina;
    }
}

// The race up to the first swipe sign, with the arrow the look-ahead picked.
struct SwipeSign {
    OffscreenGame game;
    std::string arrow;  // the shown arrow's path

    explicit SwipeSign(int level) {  // its index, as the level select stores it
        game.world().settings().setInt("Level", level);
        game.enter("MainScene");
        game.closeStartPopUp();
        const auto shownArrow = [&] {
            for (const char* path : {"HUD/SwipeHint/UpHint", "HUD/SwipeHint/DownHint"})
                if (game.shown(path)) arrow = path;
            return !arrow.empty();
        };
        EXPECT_TRUE(game.runUntil(shownArrow, 40.0)) << "the first obstacle's sign";
    }
    bool up() const { return arrow.ends_with("UpHint"); }
    bool signShown() { return game.shown("HUD/SwipeHint"); }
};

// The most white pixels on one row of the picture's band of rows, between two columns.
int widestWhiteRow(const fw::Picture& picture, int top, int bottom, int left, int right) {
    int widest = 0;
    for (int y = top; y < bottom; ++y)
        widest = std::max(widest, countPixels(picture, {left, y}, {right, y + 1}, bright));
    return widest;
}

// The corners (top left, bottom right) of the picture's box round the object's model, as the camera of
// the frame last drawn sees it: in pixels from the top left.
std::array<glm::vec2, 2> drawnBox(OffscreenGame& game, const fw::GameObject& object) {
    const fw::Model* model = object.getComponent<fw::MeshRenderer>()->model;
    EXPECT_NE(model, nullptr) << object.path();
    if (!model) return {};
    const glm::vec2 size = game.window().drawableSize();
    std::array<glm::vec2, 2> box{size, glm::vec2(0.0f)};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? model->shape().boundsMax.x : model->shape().boundsMin.x,
                              corner & 2 ? model->shape().boundsMax.y : model->shape().boundsMin.y,
                              corner & 4 ? model->shape().boundsMax.z : model->shape().boundsMin.z};
        const glm::vec4 clip = game.renderer().scene().viewProjection() * object.transform.localToWorld() *
                               glm::vec4(local, 1.0f);
        const glm::vec2 pixel{(clip.x / clip.w + 1.0f) * 0.5f * size.x,
                              (1.0f - clip.y / clip.w) * 0.5f * size.y};
        box[0] = glm::min(box[0], pixel);
        box[1] = glm::max(box[1], pixel);
    }
    return box;
}

struct FirstObstacle {
    int level;
    bool up;
};

TEST(Pictures, TheSwipeArrowPointsTheWayOutAboveTheBeastAndNeverOverIt) {
    for (const FirstObstacle obstacle : {FirstObstacle{0, true}, FirstObstacle{3, false}}) {
        SCOPED_TRACE(obstacle.level);
        SwipeSign sign(obstacle.level);
        ASSERT_FALSE(sign.arrow.empty());
        EXPECT_EQ(sign.up(), obstacle.up);
        OffscreenGame& game = sign.game;
        EXPECT_FALSE(game.shown(sign.up() ? "HUD/SwipeHint/DownHint" : "HUD/SwipeHint/UpHint"))
            << "one arrow";
        game.run(OffscreenGame::kFrame);
        const glm::vec4 rect = game.layoutRect(sign.arrow);
        ASSERT_GT(rect.z, 0.0f);
        const glm::ivec2 topLeft = game.pixelAt({rect.x, rect.y + rect.w});
        const glm::ivec2 bottomRight = game.pixelAt({rect.x + rect.z, rect.y});
        const fw::Picture withSign = game.draw();
        // The head is the wide end: in the upper half for an arrow up, in the lower half for one down.
        const int middle = (topLeft.y + bottomRight.y) / 2;
        const int upper = widestWhiteRow(withSign, topLeft.y, middle, topLeft.x, bottomRight.x);
        const int lower = widestWhiteRow(withSign, middle, bottomRight.y, topLeft.x, bottomRight.x);
        EXPECT_GT(sign.up() ? upper : lower, 3 * (sign.up() ? lower : upper) / 2) << sign.arrow;

        // The beast's model box, seen through the camera, lies wholly below the arrow.
        const fw::GameObject* body =
            game.world().findPath(InteractionGameManager::instance->player->path() + "/Body");
        const float beastTop = drawnBox(game, *body)[0].y;
        EXPECT_GT(beastTop, static_cast<float>(withSign.size.y) * 0.3f) << "the beast is in view";
        EXPECT_GE(beastTop, static_cast<float>(bottomRight.y));
    }
}

// Without a swipe the beast cannot pass an obstacle; with one the sign goes, stays away past it, and the
// next obstacle has its own.
TEST(Pictures, TheSwipeSignGoesAtTheSwipeAndComesBackForTheNextObstacle) {
    SwipeSign sign(1);  // an obstacle to leap over, then one to dive under
    ASSERT_TRUE(sign.signShown());
    ASSERT_TRUE(sign.up());
    // A slow beast's climb or dive is over before it reaches the obstacle, so it swipes close to it.
    const fw::GameObject* beast = InteractionGameManager::instance->player.get();
    const glm::vec3 signedAt = beast->transform.position();
    ASSERT_TRUE(sign.game.runUntil(
        [&] { return glm::distance(beast->transform.position(), signedAt) > 18.0f; }, 20.0));
    EXPECT_TRUE(sign.signShown()) << "until the swipe";
    const glm::vec2 from{640.0f, 300.0f};
    const glm::vec2 to = from + glm::vec2(0.0f, sign.up() ? 200.0f : -200.0f);
    fw::Input& input = sign.game.world().input();
    input.addTouch({0, from, fw::TouchPhase::Began});
    sign.game.run(OffscreenGame::kFrame);
    input.addTouch({0, to, fw::TouchPhase::Ended});
    sign.game.run(2 * OffscreenGame::kFrame);
    EXPECT_FALSE(sign.signShown()) << "swiped";
    const glm::vec3 swipedAt = beast->transform.position();
    EXPECT_TRUE(sign.game.runUntil([&] { return sign.signShown(); }, 120.0)) << "the next obstacle's sign";
    EXPECT_GT(glm::distance(beast->transform.position(), swipedAt), 40.0f)
        << "not before the obstacle is passed";
    EXPECT_TRUE(sign.game.shown("HUD/SwipeHint/DownHint"));
}

float lightness(glm::vec4 color) {
    return glm::dot(glm::vec3(color), glm::vec3(1.0f / 3.0f));
}

// A beast that never swipes runs into the first obstacle again and again.
TEST(Pictures, EachHitFlashesTheBeastAndTheHudCountsTheHitsLeft) {
    OffscreenGame game;
    game.enter("MainScene");
    game.closeStartPopUp();
    const fw::GameObject* beast = InteractionGameManager::instance->player.get();
    const TapPlayerController* taps = beast->getComponent<TapPlayerController>();
    fw::MeshRenderer* body = game.world().findPath(beast->path() + "/Body")->getComponent<fw::MeshRenderer>();
    const auto hitsLeft = [&] {
        return game.world().findPath("HUD/SwimPanel/Hits/Count")->getComponent<fw::Text>()->text();
    };
    game.run(OffscreenGame::kFrame);
    EXPECT_EQ(hitsLeft(), "Hits left: 4");
    for (int hits = 1; hits <= 3; ++hits) {
        SCOPED_TRACE(hits);
        ASSERT_TRUE(game.runUntil([&] { return taps->count == hits; }, 60.0));
        game.run(BeastFlash::kSeconds / (2 * BeastFlash::kPulses));  // the first pulse's peak
        EXPECT_EQ(hitsLeft(), "Hits left: " + std::to_string(4 - hits));
        EXPECT_GT(glm::length(body->glow), 0.3f);
    }
    // The flash is drawn on the beast and nowhere else: the same frame without it is darker on the
    // beast's body, where splashes fly in front of it too, and the same everywhere off it.
    const fw::Picture flashed = game.draw();
    const std::array<glm::vec2, 2> drawn = drawnBox(game, body->gameObject());
    const glm::vec3 glow = body->glow;
    body->glow = glm::vec3(0.0f);
    const fw::Picture plain = game.draw();
    body->glow = glow;
    int lit = 0;
    int litOffTheBeast = 0;
    int darkened = 0;
    for (int y = 0; y < plain.size.y; ++y)
        for (int x = 0; x < plain.size.x; ++x) {
            const float gain = lightness(flashed.at({x, y})) - lightness(plain.at({x, y}));
            const bool onTheBeast = glm::all(glm::greaterThanEqual(glm::vec2(x, y), glm::floor(drawn[0]))) &&
                                    glm::all(glm::lessThanEqual(glm::vec2(x, y), glm::ceil(drawn[1])));
            if (gain > 0.1f) ++(onTheBeast ? lit : litOffTheBeast);
            if (gain < -0.01f) ++darkened;
        }
    EXPECT_GT(lit, 1000);
    EXPECT_EQ(litOffTheBeast, 0);
    EXPECT_EQ(darkened, 0);
    game.run(BeastFlash::kSeconds);
    EXPECT_EQ(body->glow, glm::vec3(0.0f)) << "over";
}

// Strokes beat the beast's body; speed widens the view, and a boost widens it further.
TEST(Pictures, StrokesShowOnTheBeastAndSpeedAndBoostWidenTheView) {
    OffscreenGame game;
    game.enter("MainScene");
    game.closeStartPopUp();
    const fw::GameObject* beast = InteractionGameManager::instance->player.get();
    ASSERT_TRUE(game.runUntil([&] { return beast->getComponent<TapPlayerController>()->enabled(); }, 15.0));
    const fw::GameObject* body = game.world().findPath(beast->path() + "/Body");
    const fw::Camera* lens = game.world().findPath("PlayerCamera")->getComponent<fw::Camera>();
    const PlayerWayPointManager* movement = beast->getComponent<PlayerWayPointManager>();
    game.run(1.0);
    const float restView = lens->fieldOfView;
    const auto swing = [&] { return glm::degrees(glm::angle(body->transform.localRotation)); };
    EXPECT_LT(swing(), 0.5f) << "still between strokes";

    float widestSwing = 0.0f;
    for (int stroke = 0; stroke < 30; ++stroke) {
        ASSERT_TRUE(game.pressButton(stroke % 2 == 0 ? "HUD/TapLeft" : "HUD/TapRight"));
        game.run(TailBeat::kSeconds / 4);
        widestSwing = std::max(widestSwing, swing());
    }
    EXPECT_GT(widestSwing, 5.0f) << "each stroke beats the body";
    game.run(1.0);
    EXPECT_GT(movement->speed, SpeedLens::kSlowSpeed + 3.0f);
    EXPECT_GT(lens->fieldOfView, restView + 5.0f) << movement->speed;
    EXPECT_LT(swing(), 0.5f) << "the beat is over";

    const fw::MeshRenderer* skin = body->getComponent<fw::MeshRenderer>();
    // The boost's light is golden; a hit's (the beast meets obstacles now and then) is red.
    const auto golden = [&] { return skin->glow.r > 0.05f && skin->glow.g > 0.7f * skin->glow.r; };
    EXPECT_FALSE(golden());
    BoostManager* boost = game.world().findObjectOfType<BoostManager>();
    boost->StartStaminaBoost();
    game.run(1.5);
    EXPECT_GT(lens->fieldOfView, 76.0f) << "boosting";
    EXPECT_TRUE(golden()) << "the beast shimmers";
    ASSERT_TRUE(game.runUntil([&] { return !boost->stamina; }, 30.0));
    game.run(OffscreenGame::kFrame);
    EXPECT_FALSE(golden()) << "after the boost";
}

TEST(Pictures, TheShopNamesTheBeastOnShow) {
    OffscreenGame game;
    game.enter("BeastSelection");
    game.run(1.0);
    const auto title = [&] {
        game.run(1.0);  // the camera's move to the beast
        return game.world().findPath("MainCanvas/BeastName/Label")->getComponent<fw::Text>()->text();
    };
    EXPECT_EQ(title(), "Shark");
    for (const char* name : {"Whale", "Dolphin", "Crocodile"}) {
        ASSERT_TRUE(game.pressButton("MainCanvas/Next")) << name;
        EXPECT_EQ(title(), name);
    }
    ASSERT_TRUE(game.pressButton("MainCanvas/Back"));
    EXPECT_EQ(title(), "Dolphin");
}

// The costume buttons were squares of one colour marked 1, 2 and 3.
TEST(Pictures, TheShopsCostumeButtonsShowTheCostumesWithALockOnEachNotOwned) {
    OffscreenGame game;
    game.enter("BeastSelection");
    game.run(1.0);
    ASSERT_TRUE(game.pressButton("MainCanvas/Select"));
    game.run(0.5);
    const fw::Picture picture = game.draw();
    const auto area = [&](const std::string& button) {
        const glm::vec4 rect = game.layoutRect("CustomizeCanvas/" + button);
        return std::make_pair(game.pixelAt({rect.x, rect.y + rect.w}),
                              game.pixelAt({rect.x + rect.z, rect.y}));
    };
    const auto count = [&](const std::string& button, const std::function<bool(glm::vec4)>& match) {
        const auto [from, to] = area(button);
        return countPixels(picture, from, to, match);
    };
    const int size = [&] {
        const auto [from, to] = area("Costume1");
        return (to.x - from.x) * (to.y - from.y);
    }();
    const auto lockGold = [](glm::vec4 c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.88f && c.b < 0.4f; };
    const auto tigerOrange = [](glm::vec4 c) {
        return c.r > 0.5f && c.g > 0.2f && c.g < 0.6f * c.r && c.b < 0.2f;
    };
    const auto sharkGrey = [](glm::vec4 c) {
        return c.b > c.r + 0.04f && c.b < 0.75f && std::abs(c.r - c.g) < 0.12f && c.r > 0.15f;
    };
    // Each shows its beast: the plain shark grey-blue, the tiger orange, on a light card.
    EXPECT_GT(count("Costume1", sharkGrey), size / 20);
    EXPECT_EQ(count("Costume1", tigerOrange), 0);
    EXPECT_GT(count("Costume2", tigerOrange), size / 20);
    EXPECT_EQ(count("Costume1", lockGold), 0) << "the free costume has no lock";
    EXPECT_GT(count("Costume2", lockGold), 100);
    EXPECT_GT(count("Costume3", lockGold), 100);
}

TEST(Pictures, TheBannerShowsDuringALevelAndTheInterstitialCoversItWithItsCloseButton) {
    OffscreenGame game;
    game.world().createObject("Allads").addComponent<Allads>();
    game.enter("MainScene");
    ASSERT_TRUE(game.runUntil([&] { return game.world().ads().bannerShown(); }, 5.0));
    const glm::vec4 banner = fw::AdOverlay::bannerRect(fw::BannerPosition::Top);
    const glm::vec2 bannerEdge{banner.x + 12.0f, banner.y + banner.w * 0.5f};
    const glm::vec4 paper{0.96f, 0.96f, 0.9f, 1.0f};
    EXPECT_LT(distance(game.draw().at(game.pixelAt(bannerEdge)), paper), 0.05f);

    game.closeStartPopUp();  // asks for an AdMob interstitial
    ASSERT_TRUE(game.world().ads().shownAd());
    game.run(OffscreenGame::kFrame);
    const fw::Picture covered = game.draw();
    const glm::vec4 close = fw::AdOverlay::kCloseButton;
    EXPECT_GT(distance(covered.at(game.pixelAt(bannerEdge)), paper), 0.5f) << "the ad covers the banner";
    EXPECT_LT(distance(covered.at(game.pixelAt({close.x + 8.0f, close.y + close.w * 0.5f})),
                       {0.98f, 0.58f, 0.14f, 1.0f}),
              0.05f);

    game.world().ads().closeShownAd();
    game.world().ads().HideBanner();
    EXPECT_GT(distance(game.draw().at(game.pixelAt(bannerEdge)), paper), 0.3f) << "hidden with its request";
}

// On a window of another shape the scene fills the bands beside or above the fitted screen, so a
// pop-up's shade and a full-screen ad cover them too: the sky in the top band of a 4:3 window looks as
// the sky just inside the screen does.
TEST(Pictures, APopUpsShadeAndAFullScreenAdCoverTheWholeWindow) {
    OffscreenGame game({1024, 768});
    game.world().createObject("Allads").addComponent<Allads>();
    game.enter("MainScene");
    ASSERT_TRUE(game.runUntil([&] { return game.shown("Popups/StartPanel/Go"); }, 10.0));
    const glm::ivec2 band{40, 20};
    const glm::ivec2 inside = game.pixelAt({50.0f, 700.0f});
    ASSERT_LT(band.y, game.pixelAt({50.0f, 720.0f}).y) << "above the fitted screen";
    const fw::Picture shaded = game.draw();
    EXPECT_LT(distance(shaded.at(band), shaded.at(inside)), 0.04f)
        << "shaded alike: " << shaded.at(band).b << " against " << shaded.at(inside).b;

    game.run(1.5);
    ASSERT_TRUE(game.pressButton("Popups/StartPanel/Go"));  // asks for an interstitial
    ASSERT_TRUE(game.world().ads().shownAd());
    const fw::Picture covered = game.draw();
    EXPECT_LT(distance(covered.at(band), covered.at(inside)), 0.04f) << "the ad's backdrop";
}

// The game is laid out for landscape. In a window held upright (a phone's browser) it asks in large
// words to be turned sideways and stands still; sideways it plays.
TEST(Pictures, AnUprightWindowAsksToBeTurnedSidewaysAndTheGameWaits) {
    for (const glm::ivec2 size : {glm::ivec2(390, 844), glm::ivec2(844, 390)}) {
        const bool upright = size.y > size.x;
        SCOPED_TRACE(upright ? "upright" : "sideways");
        WindowPlay play(OffscreenGame::settingsFor(size), bundledContent().directory());
        GameSession session(bundledContent(), fw::SettingsStore::inMemory(), 60.0f);
        ASSERT_FALSE(session.enter("MainScene"));
        const float started = session.world().time().time();
        for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(play.frame(session));
        EXPECT_EQ(session.world().time().time() > started, !upright) << "game time goes on sideways only";
        EXPECT_GT(session.runTime(), 0.0) << "the run's time goes on either way, so a timed run ends";

        play.renderer().draw(session.world(), size);
        const fw::Picture picture = play.renderer().readPixels(size);
        int top = size.y, bottom = -1, glyphs = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (bright(picture.at({x, y}))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++glyphs;
                }
        if (upright) {
            EXPECT_GT(glyphs, 1000) << "the request's white words";
            EXPECT_GE(bottom - top, 40) << "two lines of letters over 20 pixels tall";
            EXPECT_GT(top, size.y / 3) << "in the middle";
            EXPECT_LT(bottom, size.y * 2 / 3);
        }
    }
}

// The top banner stays on from a level into the level select and the menus behind it: everything laid
// out in a rectangle of its own keeps clear of its strip (screen-wide backdrops and their centred
// labels lie under it by design).
TEST(Pictures, TheTopBannersStripHidesNothingOfTheMenusOrTheLevelSelect) {
    struct Case {
        const char* scene;
        std::vector<std::string> shown;  // objects the player opens there
    };
    const std::vector<Case> cases = {
        {"MainMenu", {"MainMenu", "MainMenu/MenuCanvas/StoryPanel"}},
        {"BeastSelection", {}},
        {"CrazyLevelScene", {}},
    };
    const glm::vec4 banner = fw::AdOverlay::bannerRect(fw::BannerPosition::Top);
    const auto underBanner = [&](glm::vec4 r) {
        return r.x < banner.x + banner.z && r.x + r.z > banner.x && r.y < banner.y + banner.w &&
               r.y + r.w > banner.y;
    };
    const auto screenWide = [](glm::vec4 r) {
        return r.z >= fw::ScreenLayout::kReferenceSize.x && r.w >= fw::ScreenLayout::kReferenceSize.y;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        OffscreenGame game;
        game.enter(c.scene);
        for (const std::string& path : c.shown) {
            fw::GameObject* object = game.world().findPath(path);
            ASSERT_NE(object, nullptr) << path;
            object->SetActive(true);
        }
        game.run(OffscreenGame::kFrame);
        fw::ScreenLayout::forEachElement(game.world(), [&](const fw::ScreenElement& element) {
            if (screenWide(element.rect)) return;
            EXPECT_FALSE(underBanner(element.rect)) << element.object->path() << " lies under the banner";
        });
    }
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

// A canvas of one white image and one button over a black screen, in a world of its own.
struct WidgetScreen {
    fw::World world;
    fw::Window window{{.offscreen = true, .vsync = false}};
    fw::Renderer renderer{"."};
    fw::Image* image = nullptr;
    fw::Button* button = nullptr;

    WidgetScreen() {
        fw::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<fw::Canvas>();
        canvas.addComponent<fw::Image>().color = {0, 0, 0, 1};
        image = &world.createObject("Image", &canvas).addComponent<fw::Image>();
        image->screenRect = {100, 100, 200, 100};
        fw::GameObject& pressable = world.createObject("Button", &canvas);
        pressable.addComponent<fw::Image>().screenRect = {600, 100, 200, 100};
        button = &pressable.addComponent<fw::Button>();
        button->screenRect = {600, 100, 200, 100};
        world.step(OffscreenGame::kFrame);
    }
    glm::vec4 at(glm::vec2 reference) {
        renderer.draw(world, window.drawableSize());
        return renderer.readPixels(window.drawableSize())
            .at({static_cast<int>(reference.x), 720 - static_cast<int>(reference.y)});
    }
};

TEST(Pictures, ImagesCrossFadeAndFillAndAHeldButtonLooksPressed) {
    WidgetScreen screen;
    EXPECT_NEAR(screen.at({200, 150}).r, 1.0f, 0.02f);
    screen.image->CrossFadeAlpha(0.0f, 2.0f, true);
    screen.world.time().setTimeScale(0.0f);  // the fade runs on real time
    screen.world.run(1.0f, 60.0f);
    EXPECT_NEAR(screen.at({200, 150}).r, 0.5f, 0.05f) << "half faded over black";
    screen.image->fillAmount = 0.25f;
    EXPECT_NEAR(screen.at({140, 150}).r, 0.5f, 0.05f);
    EXPECT_NEAR(screen.at({200, 150}).r, 0.0f, 0.02f) << "past a quarter of the width";

    const float released = screen.at({700, 150}).r;
    screen.world.input().moveMouse({700, 150});
    screen.world.input().pressMouse(0);
    screen.world.step(OffscreenGame::kFrame);
    EXPECT_LT(screen.at({700, 150}).r, released - 0.15f) << "held: drawn darker";
    screen.world.input().releaseMouse(0);
    screen.world.step(OffscreenGame::kFrame);
    EXPECT_NEAR(screen.at({700, 150}).r, released, 0.02f);
}

// The story levels' stick is drawn on the square that takes the finger, and veils nothing else of the
// view: a pixel in the middle of the screen is the same with the stick drawn and without it.
TEST(Pictures, TheStoryStickIsDrawnWhereItTakesTheFingerAndNowhereElse) {
    OffscreenGame game;
    game.enter("StoryScene");
    game.run(1.0);
    fw::GameObject* stick = game.world().findPath("HUD/Joystick");
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->activeInHierarchy());
    EXPECT_EQ(game.layoutRect("HUD/Joystick"), stick->getComponent<fw::Joystick>()->screenRect);

    const glm::ivec2 centre = game.window().drawableSize() / 2;
    const glm::vec4 withStick = game.draw().at(centre);
    stick->SetActive(false);
    const glm::vec4 without = game.draw().at(centre);
    EXPECT_LT(glm::length(withStick - without), 0.02f);
}

}  // namespace
}  // namespace window_test
