#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_check.h"
#include "platform/world/world.h"

using namespace fw;

namespace {

// A HUD canvas under a pop-up canvas whose panel holds its own buttons.
struct Screen {
    World world;
    GameObject* hud = nullptr;
    GameObject* popups = nullptr;
    GameObject* panel = nullptr;
    Image* panelPicture = nullptr;

    Screen() {
        hud = &world.createObject("HUD");
        hud->addComponent<Canvas>();
        popups = &world.createObject("Popups");
        popups->addComponent<Canvas>().sortingOrder = 10;
        panel = &world.createObject("Pause", popups);
        panelPicture = &panel->addComponent<Image>();
        panelPicture->screenRect = {240, 110, 800, 500};
    }
    Button& button(GameObject* parent, const std::string& name, glm::vec4 rect) {
        GameObject& object = world.createObject(name, parent);
        object.addComponent<Image>();
        Button& made = object.addComponent<Button>();
        made.screenRect = rect;
        return made;
    }
    std::vector<std::string> faults() {
        world.step(1.0f / 60.0f);
        return LayoutCheck::faults(world);
    }
};

using Faults = std::vector<std::string>;

TEST(LayoutCheck, FindsOverlappingButtonsAndButtonsOutsideTheirPanel) {
    Screen screen;
    screen.button(screen.hud, "Info", {1160, 500, 100, 100});
    screen.button(screen.hud, "GetIn", {1000, 420, 220, 90});
    screen.button(screen.hud, "Pause", {1160, 600, 100, 80});  // touches Info's top edge only
    screen.button(screen.panel, "Resume", {520, 300, 240, 90});
    screen.button(screen.panel, "Home", {520, 60, 240, 90});
    screen.button(screen.hud, "OffScreen", {1250, 0, 60, 60});
    EXPECT_EQ(screen.faults(), (Faults{"HUD/Info overlaps HUD/GetIn", "HUD/OffScreen sticks out of its panel",
                                       "Popups/Pause/Home sticks out of its panel"}));
}

TEST(LayoutCheck, AShownModalPanelTakesWhatIsBeneathItOutOfTheCheck) {
    Screen screen;
    screen.button(screen.hud, "TapLeft", {40, 40, 260, 220});
    screen.button(screen.hud, "Boost", {560, 40, 160, 100});
    screen.button(screen.panel, "Resume", {520, 120, 240, 90});
    EXPECT_EQ(screen.faults(), (Faults{"HUD/Boost overlaps Popups/Pause/Resume"}));

    screen.panelPicture->modal = true;
    EXPECT_EQ(screen.faults(), Faults{});
    screen.panel->SetActive(false);
    EXPECT_EQ(screen.faults(), Faults{}) << "the HUD alone is sound";
    screen.button(screen.hud, "Notice", {600, 100, 40, 40});
    EXPECT_EQ(screen.faults(), (Faults{"HUD/Boost overlaps HUD/Notice"}));
}

}  // namespace
