#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "levelflow/interaction_game_manager.h"
#include "offscreen_game.h"
#include "race/player_way_point_manager.h"
#include "race/swipe_manager.h"

// Real SDL events pushed into the window's queue drive the game as a player's mouse would.
namespace window_test {
namespace {

void pushMouse(Uint32 type, glm::ivec2 at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = at.x;
        event.motion.y = at.y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushFinger(Uint32 type, glm::vec2 fraction) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 7;
    event.tfinger.x = fraction.x;
    event.tfinger.y = fraction.y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

struct Press {
    const char* device;
    void (*down)();
    void (*up)();
};

TEST(WindowEvents, AClickOrATouchOnAScaledWindowPressesTheTopmostButtonUnderIt) {
    // Half the reference size: the consent pop-up's Yes at (500, 200) of the reference screen lies at
    // window point (250, 260), over the privacy policy's Accept.
    const std::vector<Press> presses = {
        {"mouse",
         [] {
             pushMouse(SDL_MOUSEBUTTONDOWN, {250, 260});
         },
         [] {
             pushMouse(SDL_MOUSEBUTTONUP, {250, 260});
         }},
        {"finger",
         [] {
             pushFinger(SDL_FINGERDOWN, {250.0f / 640, 260.0f / 360});
         },
         [] {
             pushFinger(SDL_FINGERUP, {250.0f / 640, 260.0f / 360});
         }},
    };
    for (const Press& press : presses) {
        OffscreenGame game({640, 360});
        game.enter("");
        game.run(0.5);
        ASSERT_TRUE(game.shown("ConsentCanvas/ConsentPopUp"));
        press.down();
        game.frameWithEvents();
        EXPECT_TRUE(game.shown("ConsentCanvas/ConsentPopUp"))
            << press.device << ": nothing fires on the way down";
        press.up();
        game.frameWithEvents();
        game.frameWithEvents();
        EXPECT_FALSE(game.shown("ConsentCanvas/ConsentPopUp")) << press.device;
        EXPECT_TRUE(game.shown("PrivacyCanvas/PrivacyPanel")) << press.device << ": the pop-up below stays";
    }
}

TEST(WindowEvents, ASwipeDownOfMouseEventsMakesTheBeastDive) {
    OffscreenGame game;
    game.enter("MainScene");
    game.closeStartPopUp();
    game.run(11.0);
    // The swipe activators switch the detector on before an obstacle; here it is switched on at once.
    SwipeManager* swipes = game.world().findObjectOfType<SwipeManager>(true);
    swipes->setEnabled(true);
    swipes->allowSwipe = true;
    const fw::GameObject* target =
        InteractionGameManager::instance->player->getComponent<PlayerWayPointManager>()->currentTarget.get();
    ASSERT_NE(target, nullptr);
    const float heightBefore = target->transform.position().y;

    // Window y grows downwards: from high on the screen to low is a swipe down.
    pushMouse(SDL_MOUSEBUTTONDOWN, {640, 200});
    game.frameWithEvents();
    pushMouse(SDL_MOUSEMOTION, {640, 350});
    game.frameWithEvents();
    pushMouse(SDL_MOUSEMOTION, {640, 500});
    pushMouse(SDL_MOUSEBUTTONUP, {640, 500});
    game.frameWithEvents();
    game.frameWithEvents();
    EXPECT_TRUE(game.world().log().contains("down swipe"));
    EXPECT_LT(target->transform.position().y, heightBefore);
}

TEST(WindowEvents, ClosingTheWindowAsksToQuitAndF11TogglesFullscreen) {
    OffscreenGame game;
    fw::WindowEvents events(game.window());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    events.handle(key, game.world().input());
    EXPECT_TRUE(game.window().fullscreen());
    key.key.keysym.sym = SDLK_ESCAPE;
    events.handle(key, game.world().input());
    game.run(OffscreenGame::kFrame);
    EXPECT_TRUE(game.world().input().getKeyDown(fw::KeyCode::Escape));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.handle(quit, game.world().input());
    EXPECT_TRUE(events.quitRequested());
}

// What the program printed (both streams) and its exit status, run through the shell.
struct Ran {
    std::string output;
    int status = 0;
};

Ran runProgram(const std::string& command) {
    Ran ran;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {"cannot start: " + command, -1};
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe)) ran.output += chunk;
    ran.status = ::pclose(pipe);
    return ran;
}

// The real window, on a virtual X display, for a few seconds of the bot playing.
TEST(RealWindow, OpensUnderXvfbAndPlaysForAFewSecondsWithoutErrors) {
    // The other tests of this program chose the off-screen driver; the real window must not inherit it.
    // In the sanitizer build the program's own leak check is off here (the in-process tests keep
    // theirs): the X11 GL drivers it unloads at exit leave allocations the checker cannot place.
    const std::string command = std::string(
                                    "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                                    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ") +
                                "xvfb-run -a -s '-screen 0 1280x720x24' " + FINWHIRL_EXECUTABLE +
                                " play --autoplay --seconds 3 --data-dir \"$(mktemp -d)\"";
    const auto [output, status] = runProgram(command);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Window open (OpenGL"), std::string::npos) << output;
    EXPECT_NE(output.find("): time was up."), std::string::npos) << output;
    EXPECT_EQ(output.find("rror"), std::string::npos) << output;
}

// Said in one line: no driver's complaint on the way (Wayland's about XDG_RUNTIME_DIR, as on a server).
TEST(RealWindow, WithoutADisplayPlaySaysSoInOneLineInsteadOfPlayingUnseen) {
    const auto [output, status] =
        runProgram(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "
                               "SDL_AUDIODRIVER=dummy ") +
                   FINWHIRL_EXECUTABLE + " play --mute --quiet --seconds 1 --data-dir \"$(mktemp -d)\"");
    EXPECT_NE(status, 0);
    EXPECT_EQ(output.rfind("finwhirl play: cannot open a window: no display", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

}  // namespace
}  // namespace window_test
