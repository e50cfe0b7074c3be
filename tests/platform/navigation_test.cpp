/*
 * Walks agents over meshes built from simple boxes and checks where they go, how fast, and what
 * they report on the way. The fixture makes the boxes and agents in its own world, and the tests
 * advance that world frame by frame. Mesh building, agent placement and path planning happen
 * during those steps, so a test usually steps once before it gives a destination and again before
 * it reads the path. Results are read from the agent's transform, its velocity and its
 * remainingDistance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/navigation/walkable_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/world/world.h"

using namespace fw;

namespace {

// Notes where its agent stands in Update and again in LateUpdate of the same frame.
class FrameWatcher : public Component {
public:
    glm::vec3 inUpdate{0.0f};
    glm::vec3 inLateUpdate{0.0f};
    void Update() override { inUpdate = transform().position(); }
    void LateUpdate() override { inLateUpdate = transform().position(); }
};

// The same 0.02 seconds that world.run uses when it is given 50 frames a second, so single steps
// and longer runs can be mixed.
constexpr float kNavigationFrame = 1.0f / 50.0f;

// Agents stand on the mesh, which lies within a voxel's height of the ground.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// A 20 x 20 floor around the origin, optionally split by a wall along x = 0 from z = -10 to z = 6,
// so a walk from one side to the other goes round the wall's end.
class Navigation : public ::testing::Test {
protected:
    GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& object = world.createObject(name);
        object.transform.localPosition = position;
        object.addComponent<BoxCollider>().size = size;
        object.addComponent<WalkableSurface>();
        return object;
    }
    // Positions are box centres: a box 1 high centred at y = -0.5 has its top at y = 0, the height
    // the agents are placed at.
    void floor() { box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    // Centred at z = -2 and 16 deep, it reaches from z = -10 to z = 6. The floor ends at z = 10,
    // which leaves a gap 4 wide as the only way round.
    void wall() { box("Wall", {0, 1.5f, -2}, {1, 3, 16}); }
    NavMeshAgent& agent(glm::vec3 position) {
        GameObject& object = world.createObject("Walker");
        object.transform.localPosition = position;
        return object.addComponent<NavMeshAgent>();
    }
    // An agent on the floor that has been walking from x = -8 to x = 8 for a while.
    NavMeshAgent& walkingAcross(float seconds) {
        floor();
        NavMeshAgent& walker = agent({-8, 0, 0});
        // This frame builds the mesh and puts the agent on it, so the destination is given to an
        // agent that already has its place.
        world.step(kNavigationFrame);
        walker.SetDestination({8, 0, 0});
        world.run(seconds, 50.0f);
        return walker;
    }
    // Steps until the agent is within reach of the point (or the time is up); returns the seconds taken.
    float walkUntilNear(const NavMeshAgent& walker, glm::vec3 point, float reach, float limit = 30.0f) {
        // The loop gives up silently at the limit, so callers check the agent's position
        // afterwards to learn whether it arrived.
        float elapsed = 0.0f;
        while (elapsed < limit && flatDistance(walker.transform().position(), point) > reach) {
            world.step(kNavigationFrame);
            elapsed += kNavigationFrame;
        }
        return elapsed;
    }

    World world;
};

TEST_F(Navigation, AgentWalksToItsDestinationAndReportsTheRemainingPath) {
    floor();
    NavMeshAgent& walker = agent({-6, 0, -6});
    world.step(kNavigationFrame);
    EXPECT_TRUE(walker.isOnNavMesh());
    EXPECT_EQ(walker.remainingDistance(), NavMeshAgent::kInfinity) << "no destination yet";
    ASSERT_TRUE(walker.SetDestination({6, 0, 6}));
    // SetDestination only accepts the target. Until a later step has planned the path, its length
    // is unknown and reads as infinity, just as with no destination.
    EXPECT_EQ(walker.remainingDistance(), NavMeshAgent::kInfinity) << "the path is still being planned";
    float fastest = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        world.step(kNavigationFrame);
        fastest = std::max(fastest, glm::length(walker.velocity()));
    }
    EXPECT_NEAR(walker.remainingDistance(), flatDistance(walker.transform().position(), glm::vec3(6, 0, 6)),
                0.05f)
        << "on open ground the path is the straight line";
    EXPECT_GT(fastest, 0.5f);
    walkUntilNear(walker, {6, 0, 6}, 0.05f);
    // The loop above ends as soon as the agent is within 0.05, when it may still be moving; half a
    // second lets it come to rest before its speed is checked.
    world.run(0.5f, 50.0f);
    EXPECT_NEAR(walker.transform().position().y, 0.0f, 0.1f) << "it stands on the floor";
    EXPECT_LT(walker.remainingDistance(), 0.05f);
    EXPECT_LT(glm::length(walker.velocity()), 0.05f);
    EXPECT_LE(fastest, walker.speed + 1e-3f);
}

TEST_F(Navigation, PathGoesRoundAWallAndTheAgentNeverCrossesIt) {
    floor();
    wall();
    NavMeshAgent& walker = agent({-4, 0, -6});
    // The way round is under 30 long, so at 6 units a second it takes about 5 seconds and fits
    // well into the 15 second loop below.
    walker.speed = 6.0f;
    world.step(kNavigationFrame);
    ASSERT_TRUE(walker.SetDestination({4, 0, -6}));
    world.run(0.2f, 50.0f);
    EXPECT_GT(walker.remainingDistance(), 20.0f) << "round the end of the wall at z = 6, not through it";
    // Round the end of the wall at z = 6: about twice 12.5 up and down and 2 across it.
    const float around = world.navigation().mesh().pathLength({-4, 0, -6}, {4, 0, -6});
    // The lower bound is two straight legs from the wall's side faces at x = -0.5 and x = 0.5: 3.5
    // across and 12 along give 12.5 each, 25 together. The direct line through the wall would be
    // only 8.
    EXPECT_GT(around, 2 * std::hypot(3.5f, 12.0f));
    EXPECT_LT(around, 30.0f);
    bool crossedThroughWall = false;
    float previousX = walker.transform().position().x;
    for (float t = 0; t < 15.0f; t += kNavigationFrame) {
        world.step(kNavigationFrame);
        const glm::vec3 at = walker.transform().position();
        // A change of sign in x between two frames means the agent passed x = 0. That is allowed
        // only beyond the wall's end at z = 6.
        if ((previousX < 0) != (at.x < 0) && at.z < 6.0f) crossedThroughWall = true;
        previousX = at.x;
    }
    EXPECT_FALSE(crossedThroughWall);
    EXPECT_LT(flatDistance(walker.transform().position(), glm::vec3(4, 0, -6)), 0.1f);
}

TEST_F(Navigation, StoppedAgentBrakesKeepsItsPathAndWalksOnWhenReleased) {
    NavMeshAgent& walker = walkingAcross(1.0f);
    const float left = walker.remainingDistance();
    walker.setStopped(true);
    world.run(1.5f, 50.0f);
    EXPECT_LT(glm::length(walker.velocity()), 1e-3f);
    EXPECT_LT(walker.remainingDistance(), left);
    // Plenty of path left shows that the agent stands still because it was stopped, not because it
    // arrived.
    EXPECT_GT(walker.remainingDistance(), 5.0f);
    const glm::vec3 heldAt = walker.transform().position();
    world.run(1.0f, 50.0f);
    EXPECT_LT(glm::distance(walker.transform().position(), heldAt), 1e-3f);
    walker.setStopped(false);
    walkUntilNear(walker, {8, 0, 0}, 0.1f);
    EXPECT_LT(flatDistance(walker.transform().position(), glm::vec3(8, 0, 0)), 0.1f);
}

TEST_F(Navigation, StoppingDistanceEndsTheWalkShortOfTheTarget) {
    floor();
    NavMeshAgent& walker = agent({-8, 0, 0});
    walker.stoppingDistance = 3.0f;
    world.step(kNavigationFrame);
    walker.SetDestination({8, 0, 0});
    world.run(10.0f, 50.0f);
    EXPECT_LT(glm::length(walker.velocity()), 1e-3f);
    EXPECT_LE(walker.remainingDistance(), 3.0f);
    EXPECT_GT(walker.remainingDistance(), 1.5f) << "it braked from walking speed near the stopping distance";
}

TEST_F(Navigation, DisabledAgentForgetsItsPathAndTakesItUpAgainWhenEnabled) {
    NavMeshAgent& walker = walkingAcross(0.5f);
    // Unlike setStopped, disabling drops the path at once and leaves no braking distance, hence
    // the exact comparison of positions below.
    walker.setEnabled(false);
    EXPECT_EQ(walker.remainingDistance(), NavMeshAgent::kInfinity);
    const glm::vec3 heldAt = walker.transform().position();
    world.run(1.0f, 50.0f);
    EXPECT_EQ(walker.transform().position(), heldAt);
    // The path is gone but the destination is remembered, so no new SetDestination is needed to
    // walk on.
    walker.setEnabled(true);
    walkUntilNear(walker, {8, 0, 0}, 0.1f);
    EXPECT_LT(flatDistance(walker.transform().position(), glm::vec3(8, 0, 0)), 0.1f);
}

TEST_F(Navigation, AgentsMoveAfterUpdateAndBeforeLateUpdate) {
    NavMeshAgent& walker = walkingAcross(0.5f);
    auto& watcher = walker.gameObject().addComponent<FrameWatcher>();
    world.step(kNavigationFrame);
    world.step(kNavigationFrame);
    // The walk goes towards positive x, so a larger x in LateUpdate means the move came after
    // Update.
    EXPECT_GT(watcher.inLateUpdate.x, watcher.inUpdate.x) << "moved in between, within the frame";
    const glm::vec3 seenLate = watcher.inLateUpdate;
    world.step(kNavigationFrame);
    EXPECT_EQ(watcher.inUpdate, seenLate) << "and not again before the next Update";
}

TEST_F(Navigation, NothingMovesWhileTheGameIsPaused) {
    NavMeshAgent& walker = walkingAcross(0.5f);
    world.time().setTimeScale(0.0f);
    const glm::vec3 heldAt = walker.transform().position();
    world.run(1.0f, 50.0f);
    EXPECT_EQ(walker.transform().position(), heldAt);
}

TEST_F(Navigation, UnreachableAndOffMeshCases) {
    floor();
    NavMeshAgent& walker = agent({0, 0, 0});
    NavMeshAgent& stranded = agent({100, 0, 100});
    stranded.gameObject().name = "Stranded";
    world.step(kNavigationFrame);
    EXPECT_FALSE(walker.SetDestination({0, 0, 60})) << "no mesh near the target";
    EXPECT_EQ(walker.remainingDistance(), NavMeshAgent::kInfinity);
    EXPECT_FALSE(stranded.isOnNavMesh());
    EXPECT_FALSE(stranded.SetDestination({0, 0, 0}));
    world.run(1.0f, 50.0f);
    // An agent far from any mesh is left where it was put, not pulled to the nearest walkable
    // point.
    EXPECT_EQ(stranded.transform().position(), glm::vec3(100, 0, 100));
    EXPECT_EQ(stranded.remainingDistance(), NavMeshAgent::kInfinity);
    stranded.SetDestination({1, 0, 1});
    // Two SetDestination calls on the stranded agent were refused, but the message appears once.
    // Walker's refusal had another cause, a target off the mesh, and so must not log it.
    EXPECT_EQ(world.log().count("Stranded: the navigation agent is not on a navigation mesh."), 1u)
        << "said once";
    EXPECT_FALSE(world.log().contains("Walker: the navigation agent is not on a navigation mesh."));
}

TEST_F(Navigation, AgentsBeyondTheCrowdsCapacityStayOffTheMeshAndItIsSaidOnce) {
    floor();
    std::vector<NavMeshAgent*> agents;
    // The <= makes one agent more than the crowd holds. They stand 475 to a row, 0.04 apart, from
    // x = -9.5 to 9.46, with rows 1 apart in z, so that they all start on the floor.
    for (int i = 0; i <= NavigationWorld::kMaxAgents; ++i)
        agents.push_back(
            &agent({-9.5f + 0.04f * static_cast<float>(i % 475), 0, -9.5f + static_cast<float>(i / 475)}));
    agents.back()->gameObject().name = "OneTooMany";
    world.step(kNavigationFrame);
    // In the second frame the last agent is still without a place, and the message must not be
    // logged again.
    world.step(kNavigationFrame);
    EXPECT_TRUE(agents.front()->isOnNavMesh());
    EXPECT_FALSE(agents.back()->isOnNavMesh());
    EXPECT_EQ(world.log().count("Navigation crowd is full: OneTooMany stays off the mesh."), 1u);
    agents.front()->setEnabled(false);
    world.step(kNavigationFrame);
    EXPECT_TRUE(agents.back()->isOnNavMesh()) << "a freed place is taken";
}

// A crowd bigger than one frame's share is stepped a part at a time; each agent still moves every frame
// and keeps its pace, since a part's step is as long as the time since its last one.
TEST_F(Navigation, AgentsOfABigCrowdMoveEveryFrameAtTheirOwnPace) {
    box("Square", {0, -0.5f, 0}, {60, 1, 60});
    std::vector<NavMeshAgent*> crowd;  // 70 walkers 4 apart, clear of each other's way
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 7; ++column)
            crowd.push_back(&agent(
                {-20.0f + 4.0f * static_cast<float>(column), 0, -18.0f + 4.0f * static_cast<float>(row)}));
    }
    // With a crowd that fits into one frame's share, the test would pass without ever stepping it
    // in parts.
    ASSERT_GT(crowd.size(), static_cast<std::size_t>(NavigationWorld::kAgentsPerFrame));
    world.step(kNavigationFrame);
    // Parallel walks of equal length keep the spacing. The farthest column starts at x = 4 and
    // ends at x = 13, well inside the square's edge at x = 30.
    for (NavMeshAgent* walker : crowd)
        walker->SetDestination(walker->transform().position() + glm::vec3(9, 0, 0));
    world.run(0.6f, 50.0f);  // up to speed
    std::vector<glm::vec3> before;
    for (const NavMeshAgent* walker : crowd) before.push_back(walker->transform().position());
    std::vector<glm::vec3> last = before;
    bool everyFrame = true;
    for (int frame = 0; frame < 25; ++frame) {
        world.step(kNavigationFrame);
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            const glm::vec3 now = crowd[i]->transform().position();
            // Half of a full-speed frame's distance is the least accepted, so an agent that waits
            // for its part's turn fails even if it catches up later.
            everyFrame = everyFrame && now.x > last[i].x + 0.5f * crowd[i]->speed * kNavigationFrame;
            last[i] = now;
        }
    }
    EXPECT_TRUE(everyFrame) << "every agent moves on every frame";
    // A part stepped by only one frame's time would cover half the way; an agent or two slowed by its
    // neighbours' avoidance is the crowd's own doing.
    float covered = 0.0f;
    // 25 frames of 0.02 seconds are half a second, so this is half the distance covered in one
    // second at full speed.
    const float atSpeed = crowd.front()->speed * 25 * kNavigationFrame;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const float walked = last[i].x - before[i].x;
        EXPECT_GT(walked, 0.75f * atSpeed) << "agent " << i;
        EXPECT_LT(walked, 1.02f * atSpeed) << "agent " << i;
        covered += walked;
    }
    EXPECT_GT(covered / static_cast<float>(crowd.size()), 0.9f * atSpeed);
}

TEST_F(Navigation, MeshIsBuiltWhenTheSceneHasItsGroundAndAgentsMadeBeforeItGetOnIt) {
    NavMeshAgent& walker = agent({-3, 0, 0});
    // Given before there is any ground; the agent has to keep the target until a mesh exists and
    // it has been placed on it.
    walker.SetDestination({3, 0, 0});
    world.step(kNavigationFrame);
    EXPECT_FALSE(walker.isOnNavMesh());
    EXPECT_FALSE(world.navigation().mesh().ready());
    floor();
    walkUntilNear(walker, {3, 0, 0}, 0.1f);
    EXPECT_TRUE(world.navigation().mesh().ready());
    EXPECT_LT(flatDistance(walker.transform().position(), glm::vec3(3, 0, 0)), 0.1f)
        << "the destination given before the mesh existed still counts";
}

TEST_F(Navigation, AgentPutSomewhereElseByHandWalksFromThere) {
    NavMeshAgent& walker = walkingAcross(0.5f);
    walker.transform().setPosition({7, 0, 7});
    world.run(0.2f, 50.0f);
    // From (7, 0, 7) to (8, 0, 0) is about 7.1, while the path from where it was near x = -8 would
    // be about twice that. The check on z then shows that it was not pulled back to its old track
    // along z = 0.
    EXPECT_LT(walker.remainingDistance(), 8.0f);
    EXPECT_GT(walker.transform().position().z, 6.0f);
}

}  // namespace
