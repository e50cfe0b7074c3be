/*
 * Switches scenery by level number through a table of member function pointers. StartUpExtension
 * reads the current level from the shared game manager instance and calls the matching entry:
 * those for levels 1 to 5 do nothing, those for 6 to 10 all end in showLaterScenery. The component
 * holds only its three object references, so the outcome rests on the level number at the moment
 * of the call.
 */
#include "levelflow/level_start_up_extension.h"

#include <array>

#include "levelflow/interaction_game_manager.h"
#include "platform/core/scene_switches.h"

using fw::setActive;

namespace {

using Extras = void (LevelStartUpExtension::*)();

// Level number n runs entry n - 1.
constexpr std::array<Extras, 10> kExtrasByLevel = {
    &LevelStartUpExtension::LevelOneStartExtras,   &LevelStartUpExtension::LevelTwoStartExtras,
    &LevelStartUpExtension::LevelThreeStartExtras, &LevelStartUpExtension::LevelFourStartExtras,
    &LevelStartUpExtension::LevelFiveStartExtras,  &LevelStartUpExtension::LevelSixStartExtras,
    &LevelStartUpExtension::LevelSevenStartExtras, &LevelStartUpExtension::LevelEightStartExtras,
    &LevelStartUpExtension::LevelNineStartExtras,  &LevelStartUpExtension::LevelTenStartExtras,
};

}  // namespace

void LevelStartUpExtension::describe(fw::Registry<LevelStartUpExtension>& r) {
    r.purpose(
        "Scenery switches of the later levels: from level 6 on the level shows its after-level-5 scenery and "
        "hides the earlier scenery and the ships.");
    // The registered names are separate strings, so renaming a member in C++ leaves the name
    // registered here unchanged.
    r.field("AfterLevel5", &LevelStartUpExtension::AfterLevel5);
    r.field("BeforeLevel5", &LevelStartUpExtension::BeforeLevel5);
    r.field("Ships", &LevelStartUpExtension::Ships);
    r.operation("StartUpExtension", &LevelStartUpExtension::StartUpExtension);
    r.operation("LevelOneStartExtras", &LevelStartUpExtension::LevelOneStartExtras);
    r.operation("LevelTwoStartExtras", &LevelStartUpExtension::LevelTwoStartExtras);
    r.operation("LevelThreeStartExtras", &LevelStartUpExtension::LevelThreeStartExtras);
    r.operation("LevelFourStartExtras", &LevelStartUpExtension::LevelFourStartExtras);
    r.operation("LevelFiveStartExtras", &LevelStartUpExtension::LevelFiveStartExtras);
    r.operation("LevelSixStartExtras", &LevelStartUpExtension::LevelSixStartExtras);
    r.operation("LevelSevenStartExtras", &LevelStartUpExtension::LevelSevenStartExtras);
    r.operation("LevelEightStartExtras", &LevelStartUpExtension::LevelEightStartExtras);
    r.operation("LevelNineStartExtras", &LevelStartUpExtension::LevelNineStartExtras);
    r.operation("LevelTenStartExtras", &LevelStartUpExtension::LevelTenStartExtras);
}

void LevelStartUpExtension::StartUpExtension() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    if (!manager) return;
    // This is the 1-based number, which LevelProgress::startLevel sets to the stored index plus
    // one, so the level has to be started first. A stored index of 5 gives level 6, which runs
    // entry 5, LevelSixStartExtras.
    const int level = manager->currentLevel;
    // Numbers without an entry, such as 0, 11 or a story level's 1001, leave the scenery as it is;
    // without this check the index below would fall outside the array.
    if (level < 1 || level > static_cast<int>(kExtrasByLevel.size())) return;
    (this->*kExtrasByLevel[static_cast<std::size_t>(level - 1)])();
}

// The first five levels keep their scenery as authored.
void LevelStartUpExtension::LevelOneStartExtras() {}
void LevelStartUpExtension::LevelTwoStartExtras() {}
void LevelStartUpExtension::LevelThreeStartExtras() {}
void LevelStartUpExtension::LevelFourStartExtras() {}
void LevelStartUpExtension::LevelFiveStartExtras() {}

void LevelStartUpExtension::LevelSixStartExtras() {
    showLaterScenery();
}
void LevelStartUpExtension::LevelSevenStartExtras() {
    showLaterScenery();
}
void LevelStartUpExtension::LevelEightStartExtras() {
    showLaterScenery();
}
void LevelStartUpExtension::LevelNineStartExtras() {
    showLaterScenery();
}
void LevelStartUpExtension::LevelTenStartExtras() {
    showLaterScenery();
}

// Calling this again gives the same result, but the class has no opposite step: once switched, the
// earlier scenery and the ships stay hidden until other code shows them.
void LevelStartUpExtension::showLaterScenery() {
    setActive(AfterLevel5, true);
    setActive(BeforeLevel5, false);
    setActive(Ships, false);
}
