#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace fw {

// The space a view-projection shows. Tells whether a box (in an object's own space, under its
// object-to-world matrix) may have a point on screen: a box wholly beyond one side of the view can
// show nothing, so its draw is skipped.
class ViewFrustum {
public:
    explicit ViewFrustum(const glm::mat4& viewProjection) : viewProjection_(viewProjection) {}

    bool mayShow(const glm::mat4& model, glm::vec3 boxMin, glm::vec3 boxMax) const;

private:
    glm::mat4 viewProjection_;
};

}  // namespace fw
