#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {

class WaterSurface;

// The 3D view's water, in the scene's shaders: GLSL functions its vertex shader calls to bend a
// swimming model (`swimBend`, by the per-draw uniform `uBend`) and to work out per vertex how the sea
// shows on what it draws (`seaVertex`), and its fragment shader calls to finish a colour with the
// sea's moving light (`seaColor`). The sea's values for a frame are members of the scene's uniform
// block (`Block`), written with the frame's view and light. A piece is drawn in the mode its place
// asks for: a software rasteriser pays for every pixel's shading, so only a piece that reaches across
// the surface tells its sides apart per pixel, and only a piece the moving light can fall on, or seen
// through the surface, pays for the light's patterns. A scene without a surface is drawn as if there
// were no sea.
class SeaShading {
public:
    enum class Mode {
        Waterline,  // reaches across the surface
        Light,      // under water, or beyond the surface from the eye
        Plain,      // on the eye's side and above water, wholly faded into the deep, or no sea: only
                    // the fades
    };
    // What a shader of a mode defines before the parts below.
    static const char* defines(Mode mode);

    // The sea's members of a std140 uniform block, in the order `Block` holds them.
    static const char* blockMembers();
    // The functions, for a shader to put in after the uniform block and before its `main`.
    static std::string vertexPart();
    static std::string fragmentPart();

    // The sea's part of the uniform block (std140: each vec3 takes the room of a vec4).
    struct Block {
        glm::vec4 sea{0.0f};   // x: the surface's height, y: 1 when there is a sea, z: the waves' time
        glm::vec4 eye{0.0f};   // xyz: the eye, w: how far the surface lies above it
        glm::vec4 fade{0.0f};  // x: 1 / depth visibility, y: 1 / distance visibility, z: haze start,
                               // w: 1 / haze length
        glm::vec4 surfaceColor{0.0f};  // a: how much the surface tints what is seen through it
        glm::vec4 deepColor{0.0f};
        glm::vec4 hazeColor{0.0f};
        glm::vec4 light{0.0f};  // x: caustics, y: ripples
    };
    // The frame's sea seen from an eye at a game time.
    static Block of(const WaterSurface* surface, glm::vec3 eye, glm::vec3 sky, float time);
    // The mode of a piece whose points lie between two heights, the nearest of them at a distance along
    // the view.
    static Mode modeOf(const Block& frame, float lowest, float highest, float nearest);
    // What the view clears to: the sky, or beneath the surface the deep water.
    static glm::vec4 background(const WaterSurface* surface, glm::vec3 eye, glm::vec4 sky);
};

}  // namespace fw
