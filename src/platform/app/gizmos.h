#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace fw {

// Editor drawing of authoring aids, recorded so that an editor view or a test can read it back.
class Gizmos {
public:
    enum class Shape { Line, WireSphere, Sphere, Cube, WireCube };
    struct Drawing {
        Shape shape;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};  // lines: end point; cubes: size
        float radius = 0.0f;
        glm::vec4 color{1.0f};
    };

    glm::vec4 color{1.0f};

    void DrawLine(const glm::vec3& from, const glm::vec3& to) { add({Shape::Line, from, to, 0.0f, color}); }
    void DrawWireSphere(const glm::vec3& center, float radius) {
        add({Shape::WireSphere, center, {}, radius, color});
    }
    void DrawSphere(const glm::vec3& center, float radius) {
        add({Shape::Sphere, center, {}, radius, color});
    }
    void DrawCube(const glm::vec3& center, const glm::vec3& size) {
        add({Shape::Cube, center, size, 0.0f, color});
    }
    void DrawWireCube(const glm::vec3& center, const glm::vec3& size) {
        add({Shape::WireCube, center, size, 0.0f, color});
    }

    const std::vector<Drawing>& drawings() const { return drawings_; }
    void clear() { drawings_.clear(); }

private:
    void add(const Drawing& drawing) { drawings_.push_back(drawing); }
    std::vector<Drawing> drawings_;
};

}  // namespace fw
