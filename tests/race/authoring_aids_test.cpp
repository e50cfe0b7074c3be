/*
 * Checks the aids that help when laying out a level: the course drawing, the trigger outlines and
 * the registration that lets content name race components. The drawing tests call the gizmo
 * methods directly and read back what the world's gizmos recorded, so no picture is needed. One
 * test swims a whole opponent to show that hiding the markers does not alter the course, and the
 * last compares the registered types with a written list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/gizmos.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/reflect/type_registry.h"
#include "platform/render/mesh_renderer.h"
#include "race/drawing_waypoint.h"
#include "race/race_types.h"
#include "race/trigger_gizmos.h"
#include "race_level.h"
#include "swimmers.h"

namespace race_test {
namespace {

using Shape = fw::Gizmos::Shape;
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};

// Adds the component inside construct, so that the course has all its children before the
// component wakes. The reference stays good only while the caller's world lives.
DrawingWaypoint& drawnCourse(fw::World& world, const std::vector<glm::vec3>& points) {
    DrawingWaypoint* drawing = nullptr;
    world.construct([&] { drawing = &makeCourse(world, "Course", points).addComponent<DrawingWaypoint>(); });
    return *drawing;
}

TEST(DrawingWaypoint, AOneChildCourseDrawsOneRedSphereAndNoLine) {
    fw::World world;
    // A single point has no leg to draw, so the sphere is the only drawing.
    drawnCourse(world, {{1, 2, 3}}).OnDrawGizmos();
    const auto& drawn = world.gizmos().drawings();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].shape, Shape::WireSphere);
    EXPECT_EQ(drawn[0].from, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(drawn[0].radius, 0.3f);
    EXPECT_EQ(drawn[0].color, kRed);
}

TEST(DrawingWaypoint, LegsAreRedWhereSomethingSolidStandsInTheWayAndGreenWhereFree) {
    for (const bool walled : {true, false}) {
        fw::World world;
        DrawingWaypoint& drawing = drawnCourse(world, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
        // The wall spans z from 4.5 to 5.5 and so cuts the first leg, which runs from z = 0 to z =
        // 10. The second leg lies along z = 10, clear of it, and stays green either way.
        if (walled) makeBox(world, "Wall", {0, 0, 5}, {4, 4, 1}, "Untagged", false);
        drawing.OnDrawGizmos();
        std::vector<fw::Gizmos::Drawing> lines;
        // The spheres at the waypoints are drawn into the same list, so the legs are picked out by
        // shape.
        for (const auto& drawn : world.gizmos().drawings())
            if (drawn.shape == Shape::Line) lines.push_back(drawn);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].color, walled ? kRed : kGreen);
        EXPECT_EQ(lines[0].to, glm::vec3(0, 0, 10));
        EXPECT_EQ(lines[1].color, kGreen);
        // No frame has been stepped, so the list is filled here without Start having run.
        EXPECT_EQ(drawing.wayPoints.size(), 3u);
    }
}

TEST(DrawingWaypoint, DrawsNothingWhenSwitchedOffOrEmpty) {
    fw::World world;
    DrawingWaypoint& off = drawnCourse(world, {{0, 0, 0}, {0, 0, 10}});
    off.drawWaypoints = false;
    off.OnDrawGizmos();
    // A second world keeps the two cases apart, since each world holds its own list of drawings.
    fw::World emptyWorld;
    drawnCourse(emptyWorld, {}).OnDrawGizmos();
    EXPECT_TRUE(world.gizmos().drawings().empty());
    EXPECT_TRUE(emptyWorld.gizmos().drawings().empty());
}

TEST(DrawingWaypoint, CollectsTheCourseInChildOrderWhenItStarts) {
    fw::World world;
    DrawingWaypoint& drawing = drawnCourse(world, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    world.step(kFrame);
    ASSERT_EQ(drawing.wayPoints.size(), 3u);
    // The order matters as well as the number: the waypoints must follow the order of the
    // children.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(drawing.wayPoints[i], drawing.gameObject().child(i));
    EXPECT_EQ(drawing.myTransform, &drawing.gameObject());
}

// The same swim whether the markers show or not: the course is the waypoints' positions.
TEST(DrawingWaypoint, HiddenMarkersLeaveTheCourseWorking) {
    std::vector<glm::vec3> finishedAt;
    for (const bool hide : {true, false}) {
        // The last waypoint is far off at z = 200, so the swimmer passes the first three and is
        // still on its way when the frames run out.
        OpponentSwimmer swimmer({{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 200}}, 20);
        fw::GameObject& course = *swimmer.movement->waypoint;
        for (fw::GameObject* marker : course.children()) marker->addComponent<fw::MeshRenderer>();
        course.addComponent<DrawingWaypoint>().disableMeshOnRunTime = hide;
        // One frame lets DrawingWaypoint start and deal with the renderers before they are looked
        // at.
        swimmer.frames(1);
        for (const fw::GameObject* marker : course.children()) {
            // Only the renderer is switched off. The marker object stays active, because its
            // transform is still part of the course.
            EXPECT_EQ(marker->getComponent<fw::MeshRenderer>()->enabled(), !hide) << marker->name;
            EXPECT_TRUE(marker->activeSelf()) << marker->name;
        }
        swimmer.frames(100);
        EXPECT_EQ(swimmer.movement->currentTarget, course.child(3)) << "hidden " << hide;
        finishedAt.push_back(swimmer.position());
    }
    // Compared exactly: both runs take the same frames, so hiding the markers must not shift the
    // swim at all.
    EXPECT_EQ(finishedAt[0], finishedAt[1]);
}

// One row for each trigger shape. Cubes are compared by size and spheres by radius, so the value
// that does not apply is left at zero.
struct GizmoCase {
    std::string name;
    TriggerGizmos::Shape shape;
    Shape drawn;
    glm::vec3 size;  // cubes: the box's bounds
    float radius;    // spheres
    // GoogleTest finds this by argument lookup, and the suite uses the text as the test's name, so
    // a name must hold only characters GoogleTest accepts there.
    friend void PrintTo(const GizmoCase& c, std::ostream* out) { *out << c.name; }
};

class TriggerShapes : public ::testing::TestWithParam<GizmoCase> {};

TEST_P(TriggerShapes, DrawTheMatchingColliderInTheChosenColourWhenSelected) {
    const GizmoCase& c = GetParam();
    fw::World world;
    fw::GameObject& trigger = world.createObject("Trigger");
    trigger.transform.setPosition({1, 2, 3});
    // The object carries all three colliders with different sizes, so drawing the wrong one gives
    // a size or radius that does not match.
    trigger.addComponent<fw::BoxCollider>().size = {2, 3, 4};
    trigger.addComponent<fw::CapsuleCollider>().radius = 0.75f;
    trigger.addComponent<fw::SphereCollider>().radius = 1.5f;
    auto& gizmos = trigger.addComponent<TriggerGizmos>();
    gizmos.shape = c.shape;
    gizmos.OnDrawGizmos();
    // Nothing may be drawn while the trigger is not selected; this also leaves the list empty for
    // the count that follows.
    EXPECT_TRUE(world.gizmos().drawings().empty());
    gizmos.OnDrawGizmosSelected();
    ASSERT_EQ(world.gizmos().drawings().size(), 1u);
    const fw::Gizmos::Drawing& drawn = world.gizmos().drawings()[0];
    EXPECT_EQ(drawn.shape, c.drawn);
    EXPECT_EQ(drawn.from, glm::vec3(1, 2, 3));
    EXPECT_EQ(drawn.color, glm::vec4(0, 0.5f, 0, 0.5f));
    if (c.drawn == Shape::Cube) {
        // For a cube the drawing's second point carries the size, not an end position.
        EXPECT_NEAR(glm::distance(drawn.to, c.size), 0.0f, 1e-3f);
    } else {
        EXPECT_FLOAT_EQ(drawn.radius, c.radius);
    }
}

// The capsule row expects a sphere of the capsule's radius, 0.75, in place of a capsule outline.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerShapes,
    ::testing::Values(GizmoCase{"Box", TriggerGizmos::Shape::BOX, Shape::Cube, {2, 3, 4}, 0},
                      GizmoCase{"Capsule", TriggerGizmos::Shape::CAPSULE, Shape::Sphere, {}, 0.75f},
                      GizmoCase{"Sphere", TriggerGizmos::Shape::SPHERE, Shape::Sphere, {}, 1.5f}),
    ::testing::PrintToStringParamName());

TEST(TriggerShapes, AnObjectWithoutTheChosenColliderDrawsNothing) {
    fw::World world;
    fw::GameObject& trigger = world.createObject("Trigger");
    // The box is there to show that another shape's collider is not used in place of the missing
    // sphere.
    trigger.addComponent<fw::BoxCollider>();
    auto& gizmos = trigger.addComponent<TriggerGizmos>();
    gizmos.shape = TriggerGizmos::Shape::SPHERE;
    gizmos.OnDrawGizmosSelected();
    EXPECT_TRUE(world.gizmos().drawings().empty());
}

// Content names every race component by its type name and reads its authored fields.
TEST(RaceTypes, ContentCanNameEveryRaceComponent) {
    fw::TypeRegistry types;
    registerRaceTypes(types);
    const std::vector<std::string> names = {"PlayerWayPointManager",
                                            "TurnPoints",
                                            "TapPlayerController",
                                            "PlayerStatus",
                                            "MyWayPointManager",
                                            "OpponentAI",
                                            "MultiplePlayersController",
                                            "StartCountDown",
                                            "FinishLine",
                                            "SwipeManager",
                                            "SwipeActivator",
                                            "DrawingWaypoint",
                                            "TriggerGizmos",
                                            "HUDEventListener",
                                            "BoostManager",
                                            "PlayerSpeed",
                                            "BeastFlash",
                                            "HitsLeft",
                                            "TailBeat",
                                            "SpeedLens",
                                            "BeastSwim"};
    // With the counts equal and every name found below, a newly registered type fails here until
    // it is added to the list.
    EXPECT_EQ(types.all().size(), names.size());
    for (const std::string& name : names) {
        const fw::TypeInfo* info = types.find(name);
        // Stops the test on a missing name, since the lines after it read through the pointer.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isComponent()) << name;
        EXPECT_FALSE(info->fields().empty()) << name;
    }
    const fw::TypeInfo& follower = *types.find("PlayerWayPointManager");
    for (const char* field : {"waypoint", "speed", "followOnStart", "walkLoop", "turning", "upLimit"})
        EXPECT_NE(follower.field(field), nullptr) << field;
    // Content that leaves a field out relies on these defaults, so changing one changes levels
    // already authored.
    EXPECT_EQ(follower.field("speed")->defaultValue, 0.0f);
    EXPECT_EQ(types.find("TurnPoints")->field("timeFactor")->defaultValue, 0.005f);
    EXPECT_EQ(types.find("TriggerGizmos")->field("color")->defaultValue,
              nlohmann::json({0.0f, 0.5f, 0.0f, 0.5f}));
}

}  // namespace
}  // namespace race_test
