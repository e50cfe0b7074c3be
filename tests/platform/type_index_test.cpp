#include <gtest/gtest.h>

#include "platform/reflect/behaviour.h"
#include "platform/world/world.h"

using namespace fw;

namespace type_index_test {

class Base : public Behaviour<Base, "Base"> {
public:
    static void describe(Registry<Base>&) {}
};
class Left : public Behaviour<Left, "Left", Base> {
public:
    static void describe(Registry<Left>&) {}
};
class Right : public Behaviour<Right, "Right", Base> {
public:
    static void describe(Registry<Right>&) {}
};

}  // namespace type_index_test

using namespace type_index_test;

// Finding by type sees kinds of the type across the index's per-type lists, in creation order, skips
// inactive and destroyed ones, and sees types that first appear after an earlier lookup found none.
TEST(TypeIndex, FindsKindsOfATypeInCreationOrder) {
    World world;
    EXPECT_EQ(world.findObjectOfType<Base>(), nullptr);
    Right& firstRight = world.createObject("r1").addComponent<Right>();
    Left& left = world.createObject("l").addComponent<Left>();
    Right& secondRight = world.createObject("r2").addComponent<Right>();
    EXPECT_EQ(world.findObjectOfType<Base>(), &firstRight);
    EXPECT_EQ(world.findObjectsOfType<Base>(), (std::vector<Base*>{&firstRight, &left, &secondRight}));
    EXPECT_EQ(world.findObjectsOfType<Left>(), (std::vector<Left*>{&left}));

    firstRight.gameObject().SetActive(false);
    EXPECT_EQ(world.findObjectOfType<Base>(), &left);
    EXPECT_EQ(world.findObjectOfType<Base>(true), &firstRight);

    world.destroy(left.gameObject());
    world.destroy(secondRight.gameObject());
    world.step(0.02f);
    EXPECT_EQ(world.findObjectOfType<Left>(), nullptr);
    EXPECT_EQ(world.findObjectsOfType<Base>(true), (std::vector<Base*>{&firstRight}));

    // Every Left is gone; a new one is found again.
    Left& again = world.createObject("l2").addComponent<Left>();
    EXPECT_EQ(world.findObjectOfType<Left>(), &again);
    Base& plain = world.createObject("b").addComponent<Base>();
    EXPECT_EQ(world.findObjectsOfType<Base>(), (std::vector<Base*>{&again, &plain}));
}
