#include "autoplay_bot.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "frontend/gameplay.h"
#include "levelflow/cl_manager.h"
#include "levelflow/interaction_game_manager.h"
#include "platform/ads/mediation_layer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_layout.h"
#include "platform/world/world.h"
#include "race/player_status.h"
#include "race/player_way_point_manager.h"
#include "race/swipe_activator.h"
#include "race/tap_player_controller.h"
#include "tasks/player_movement.h"

namespace {

constexpr double kSlack = 1e-6;
constexpr double kPauseAfterPress = 0.4;  // seconds before the next press
constexpr double kLoadPatience = 15.0;    // seconds to wait for a scene a press asked for
constexpr float kSwipeLength = 250.0f;    // pixels
constexpr int kWhale = 1;
constexpr std::array<const char*, 4> kBeastNames = {"shark", "whale", "dolphin", "crocodile"};

// A disabled canvas draws nothing below it, so its buttons are out of a player's reach.
bool canvasesEnabled(const std::vector<fw::Ref<fw::Canvas>>& canvases) {
    for (const fw::Ref<fw::Canvas>& canvas : canvases)
        if (canvas && !canvas->enabled()) return false;
    return true;
}

std::vector<fw::Ref<fw::Canvas>> canvasesAbove(const fw::GameObject& object) {
    std::vector<fw::Ref<fw::Canvas>> canvases;
    for (const fw::GameObject* node = &object; node; node = node->parent()) {
        for (fw::Canvas* canvas : node->getComponents<fw::Canvas>()) canvases.emplace_back(canvas);
    }
    return canvases;
}

// Whether a press of the button calls the component operation (with this first argument).
bool boundTo(const fw::Button& button, std::string_view component, std::string_view operation,
             std::optional<int> argument) {
    for (const fw::OperationBinding& binding : button.onClick) {
        if (binding.component != component || binding.operation != operation) continue;
        if (!argument || (binding.arguments.size() == 1 && binding.arguments[0] == *argument)) return true;
    }
    return false;
}

template <class T>
bool activeInScene(const fw::Ref<T>& component) {
    return component && component->gameObject().activeInHierarchy();
}

bool shown(const fw::Ref<fw::GameObject>& object) {
    return object && object->activeInHierarchy();
}

bool enabled(const fw::Ref<fw::Canvas>& canvas) {
    return canvas && canvas->enabled();
}

// The beast of the race or the character of the story level on, if any.
fw::GameObject* levelPlayer() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    return manager ? manager->player.get() : nullptr;
}

std::string beastName(int beast) {
    return beast >= 0 && beast < static_cast<int>(kBeastNames.size()) ? kBeastNames[beast]
                                                                      : "beast " + std::to_string(beast);
}

}  // namespace

AutoplayBot::AutoplayBot(fw::World& world, Settings settings, Narrate narrate)
    : world_(world),
      settings_(settings),
      narrate_(std::move(narrate)),
      gestures_(world.input()),
      pilot_(world),
      guide_(world) {}

std::string AutoplayBot::Wish::said() const {
    return fmt::format(fmt::runtime(narration), detail);
}

void AutoplayBot::beforeFrame(double runTime) {
    const auto current = world_.makeCurrent();
    lookAgain();  // the frame since the last look has moved things on
    gestures_.beforeFrame();
    // A full-screen ad covers everything until it closes by itself.
    if (world_.ads().shownAd()) return;
    if (awaitingLoad(runTime)) return;
    const bool inRace = racing();
    if (inRace) {
        race(runTime);
    } else {
        raceAnnounced_ = false;
    }
    stroll();
    considerPress(runTime);
    // Racing is not waiting for a button, whatever the presses found.
    if (inRace) waiting_ = false;
}

std::string AutoplayBot::waitingFor() const {
    if (!waiting_) return {};
    std::string waiting = "a button on screen bound to one of:";
    for (const Wish& wish : wishes_)
        waiting += fmt::format(" {}.{}", wish.component, wish.operation);
    return waiting;
}

bool AutoplayBot::finished() const {
    const auto current = world_.makeCurrent();
    return racesWon_ > 0 && !InteractionGameManager::instance && levelSelectShown();
}

const AutoplayBot::SceneLook& AutoplayBot::look() const {
    const int loads = world_.scenes().loadsCompleted();
    if (look_.loads == loads && look_.components == world_.componentCount()) return look_;
    look_ = SceneLook{};
    look_.loads = loads;
    look_.components = world_.componentCount();
    for (fw::Button* button : world_.findObjectsOfType<fw::Button>(true))
        look_.controls.push_back({button, canvasesAbove(button->gameObject())});
    for (SwipeActivator* activator : world_.findObjectsOfType<SwipeActivator>(true)) {
        fw::Image* hint = activator->swipe.get();
        if (hint && std::find(look_.swipeHints.begin(), look_.swipeHints.end(), hint) == look_.swipeHints.end())
            look_.swipeHints.emplace_back(hint);
    }
    look_.shop = world_.findObjectOfType<gameplay>(true);
    look_.levelSelect = world_.findObjectOfType<CLManager>(true);
    return look_;
}

