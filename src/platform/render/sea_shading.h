#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {

class GlProgram;
class WaterSurface;

// The 3D view's water, in the scene's shaders: GLSL functions its vertex shader calls to bend a
// swimming model (`swimBend`, by the per-draw uniform `uBend`) and its fragment shader calls to show
// a WaterSurface in what it draws (`seaColor`), with the uniforms they read set once a frame. A scene
// without a surface is drawn as if there were no sea.
class SeaShading {
public:
    // The functions and their uniforms, for a shader to put in after its version line and precision
    // and before its `main`.
    static std::string vertexPart();
    static std::string fragmentPart();

    // Looks up the uniforms of a program built from the shaders above.
    explicit SeaShading(const GlProgram& program);

    // The frame's sea seen from an eye at a game time; the program is in use.
    void set(const WaterSurface* surface, glm::vec3 eye, glm::vec3 sky, float time) const;
    // What the view clears to: the sky, or beneath the surface the deep water.
    static glm::vec4 background(const WaterSurface* surface, glm::vec3 eye, glm::vec4 sky);

private:
    int sea_, eye_, surfaceColor_, deepColor_, hazeColor_, fade_, light_;
};

}  // namespace fw
