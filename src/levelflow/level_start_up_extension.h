#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// Scenery switches of the later levels: from level 6 on the level shows its after-level-5 scenery and
// hides the earlier scenery and the ships.
class LevelStartUpExtension : public fw::Component {
public:
    fw::Ref<fw::GameObject> AfterLevel5;
    fw::Ref<fw::GameObject> BeforeLevel5;
    fw::Ref<fw::GameObject> Ships;

    // Runs the extras of the game manager's current level.
    void StartUpExtension();

    void LevelOneStartExtras();
    void LevelTwoStartExtras();
    void LevelThreeStartExtras();
    void LevelFourStartExtras();
    void LevelFiveStartExtras();
    void LevelSixStartExtras();
    void LevelSevenStartExtras();
    void LevelEightStartExtras();
    void LevelNineStartExtras();
    void LevelTenStartExtras();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<LevelStartUpExtension>(); }
    static void describe(fw::Registry<LevelStartUpExtension>& r);

private:
    void showLaterScenery();
};
