#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {

class GlProgram;
class WaterSurface;

// The 3D view's water, in the scene's shaders: GLSL functions its vertex shader calls to bend a
// swimming model (`swimBend`) and its fragment shader calls to show a WaterSurface in what it draws
// (`seaColor`), with the uniforms they read set once a frame. A scene without a surface is drawn as
// if there were no sea.
class SeaShading {
public:
    // A shader's source with the functions put in after its version line; `main` is the rest of it.
    static std::string vertexShader(const char* main);
    static std::string fragmentShader(const char* main);

    // Looks up the uniforms of a program built from the shaders above.
    explicit SeaShading(const GlProgram& program);

    // The frame's sea seen from an eye at a game time; the program is in use.
    void set(const WaterSurface* surface, glm::vec3 eye, glm::vec3 sky, float time) const;
    // A piece's swim: the bend of `MeshRenderer::swim` over the model's length along Z.
    void setBend(glm::vec4 bend) const;
    // What the view clears to: the sky, or beneath the surface the deep water.
    static glm::vec4 background(const WaterSurface* surface, glm::vec3 eye, glm::vec4 sky);

private:
    int sea_, eye_, surfaceColor_, deepColor_, hazeColor_, fade_, light_, bend_;
};

}  // namespace fw