const gameplay* AutoplayBot::shownShop() const {
    const fw::Ref<gameplay>& shop = look().shop;
    return activeInScene(shop) ? shop.get() : nullptr;
}

bool AutoplayBot::levelSelectShown() const {
    return activeInScene(look().levelSelect);
}

bool AutoplayBot::awaitingLoad(double runTime) {
    if (loadsAwaited_ < 0) return false;
    if (world_.scenes().loadsCompleted() > loadsAwaited_ || runTime >= loadWaitUntil_) {
        loadsAwaited_ = -1;
        return false;
    }
    return true;
}

const std::vector<AutoplayBot::Wish>& AutoplayBot::wishes() const {
    std::vector<Wish>& out = wishes_;
    out.clear();
    out.emplace_back("PrivacyPolicy", "AcceptPolicy", "accepts the privacy policy");
    out.emplace_back("UserConsentSeting", "SetYesConsent", "gives advertising consent");
    out.emplace_back("Tutorials", "tutorialOk", "turns the tutorial page");
    out.emplace_back("PlayerController", "PickUpItem", "presses pick/drop");
    out.emplace_back("PlayerTalk", "Talk", "asks for the next lines");
    const DrivingPilot::Door door = driving_.door();
    if (door == DrivingPilot::Door::GetIn) out.push_back({"VehicleManager", "EnterVehicle", "gets in the vehicle"});
    if (door == DrivingPilot::Door::GetOut)
        out.push_back({"VehicleManager", "LeaveVehicle", "gets out at the stop"});
    if (InteractionGameManager::instance) addLevelWishes(out);
    if (const gameplay* shop = shownShop()) addShopWishes(*shop, out);
    if (levelSelectShown()) addLevelSelectWishes(out);
    // A won story level leads back to the menu's story levels, a pop-up over the Play button.
    if (racesWon_ > 0) out.push_back({"StoryLevelSelect", "HideStoryLevels", "closes the story levels"});
    out.push_back({"mainmenu", "PlayLevel", "plays from the main menu", Effect::LeavesScene});
    return out;
}

void AutoplayBot::addLevelWishes(std::vector<Wish>& out) const {
    const InteractionGameManager& manager = *InteractionGameManager::instance;
    const std::string level = std::to_string(manager.currentLevel);
    if (shown(manager.successPanel))
        out.push_back({"InteractionGameManager", "Next", "takes Next after winning level {}", Effect::WinsLevel,
                       std::nullopt, level});
    if (shown(manager.skipPanel))
        out.push_back({"InteractionGameManager", "skipno", "declines the skip offer"});
    if (shown(manager.failedPanel))
        out.push_back({"InteractionGameManager", "Restart", "restarts the lost level {}", Effect::LeavesScene,
                       std::nullopt, level});
    if (shown(manager.startPanel))
        out.push_back({"InteractionGameManager", "startok", "closes the start pop-up of level {}",
                       Effect::StaysInScene, std::nullopt, level});
    if (shown(manager.rateusPanel))
        out.push_back({"InteractionGameManager", "later", "answers the rate-us pop-up: later"});
    if (shown(manager.pausePanel))
        out.push_back({"InteractionGameManager", "Resume", "resumes from the pause menu"});
}

// The whale once it is owned or the coins reach the shop's price for it.
int AutoplayBot::wantedBeast(const gameplay& shop) const {
    const fw::SettingsStore& settings = world_.settings();
    const bool whaleWithin =
        settings.getInt("Player2") == 1 || settings.getInt("TotalScore") >= shop.whalePrices.beast;
    return whaleWithin ? kWhale : 0;
}

void AutoplayBot::addShopWishes(const gameplay& shop, std::vector<Wish>& out) const {
    if (enabled(shop.buycar)) out.push_back({"gameplay", "BuyYesButton", "confirms the purchase"});
    if (enabled(shop.notEnoughscr)) out.push_back({"gameplay", "OK", "closes the not-enough-coins screen"});
    if (enabled(shop.popup)) out.push_back({"gameplay", "popupok", "closes the notice"});
    const int shown = gameplay::playercount;
    if (!shop.playerselect) {
        if (gameplay::typecount != 0) out.push_back({"gameplay", "costume1", "picks costume 0"});
        out.push_back({"gameplay", "playerCostume", "plays with the {}, costume 0", Effect::LeavesScene,
                       std::nullopt, beastName(shown)});
        return;
    }
    const int wanted = std::min(wantedBeast(shop), static_cast<int>(shop.Players.size()) - 1);
    if (shown < wanted) {
        out.push_back({"gameplay", "nextplayer", "pages on to the {}", Effect::StaysInScene, std::nullopt,
                       beastName(shown + 1)});
    } else if (shown > wanted) {
        out.push_back({"gameplay", "backplayer", "pages back to the {}", Effect::StaysInScene, std::nullopt,
                       beastName(shown - 1)});
    } else if (wanted == 0 || world_.settings().getInt("Player" + std::to_string(wanted + 1)) == 1) {
        out.push_back({"gameplay", "playerCostume", "selects the {}", Effect::StaysInScene, std::nullopt,
                       beastName(wanted)});
    } else {
        out.push_back({"gameplay", "BuyButton", "buys the {}", Effect::StaysInScene, std::nullopt,
                       beastName(wanted)});
    }
}

