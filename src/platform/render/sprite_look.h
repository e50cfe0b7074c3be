#pragma once

#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {

// How a sprite without a picture file is drawn: a colour and a corner radius by its name, so panels,
// buttons, bars and icons read apart. The image's own colour tints it.
struct SpriteLook {
    glm::vec4 color{1.0f};
    float cornerRadius = 0.0f;

    static SpriteLook named(std::string_view sprite);
};

}  // namespace fw
