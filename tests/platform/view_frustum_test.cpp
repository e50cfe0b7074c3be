#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/view_frustum.h"

namespace fw {
namespace {

// A camera at the origin looking along -Z (GL's view), 60 degrees high, 16:9, from 0.3 to 100.
const glm::mat4 kViewProjection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);

glm::mat4 placed(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f), float turnDegrees = 0.0f) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), position);
    return glm::scale(glm::rotate(moved, glm::radians(turnDegrees), glm::vec3(0, 1, 0)), scale);
}

TEST(ViewFrustum, ABoxShowsUnlessItLiesWhollyBeyondOneSideOfTheView) {
    struct Case {
        const char* what;
        glm::mat4 model;
        bool shows;
    };
    const Case cases[] = {
        {"ahead", placed({0, 0, -10}), true},
        {"behind the eye", placed({0, 0, 10}), false},
        {"beyond the far plane", placed({0, 0, -120}), false},
        {"across the far plane", placed({0, 0, -100}), true},
        {"around the eye, across the near plane", placed({0, 0, 0}), true},
        {"far to the left", placed({-40, 0, -10}), false},
        {"far above", placed({0, 40, -10}), false},
        // The right edge is 9.75 across at the box's near side, 10.78 at its far side.
        {"its near corner just inside the right edge", placed({10.2f, 0, -10}), true},
        {"just past the right edge", placed({11.5f, 0, -10}), false},
        // 60 long: beside the view along it, or turned across it with its middle outside and one end in.
        {"a long wall beside the view", placed({60, 0, -20}, {1, 1, 60}), false},
        {"a long wall turned across the view's edge", placed({40, 0, -20}, {1, 1, 60}, 90.0f), true},
    };
    const ViewFrustum frustum(kViewProjection);
    for (const Case& c : cases)
        EXPECT_EQ(frustum.mayShow(c.model, glm::vec3(-0.5f), glm::vec3(0.5f)), c.shows) << c.what;
}

}  // namespace
}  // namespace fw