void AutoplayBot::addLevelSelectWishes(std::vector<Wish>& out) const {
    // The highest unlocked level first; a level without a button on screen is passed over.
    for (int level = world_.settings().getInt("SavedQuest"); level >= 0; --level)
        out.push_back({"CLManager", "setLevel", "picks level {}", Effect::LeavesScene, level,
                       std::to_string(level + 1)});
}

// What a frame (or a press) may have changed is looked at again when next asked for.
void AutoplayBot::lookAgain() {
    reachable_.clear();
}

// A button's bindings are set when it is made, so the look finds the buttons bound to an operation
// once, the first time a wish is about it.
const std::vector<const AutoplayBot::SceneLook::Control*>& AutoplayBot::controlsBoundTo(
    std::string_view component, std::string_view operation) const {
    const SceneLook& seen = look();
    for (const SceneLook::Bound& bound : seen.bound)
        if (bound.operation == operation && bound.component == component) return bound.controls;
    SceneLook::Bound& bound =
        look_.bound.emplace_back(SceneLook::Bound{std::string(component), std::string(operation), {}});
    for (const SceneLook::Control& control : seen.controls) {
        const fw::Button* button = control.button.get();
        if (button && boundTo(*button, component, operation, std::nullopt)) bound.controls.push_back(&control);
    }
    return bound.controls;
}

// The binding is looked at first: laying the screen out to see what a finger reaches walks the shown
// canvases, so it is paid only for the buttons the wish is about, once a frame for each.
fw::Button* AutoplayBot::findButton(const Wish& wish) const {
    for (const SceneLook::Control* control : controlsBoundTo(wish.component, wish.operation)) {
        fw::Button* button = control->button.get();
        if (!button || !boundTo(*button, wish.component, wish.operation, wish.argument) ||
            !button->pressable() || !canvasesEnabled(control->canvases) || !reachable(*button))
            continue;
        return button;
    }
    return nullptr;
}

bool AutoplayBot::reachable(const fw::Button& button) const {
    for (const auto& [seen, reached] : reachable_)
        if (seen == &button) return reached;
    const bool reached = fw::ScreenLayout::pressedAtItsMiddle(button);
    reachable_.emplace_back(&button, reached);
    return reached;
}

// What a press calls may change the screen: what a finger reaches is looked at again after it.
void AutoplayBot::pressNow(fw::Button& button) {
    lookAgain();
    button.press();
}

void AutoplayBot::considerPress(double runTime) {
    if (runTime + kSlack < nextPressAt_) return;
    const std::vector<Wish>& wanted = wishes();
    for (const Wish& wish : wanted) {
        fw::Button* button = findButton(wish);
        if (!button) continue;
        waiting_ = false;
        if (candidate_.get() != button) {
            candidate_ = button;
            candidateSince_ = runTime;
        }
        if (runTime - candidateSince_ + kSlack >= settings_.reactionSeconds) press(*button, wish, runTime);
        return;
    }
    candidate_.reset();
    waiting_ = true;
}

void AutoplayBot::press(fw::Button& button, const Wish& wish, double runTime) {
    narrate_(wish.said() + " (" + button.gameObject().path() + ")");
    if (wish.effect != Effect::StaysInScene) {
        loadsAwaited_ = world_.scenes().loadsCompleted();
        loadWaitUntil_ = runTime + kLoadPatience;
    }
    if (wish.effect == Effect::WinsLevel) ++racesWon_;
    candidate_.reset();
    nextPressAt_ = runTime + kPauseAfterPress;
    pressNow(button);
}

bool AutoplayBot::racing() const {
    return findButton({"HUDEventListener", "OnRightTap"}) != nullptr;
}

