#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "driving_pilot.h"
#include "joystick_pilot.h"
#include "platform/core/ref.h"
#include "pointer_gestures.h"
#include "story_guide.h"

namespace fw {
class Button;
class Canvas;
class Image;
class World;
}  // namespace fw

class CLManager;
class PlayerMovement;
class gameplay;

// Plays the game the way a player would, through the buttons on screen: accepts the privacy policy and
// consent, pages through the tutorial, plays from the main menu, picks a beast (the whale once owned or
// affordable, else the shark, costume 0), picks the highest unlocked level, closes the start pop-up,
// taps the race buttons right, left, right... at a steady rhythm, swipes when a swipe hint shows, and
// takes Next after a win (Restart after a loss). In a story level it walks the character with the
// joystick to the nearest task spot it has not reached yet and presses the pick/drop and talk buttons
// that show; in a driving stage it walks to the vehicle, gets in, drives with the arrow keys to each
// stop and on to the destination, getting out where a stop wants it; back at the menu's story levels
// after a win, it closes them to play a race. It only presses what is visible, pressable and within a
// finger's reach (no pop-up over it), reacts after a short human delay, and waits out full-screen ads.
class AutoplayBot {
public:
    struct Settings {
        double tapInterval = 0.12;     // seconds between two race taps
        double reactionSeconds = 1.5;  // a button is pressed once it has been on screen this long
        bool swipes = true;            // swipe when a swipe hint shows
        // Minds stamina: no taps while the beast swims at draining speed or its stamina is below half.
        bool paced = false;
    };
    using Narrate = std::function<void(const std::string& action)>;

    AutoplayBot(fw::World& world, Settings settings, Narrate narrate);

    // runTime: seconds of run (real, unscaled) before the coming frame.
    void beforeFrame(double runTime);
    // A race was won and the level select is on screen again.
    bool finished() const;
    // What the bot is looking for and cannot find, for reports when it gets stuck.
    std::string waitingFor() const;

private:
    enum class Effect { StaysInScene, LeavesScene, WinsLevel };
    // A button the bot would press now: one bound to this component operation (with this argument).
    // The bot weighs its wishes every frame and says one only when it presses, so a wish keeps what it
    // would say as a pattern and the word that fills its "{}" (a level, a beast), put together then.
    struct Wish {
        Wish(std::string_view type, std::string_view op, std::string_view said = {},
             Effect outcome = Effect::StaysInScene, std::optional<int> firstArgument = std::nullopt,
             std::string word = {})
            : component(type),
              operation(op),
              narration(said),
              detail(std::move(word)),
              effect(outcome),
              argument(firstArgument) {}
        std::string said() const;

        std::string_view component;
        std::string_view operation;
        std::string_view narration;
        std::string detail;
        Effect effect;
        std::optional<int> argument;
    };

    // What the bot looks for in a scene, gathered once per scene load (and again when components come
    // or go), so a frame's look round costs what the buttons a wish is about cost, not what all the
    // scene's objects or buttons do.
    struct SceneLook {
        struct Control {
            fw::Ref<fw::Button> button;
            std::vector<fw::Ref<fw::Canvas>> canvases;  // on the button's object and its ancestors
        };
        // The controls whose buttons are bound to one component operation, in scene order.
        struct Bound {
            std::string component;
            std::string operation;
            std::vector<const Control*> controls;
        };
        int loads = -1;
        std::size_t components = 0;
        std::vector<Control> controls;
        std::vector<Bound> bound;  // for the operations the bot has asked about since the look was made
        std::vector<fw::Ref<fw::Image>> swipeHints;  // the activators' hints, each once
        fw::Ref<gameplay> shop;
        fw::Ref<CLManager> levelSelect;
        // The level's player the look last saw and its walking component, if it has one.
        fw::Ref<fw::GameObject> player;
        fw::Ref<PlayerMovement> walker;
    };
    const SceneLook& look() const;
    const std::vector<const SceneLook::Control*>& controlsBoundTo(std::string_view component,
                                                                  std::string_view operation) const;
    const gameplay* shownShop() const;
    bool levelSelectShown() const;

    const std::vector<Wish>& wishes() const;
    void addLevelWishes(std::vector<Wish>& out) const;
    void addShopWishes(const gameplay& shop, std::vector<Wish>& out) const;
    void addLevelSelectWishes(std::vector<Wish>& out) const;
    int wantedBeast(const gameplay& shop) const;

    bool awaitingLoad(double runTime);
    void lookAgain();
    fw::Button* findButton(const Wish& wish) const;
    bool reachable(const fw::Button& button) const;
    void pressNow(fw::Button& button);
    void considerPress(double runTime);
    void press(fw::Button& button, const Wish& wish, double runTime);

    const PlayerMovement* levelWalker() const;
    bool racing() const;
    void race(double runTime);
    void swipeOnHint();
    bool sparingStamina() const;
    std::optional<bool> hintedDirectionUp() const;
    bool swipeHintShown() const;
    glm::vec2 freeScreenPoint() const;

    void stroll();
    bool storyButtonShown() const;

    fw::World& world_;
    Settings settings_;
    Narrate narrate_;
    PointerGestures gestures_;

    fw::Ref<fw::Button> candidate_;  // the button about to be pressed
    double candidateSince_ = 0.0;
    double nextPressAt_ = 0.0;
    int loadsAwaited_ = -1;  // scene loads completed before a press that leaves the scene
    double loadWaitUntil_ = 0.0;

    bool rightTapNext_ = true;
    double nextTapAt_ = 0.0;
    bool raceAnnounced_ = false;
    bool hintWasShown_ = false;
    std::optional<bool> lastSwipeUp_;

    JoystickPilot pilot_;
    StoryGuide guide_;
    DrivingPilot driving_{world_, pilot_};
    fw::Ref<fw::GameObject> walkingTo_;

    mutable SceneLook look_;
    // Whether a finger on its middle presses each button looked at since the last frame or press.
    mutable std::vector<std::pair<const fw::Button*, bool>> reachable_;
    mutable std::vector<Wish> wishes_;  // the last ones weighed (their buffers kept for the next frame)
    int racesWon_ = 0;
    bool waiting_ = false;  // none of the last wishes weighed had a button to press
};
