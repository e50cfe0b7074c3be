#include <gtest/gtest.h>

#include "game_types.h"
#include "platform/reflect/type_registry.h"
#include "platform/world/world.h"

// A component made from its content name reports that same type back, so scene files, bindings and the
// runner find it again by name.
TEST(GameTypes, EveryComponentMadeByNameReportsItsOwnTypeAndName) {
    fw::World world;
    for (const auto& [name, info] : gameTypes().all()) {
        if (!info->isComponent()) continue;
        const fw::Component& made = info->addTo(world.createObject(name));
        EXPECT_EQ(made.typeInfo(), info) << name;
        EXPECT_EQ(made.typeName(), name);
    }
}