void AutoplayBot::race(double runTime) {
    // The paused game ignores the swimmer; taps would be lost.
    if (world_.time().timeScale() <= 0.0f) return;
    if (!raceAnnounced_) {
        raceAnnounced_ = true;
        narrate_(fmt::format("races: taps right, left, right... every {:g} s", settings_.tapInterval));
    }
    if (settings_.swipes) swipeOnHint();
    if (runTime + kSlack < nextTapAt_ || sparingStamina()) return;
    const Wish tap =
        rightTapNext_ ? Wish{"HUDEventListener", "OnRightTap"} : Wish{"HUDEventListener", "OnLeftTap"};
    if (fw::Button* button = findButton(tap)) {
        pressNow(*button);
        rightTapNext_ = !rightTapNext_;
        nextTapAt_ = runTime + settings_.tapInterval;
    }
}

bool AutoplayBot::sparingStamina() const {
    if (!settings_.paced) return false;
    const fw::GameObject* beast = levelPlayer();
    const PlayerWayPointManager* swimmer = beast ? beast->getComponent<PlayerWayPointManager>() : nullptr;
    const PlayerStatus* status = beast ? beast->getComponent<PlayerStatus>() : nullptr;
    if (!swimmer || !status) return false;
    return swimmer->speed + TapPlayerController::kTapSpeed >= PlayerWayPointManager::kDrainingSpeed ||
           status->stamina < status->maxStamina / 2;
}

void AutoplayBot::swipeOnHint() {
    if (!swipeHintShown()) {
        hintWasShown_ = false;
        lastSwipeUp_.reset();
        return;
    }
    const bool up = hintedDirectionUp().value_or(true);
    if ((hintWasShown_ && lastSwipeUp_ == up) || !gestures_.idle()) return;
    hintWasShown_ = true;
    lastSwipeUp_ = up;
    const glm::vec2 low = freeScreenPoint();
    const glm::vec2 high = low + glm::vec2(0.0f, kSwipeLength);
    // Screen y grows upwards: a swipe up ends higher than it began.
    if (up) {
        gestures_.swipe(low, high);
    } else {
        gestures_.swipe(high, low);
    }
    narrate_(up ? "swipes up" : "swipes down");
}

std::optional<bool> AutoplayBot::hintedDirectionUp() const {
    const fw::GameObject* beast = levelPlayer();
    const TapPlayerController* taps = beast ? beast->getComponent<TapPlayerController>() : nullptr;
    if (!taps) return std::nullopt;
    if (!taps->info.empty() && shown(taps->info[0])) return true;
    if (taps->info.size() > 1 && shown(taps->info[1])) return false;
    return std::nullopt;
}

bool AutoplayBot::swipeHintShown() const {
    // Activators switch their own object off once passed, so the hidden ones were looked at too.
    for (const fw::Ref<fw::Image>& hint : look().swipeHints) {
        if (hint && hint->gameObject().activeInHierarchy()) return true;
    }
    return false;
}

glm::vec2 AutoplayBot::freeScreenPoint() const {
    // A stroke over a button would press it; take the first column whose stroke misses every button.
    for (float x = 40.0f; x < 2000.0f; x += 80.0f) {
        const glm::vec2 low(x, 120.0f);
        const glm::vec2 high = low + glm::vec2(0.0f, kSwipeLength);
        bool clear = true;
        for (const SceneLook::Control& control : look().controls) {
            if (!activeInScene(control.button)) continue;
            clear = clear && !control.button->contains(low) && !control.button->contains(high);
        }
        if (clear) return low;
    }
    return {40.0f, 120.0f};
}

bool AutoplayBot::storyButtonShown() const {
    return findButton({"PlayerController", "PickUpItem"}) || findButton({"PlayerTalk", "Talk"});
}

// The level's player's walking component: a story level's character has one, a race's beast none.
const PlayerMovement* AutoplayBot::levelWalker() const {
    fw::GameObject* player = levelPlayer();
    const SceneLook& seen = look();
    if (seen.player.get() != player) {
        look_.player = player;
        look_.walker = player ? player->getComponent<PlayerMovement>() : nullptr;
    }
    return seen.walker.get();
}

// Stands still while a story button is there to press; otherwise walks on to the next spot.
void AutoplayBot::stroll() {
    const fw::GameObject* character = levelPlayer();
    if (!character || !levelWalker()) return;
    if (driving_.beforeFrame()) return;
    if (world_.time().timeScale() <= 0.0f || storyButtonShown()) {
        pilot_.hold({0.0f, 0.0f});
        return;
    }
    fw::GameObject* target = walkingTo_.get();
    if (!target || !target->activeInHierarchy()) {
        target = guide_.next(*character);
        if (target && target != walkingTo_.get()) narrate_("walks to " + target->path());
        walkingTo_ = target;
    }
    if (!target) {
        pilot_.hold({0.0f, 0.0f});
        return;
    }
    // A spot it cannot get to is given up, as a player would.
    if (pilot_.walkTowards(target->path()) != JoystickPilot::Walk::Walking) {
        guide_.reached(*target);
        walkingTo_.reset();
    }
}
