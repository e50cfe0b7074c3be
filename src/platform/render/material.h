#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace fw {

// A surface look: a named colour and optional texture that renderers draw with. Scenes refer to
// materials by name; the content library owns them for the whole run.
struct Material {
    static constexpr const char* assetKind = "material";
    std::string name;
    glm::vec4 color{1.0f};
    std::string texture;  // picture file below the content folder ("models/textures/stripes.png"), if any
};

}  // namespace fw
