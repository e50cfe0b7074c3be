/*
 * Lays out buttons, pictures and texts on two canvases and compares the faults the layout check
 * reports with an exact list, order included. Screen supplies the shared scene, and its faults and
 * faultsWithLabels run one frame before checking. The second also measures text with the content's
 * font, which finds labels and words that break. The last test puts the real full-screen ads
 * through the same check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label_fit.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

using namespace fw;

namespace {

// The fallback is a relative path, so without the environment variable the tests that measure text
// depend on the working directory.
std::string contentFolder() {
    const char* folder = std::getenv("FINWHIRL_CONTENT");
    return folder ? folder : "content";
}

// A HUD canvas under a pop-up canvas whose panel holds its own buttons.
struct Screen {
    World world;
    GameObject* hud = nullptr;
    GameObject* popups = nullptr;
    GameObject* panel = nullptr;
    // Kept so that a test can make the panel modal or not through its picture.
    Image* panelPicture = nullptr;

    Screen() {
        hud = &world.createObject("HUD");
        hud->addComponent<Canvas>();
        popups = &world.createObject("Popups");
        popups->addComponent<Canvas>().sortingOrder = 10;
        panel = &world.createObject("Pause", popups);
        panelPicture = &panel->addComponent<Image>();
        // Rects are x, y, width, height with y growing upwards, so the panel covers 240 to 1040
        // across and 110 to 610 up.
        panelPicture->screenRect = {240, 110, 800, 500};
    }
    // The rect goes on the Button; the Image beside it gets none of its own.
    Button& button(GameObject* parent, const std::string& name, glm::vec4 rect) {
        GameObject& object = world.createObject(name, parent);
        object.addComponent<Image>();
        Button& made = object.addComponent<Button>();
        made.screenRect = rect;
        return made;
    }
    // A button as the bundled prefab makes it: its label on a child of its own.
    void labelled(GameObject* parent, const std::string& name, glm::vec4 rect, const std::string& text,
                  int fontSize) {
        // The label is given no rect, so the button's width is what a test varies to make it fit
        // or break.
        Button& made = button(parent, name, rect);
        Text& label = world.createObject("Label", &made.gameObject()).addComponent<Text>();
        label.setText(text);
        label.fontSize = fontSize;
    }
    std::vector<std::string> faults() {
        world.step(1.0f / 60.0f);
        return LayoutCheck::faults(world);
    }
    std::vector<std::string> faultsWithLabels() {
        world.step(1.0f / 60.0f);
        LabelFit labels(contentFolder());
        std::vector<std::string> found = LayoutCheck::faults(world, labels);
        // Guards against an empty fault list that is empty only because no font could be loaded to
        // measure with.
        EXPECT_FALSE(labels.fontMissing()) << "the content's font is measured";
        return found;
    }
};

using Faults = std::vector<std::string>;

TEST(LayoutCheck, FindsOverlappingButtonsAndButtonsOutsideTheirPanel) {
    Screen screen;
    screen.button(screen.hud, "Info", {1160, 500, 100, 100});
    // Shares a strip with Info, from 1160 to 1220 across and 500 to 510 up. The pair is reported
    // once, with the button created first named first.
    screen.button(screen.hud, "GetIn", {1000, 420, 220, 90});
    screen.button(screen.hud, "Pause", {1160, 600, 100, 80});  // touches Info's top edge only
    screen.button(screen.panel, "Resume", {520, 300, 240, 90});
    // Starts at 60, below the panel's lower edge at 110.
    screen.button(screen.panel, "Home", {520, 60, 240, 90});
    screen.button(screen.hud, "OffScreen", {1250, 0, 60, 60});
    EXPECT_EQ(screen.faults(), (Faults{"HUD/Info overlaps HUD/GetIn", "HUD/OffScreen sticks out of its panel",
                                       "Popups/Pause/Home sticks out of its panel"}));
}

// The tutorial's pictures of the swim buttons lay half under its Next button.
TEST(LayoutCheck, FindsAButtonOverAPictureOfItsPanel) {
    Screen screen;
    // Covers 520 to 760 across and 190 to 280 up, inside the panel's own picture, which is not
    // reported as overlapped.
    screen.button(screen.panel, "Next", {520, 190, 240, 90});
    const auto picture = [&](GameObject* parent, const std::string& name, glm::vec4 rect) {
        screen.world.createObject(name, parent).addComponent<Image>().screenRect = rect;
    };
    // Reaches under Next from 520 to 600 across and 230 to 280 up.
    picture(screen.panel, "LeftPicture", {400, 230, 200, 180});
    // Begins at 300, clear of Next's top at 280. It does overlap LeftPicture, but two pictures
    // over each other are no fault.
    picture(screen.panel, "Above", {400, 300, 200, 150});
    picture(screen.hud, "Marker", {540, 200, 40, 40});  // right on a canvas: moves about by design
    EXPECT_EQ(screen.faults(), (Faults{"Popups/Pause/Next overlaps the picture Popups/Pause/LeftPicture"}));
}

TEST(LayoutCheck, AShownModalPanelTakesWhatIsBeneathItOutOfTheCheck) {
    Screen screen;
    screen.button(screen.hud, "TapLeft", {40, 40, 260, 220});
    screen.button(screen.hud, "Boost", {560, 40, 160, 100});
    // Overlaps Boost from 120 to 140 up. Until the panel is modal, buttons on different canvases
    // are checked against each other.
    screen.button(screen.panel, "Resume", {520, 120, 240, 90});
    EXPECT_EQ(screen.faults(), (Faults{"HUD/Boost overlaps Popups/Pause/Resume"}));

    screen.panelPicture->modal = true;
    EXPECT_EQ(screen.faults(), Faults{});
    // The picture stays modal but is no longer shown, so the HUD is checked again; the overlap
    // with Notice below proves it.
    screen.panel->SetActive(false);
    EXPECT_EQ(screen.faults(), Faults{}) << "the HUD alone is sound";
    screen.button(screen.hud, "Notice", {600, 100, 40, 40});
    EXPECT_EQ(screen.faults(), (Faults{"HUD/Boost overlaps HUD/Notice"}));
}

}  // namespace

namespace {

// The ad's close button was 130 wide: "Close X" at its size broke after "Close".
TEST(LayoutCheck, FindsAButtonsLabelThatBreaksOntoASecondLine) {
    Screen screen;
    screen.labelled(screen.hud, "Close", {1130, 610, 130, 90}, "Close X", 30);
    // Same text and size as Close but 40 wider, and not reported.
    screen.labelled(screen.hud, "Wide", {700, 610, 170, 90}, "Close X", 30);
    screen.labelled(screen.panel, "Yes", {380, 220, 240, 90}, "Yes", 28);
    Text& body = screen.world.createObject("Body", screen.panel).addComponent<Text>();
    body.setText("A long notice on a panel wraps as it needs to, being no button's label");
    body.screenRect = {280, 340, 720, 200};
    // The tutorial's prize read "+1,00" over "0".
    Text& prize = screen.world.createObject("Prize", screen.panel).addComponent<Text>();
    // This text belongs to no button, so it may wrap between words; only a break inside a word
    // such as "+1,000" is a fault.
    prize.setText("You win +1,000");
    prize.fontSize = 48;
    prize.screenRect = {430, 280, 200, 110};
    EXPECT_EQ(screen.faultsWithLabels(),
              (Faults{"HUD/Close/Label's label \"Close X\" breaks onto a second line",
                      "Popups/Pause/Prize's word \"+1,000\" breaks across lines"}));
    // z is the rect's width. At 250 the word holds together, and only the Close label is left.
    prize.screenRect.z = 250.0f;
    EXPECT_EQ(screen.faultsWithLabels(),
              (Faults{"HUD/Close/Label's label \"Close X\" breaks onto a second line"}));

    // Close still has its narrow button, but it lies on the HUD beneath the modal panel and so
    // drops out of the check.
    screen.panelPicture->modal = true;
    EXPECT_EQ(screen.faultsWithLabels(), Faults{}) << "under a shown pop-up nothing is in reach";
}

TEST(LayoutCheck, TheFullScreenAdsCloseLabelsKeepToOneLine) {
    Screen screen;
    MediationLayer& ads = screen.world.ads();
    ads.Initialize();
    ads.ShowInterstitial(AdNetwork::AdMob);
    // Without an ad on screen the empty fault list below would prove nothing, so the test stops
    // here if none is shown.
    ASSERT_TRUE(ads.shownAd());
    EXPECT_EQ(screen.faultsWithLabels(), Faults{});
    // The first ad is closed before the second is asked for, so the next check sees the rewarded
    // video's label and not the interstitial's.
    ads.closeShownAd();
    ads.ShowRewardedVideo([](bool) {});
    ASSERT_TRUE(ads.shownAd());
    EXPECT_EQ(screen.faultsWithLabels(), Faults{});

    LabelFit labels(contentFolder());
    // The counter-check: the same label at the same size must fail at 130, which shows that the
    // measuring can tell a width that is too narrow.
    EXPECT_FALSE(labels.fitsOnOneLine(AdOverlay::closeLabel(AdRequestKind::Interstitial),
                                      AdOverlay::kCloseLabelSize, 130.0f))
        << "the width it had";
}

}  // namespace
