// modelgen: writes the game's low-poly models as glTF 2.0 files, and the costume pictures.
//
//     modelgen [content-dir]        (default: content; the models go to content-dir/models)
//
// Every model is built from a few shapes (lofted bodies, boxes, cylinders, fins, height grids) with
// flat-shaded faces, one piece per colour, and written as a .gltf file with its .bin buffer beside it. The
// same program always writes the same bytes. Beasts face +Z with +Y up; every model is
// centred on its bounding box, sized as the colliders of the scenes that use it. Pieces a costume
// recolours are paintable; eyes, teeth, bellies and markings keep their own colour. The costume
// pictures (models/textures/*.png) are light patterns that a material's colour tints; the beasts'
// paintable pieces carry texture coordinates for them. The HUD pictures (sprites/*.png) are drawn shapes,
// and the shop's costume buttons show each beast drawn from its model in the colour and pattern of its
// costume's material (read from content-dir/materials/beasts.json).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using glm::vec3;
using glm::vec4;
using Triangles = std::vector<vec3>;  // three corners each, counter-clockwise seen from outside

constexpr float kPi = std::numbers::pi_v<float>;

// A repeatable value in [0, 1) for a few integers: a hash, so the models never depend on a library's
// random numbers.
float noise(int a, int b, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u +
                      static_cast<std::uint32_t>(b) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0x1000000);
}

void quad(Triangles& out, vec3 a, vec3 b, vec3 c, vec3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// A cross-section of a lofted body: an ellipse at `z`, raised by `y`.
struct Ring {
    float z, y, rx, ry;
};

// A body through its rings (in rising z), closed at both ends. `jitter` roughens the radii (rocks).
Triangles loft(const std::vector<Ring>& rings, int segments, float phase = 0.0f, float jitter = 0.0f,
               int seed = 0) {
    const auto point = [&](std::size_t ring, int k) {
        const Ring& r = rings[ring];
        const float angle =
            phase + 2.0f * kPi * static_cast<float>(k % segments) / static_cast<float>(segments);
        const float rough = 1.0f + jitter * (noise(static_cast<int>(ring), k % segments, seed) - 0.5f);
        return vec3(r.rx * rough * std::cos(angle), r.y + r.ry * rough * std::sin(angle), r.z);
    };
    Triangles out;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int k = 0; k < segments; ++k)
            quad(out, point(i, k), point(i, k + 1), point(i + 1, k + 1), point(i + 1, k));
    const vec3 back(0.0f, rings.front().y, rings.front().z), front(0.0f, rings.back().y, rings.back().z);
    for (int k = 0; k < segments; ++k) {
        out.insert(out.end(), {back, point(0, k + 1), point(0, k)});
        out.insert(out.end(), {front, point(rings.size() - 1, k), point(rings.size() - 1, k + 1)});
    }
    return out;
}

// A lofted body standing on its first ring, down in the ground or a footing that hides it: without the
// cap that would close that end (the faces lying in the first ring's plane), which no view shows.
Triangles rooted(const std::vector<Ring>& rings, int segments, float phase = 0.0f, float jitter = 0.0f,
                 int seed = 0) {
    const Triangles body = loft(rings, segments, phase, jitter, seed);
    const float foot = rings.front().z;
    Triangles out;
    for (std::size_t i = 0; i + 2 < body.size(); i += 3)
        if (body[i].z != foot || body[i + 1].z != foot || body[i + 2].z != foot)
            out.insert(out.end(), {body[i], body[i + 1], body[i + 2]});
    return out;
}

Triangles box(vec3 size) {
    const float s = std::numbers::sqrt2_v<float> * 0.5f;
    return loft({{-size.z / 2, 0, size.x * s, size.y * s}, {size.z / 2, 0, size.x * s, size.y * s}}, 4,
                kPi / 4);
}

// Along Z, centred.
Triangles cylinder(float radius, float length, int segments = 8) {
    return loft({{-length / 2, 0, radius, radius}, {length / 2, 0, radius, radius}}, segments);
}

Triangles ellipsoid(vec3 radii, int segments = 8) {
    std::vector<Ring> rings;
    for (int i = 0; i <= 4; ++i) {
        const float angle = kPi * (static_cast<float>(i) / 4.0f - 0.5f);
        rings.push_back({radii.z * std::sin(angle), 0, radii.x * std::cos(angle), radii.y * std::cos(angle)});
    }
    return loft(rings, segments);
}

// A fin: the triangle a, b, c given a thickness.
Triangles fin(vec3 a, vec3 b, vec3 c, float thickness) {
    const vec3 n = glm::normalize(glm::cross(b - a, c - a)) * (thickness / 2);
    Triangles out = {a + n, b + n, c + n, a - n, c - n, b - n};
    const vec3 corners[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const vec3 p = corners[i], q = corners[(i + 1) % 3];
        quad(out, p - n, q - n, q + n, p + n);
    }
    return out;
}

// A surface of width (x) by depth (z) cells facing up, its height given per grid point; or only its
// rows of cells from `fromZ` up to `toZ`.
Triangles grid(float width, float depth, int cellsX, int cellsZ, const std::function<float(int, int)>& height,
               int fromZ = 0, int toZ = -1) {
    const auto point = [&](int i, int j) {
        return vec3(width * (static_cast<float>(i) / static_cast<float>(cellsX) - 0.5f), height(i, j),
                    depth * (static_cast<float>(j) / static_cast<float>(cellsZ) - 0.5f));
    };
    Triangles out;
    for (int i = 0; i < cellsX; ++i)
        for (int j = fromZ; j < (toZ < 0 ? cellsZ : toZ); ++j)
            quad(out, point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j));
    return out;
}

// Where a shape goes: moved, turned (degrees about X, then Y, then Z) and scaled.
glm::mat4 at(vec3 position, vec3 degrees = vec3(0.0f), vec3 scale = vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(degrees.z), vec3(0, 0, 1));
    m = glm::rotate(m, glm::radians(degrees.y), vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(degrees.x), vec3(1, 0, 0));
    return glm::scale(m, scale);
}

// A shape built along Z, stood up along Y.
glm::mat4 upright(vec3 position) {
    return at(position, vec3(-90, 0, 0));
}

// The box around some points.
struct Bounds {
    vec3 low = vec3(1e9f), high = vec3(-1e9f);
    void take(const Triangles& points) {
        for (const vec3& p : points) low = glm::min(low, p), high = glm::max(high, p);
    }
};

// One colour of a model.
struct Piece {
    std::string name;
    vec4 color;
    bool paintable = true;
    Triangles triangles;
};

class Model {
public:
    Piece& piece(const std::string& name, vec4 color, bool paintable = true) {
        for (Piece& piece : pieces_)
            if (piece.name == name) return piece;
        pieces_.push_back({name, color, paintable, {}});
        return pieces_.back();
    }
    // Adds a shape to a piece; a mirroring placement keeps the faces outward.
    void add(Piece& piece, const Triangles& shape, const glm::mat4& place = glm::mat4(1.0f)) {
        const bool mirrored = glm::determinant(glm::mat3(place)) < 0.0f;
        for (std::size_t i = 0; i + 2 < shape.size(); i += 3) {
            vec3 a = vec3(place * vec4(shape[i], 1)), b = vec3(place * vec4(shape[i + 1], 1)),
                 c = vec3(place * vec4(shape[i + 2], 1));
            if (mirrored) std::swap(b, c);
            if (glm::length(glm::cross(b - a, c - a)) < 1e-7f) continue;  // collapsed ends of a loft
            piece.triangles.insert(piece.triangles.end(), {a, b, c});
        }
    }
    // Adds a shape and its mirror image across x = 0.
    void addPair(Piece& piece, const Triangles& shape, const glm::mat4& place = glm::mat4(1.0f)) {
        add(piece, shape, place);
        add(piece, shape, glm::scale(glm::mat4(1.0f), vec3(-1, 1, 1)) * place);
    }
    Bounds bounds() const {
        Bounds around;
        for (const Piece& piece : pieces_) around.take(piece.triangles);
        return around;
    }
    // Moves every piece so the bounds are centred on the origin.
    void centre() {
        const Bounds around = bounds();
        const vec3 middle = (around.low + around.high) * 0.5f;
        for (Piece& piece : pieces_)
            for (vec3& p : piece.triangles) p -= middle;
    }
    void scale(float by) {
        for (Piece& piece : pieces_)
            for (vec3& p : piece.triangles) p *= by;
    }
    const std::deque<Piece>& pieces() const { return pieces_; }
    // Paintable pieces get texture coordinates wrapped around the length, for costume pictures.
    bool wrapsTextures = false;

private:
    std::deque<Piece> pieces_;  // pieces stay where they are while more are added
};

// ---- Colours ----

const vec4 kBlack(0.05f, 0.05f, 0.06f, 1), kWhite(0.95f, 0.95f, 0.92f, 1), kBelly(0.9f, 0.9f, 0.85f, 1);
const vec4 kWood(0.62f, 0.45f, 0.26f, 1), kDarkWood(0.38f, 0.25f, 0.13f, 1), kRock(0.45f, 0.42f, 0.4f, 1);

// ---- Beasts: facing +Z ----

void eyes(Model& m, vec3 right, float radius) {
    m.addPair(m.piece("eyes", kBlack, false), ellipsoid(vec3(radius), 6), at(right));
}

Model shark() {
    Model m;
    m.wrapsTextures = true;
    Piece& skin = m.piece("skin", vec4(0.45f, 0.52f, 0.6f, 1));
    m.add(skin, loft({{-1.6f, 0.1f, 0.02f, 0.02f},
                      {-1.2f, 0.05f, 0.12f, 0.16f},
                      {-0.6f, 0, 0.3f, 0.36f},
                      {0, 0, 0.42f, 0.48f},
                      {0.6f, 0, 0.4f, 0.44f},
                      {1.1f, -0.02f, 0.3f, 0.32f},
                      {1.45f, -0.06f, 0.14f, 0.14f},
                      {1.6f, -0.08f, 0.02f, 0.02f}},
                     8));
    m.add(skin, fin({0, 0.42f, 0.35f}, {0, 0.4f, -0.35f}, {0, 1.05f, -0.45f}, 0.06f));    // dorsal fin
    m.add(skin, fin({0, 0.05f, -1.35f}, {0, 0.15f, -1.75f}, {0, 0.95f, -1.95f}, 0.05f));  // upper tail lobe
    m.add(skin, fin({0, 0.0f, -1.4f}, {0, -0.55f, -1.8f}, {0, -0.05f, -1.7f}, 0.05f));    // lower tail lobe
    m.addPair(skin,
              fin({0.3f, -0.22f, 0.5f}, {0.3f, -0.22f, 0.1f}, {1.0f, -0.55f, 0.0f}, 0.05f));  // pectorals
    m.add(m.piece("belly", kBelly, false), ellipsoid({0.32f, 0.24f, 1.0f}), at({0, -0.2f, 0.35f}));
    m.addPair(m.piece("teeth", kWhite, false),
              fin({0.12f, -0.2f, 1.35f}, {0.18f, -0.2f, 1.1f}, {0.16f, -0.3f, 1.22f}, 0.02f));
    eyes(m, {0.25f, 0.1f, 1.05f}, 0.06f);
    m.centre();
    return m;
}

Model whale() {
    Model m;
    m.wrapsTextures = true;
    Piece& skin = m.piece("skin", vec4(0.2f, 0.3f, 0.55f, 1));
    m.add(skin, loft({{-2.1f, 0.15f, 0.05f, 0.03f},
                      {-1.7f, 0.1f, 0.22f, 0.18f},
                      {-1.0f, 0, 0.55f, 0.55f},
                      {-0.2f, 0, 0.78f, 0.75f},
                      {0.8f, 0, 0.8f, 0.76f},
                      {1.6f, -0.02f, 0.66f, 0.6f},
                      {2.0f, -0.05f, 0.42f, 0.4f},
                      {2.15f, -0.08f, 0.05f, 0.05f}},
                     10));
    m.addPair(skin, fin({0, 0.15f, -1.95f}, {0.15f, 0.15f, -2.4f}, {1.1f, 0.15f, -2.6f}, 0.08f));  // flukes
    m.add(skin, fin({0, 0.6f, -0.9f}, {0, 0.55f, -1.4f}, {0, 0.95f, -1.5f}, 0.08f));  // dorsal fin
    m.addPair(skin,
              fin({0.6f, -0.35f, 1.0f}, {0.6f, -0.35f, 0.5f}, {1.5f, -0.8f, 0.25f}, 0.07f));  // flippers
    m.add(m.piece("belly", kBelly, false), ellipsoid({0.62f, 0.45f, 1.4f}), at({0, -0.33f, 0.6f}));
    m.addPair(m.piece("patches", kBelly, false), ellipsoid({0.2f, 0.12f, 0.3f}, 6), at({0.58f, 0.15f, 1.2f}));
    m.add(m.piece("blowhole", kBlack, false), box({0.12f, 0.05f, 0.08f}), at({0, 0.77f, 1.1f}));
    eyes(m, {0.6f, -0.05f, 1.5f}, 0.07f);
    m.centre();
    return m;
}

Model dolphin() {
    Model m;
    m.wrapsTextures = true;
    Piece& skin = m.piece("skin", vec4(0.55f, 0.65f, 0.75f, 1));
    m.add(skin, loft({{-1.5f, 0.12f, 0.03f, 0.03f},
                      {-1.15f, 0.08f, 0.1f, 0.14f},
                      {-0.5f, 0.02f, 0.28f, 0.34f},
                      {0.2f, 0, 0.36f, 0.42f},
                      {0.8f, 0, 0.3f, 0.34f},
                      {1.1f, -0.02f, 0.2f, 0.22f},
                      {1.25f, -0.08f, 0.09f, 0.08f},
                      {1.6f, -0.1f, 0.06f, 0.05f},
                      {1.65f, -0.1f, 0.01f, 0.01f}},
                     8));
    m.add(skin, fin({0, 0.38f, 0.25f}, {0, 0.36f, -0.35f}, {0, 0.78f, -0.5f}, 0.05f));  // dorsal fin
    m.addPair(skin, fin({0, 0.12f, -1.42f}, {0.1f, 0.12f, -1.72f}, {0.62f, 0.12f, -1.85f}, 0.05f));  // flukes
    m.addPair(skin,
              fin({0.28f, -0.2f, 0.6f}, {0.28f, -0.2f, 0.3f}, {0.75f, -0.45f, 0.12f}, 0.04f));  // flippers
    m.add(m.piece("belly", kBelly, false), ellipsoid({0.26f, 0.2f, 0.9f}), at({0, -0.17f, 0.3f}));
    eyes(m, {0.19f, 0.02f, 1.0f}, 0.05f);
    m.centre();
    return m;
}

Model crocodile() {
    Model m;
    m.wrapsTextures = true;
    Piece& skin = m.piece("skin", vec4(0.25f, 0.4f, 0.2f, 1));
    m.add(skin, loft({{-2.2f, 0, 0.02f, 0.02f},
                      {-1.6f, 0, 0.12f, 0.12f},
                      {-0.8f, 0, 0.3f, 0.22f},
                      {0, 0, 0.5f, 0.28f},
                      {0.7f, 0, 0.5f, 0.28f},
                      {1.1f, 0.02f, 0.32f, 0.2f},
                      {1.35f, 0.04f, 0.3f, 0.18f},
                      {1.6f, 0, 0.2f, 0.12f},
                      {2.2f, -0.02f, 0.13f, 0.08f},
                      {2.25f, -0.02f, 0.02f, 0.02f}},
                     6, kPi / 6));
    // Scutes along the back and tail: the crocodile's saw-toothed ridge.
    for (float z = -1.8f; z < 0.8f; z += 0.3f) {
        const float top = z < -0.8f ? 0.12f + (z + 1.6f) * 0.12f : z < 0 ? 0.22f + (z + 0.8f) * 0.07f : 0.28f;
        m.add(skin, fin({0, top - 0.02f, z + 0.1f}, {0, top - 0.02f, z - 0.1f}, {0, top + 0.14f, z - 0.06f},
                        0.05f));
    }
    for (const float z : {0.55f, -0.45f})
        m.addPair(skin, box({0.2f, 0.36f, 0.2f}), at({0.55f, -0.2f, z}, {0, 0, 40}));  // splayed legs
    m.add(m.piece("belly", vec4(0.78f, 0.76f, 0.55f, 1), false), ellipsoid({0.42f, 0.12f, 1.0f}),
          at({0, -0.17f, 0.2f}));
    for (float z = 1.62f; z < 2.15f; z += 0.12f) {
        const float side = 0.17f - (z - 1.6f) * 0.06f;
        m.addPair(m.piece("teeth", kWhite, false),
                  fin({side, -0.05f, z + 0.04f}, {side, -0.05f, z - 0.04f}, {side, -0.14f, z}, 0.02f));
    }
    m.addPair(m.piece("eyes", vec4(0.95f, 0.8f, 0.1f, 1), false), ellipsoid(vec3(0.07f), 6),
              at({0.13f, 0.2f, 1.33f}));
    m.centre();
    return m;
}

// ---- The race course ----

// A rock that reaches up from the seabed to just above the swimming line ("Up": climb over it).
Model rock() {
    Model m;
    Piece& stone = m.piece("stone", kRock);
    m.add(stone,
          loft({{-5.1f, 0, 2.9f, 1.45f},
                {-2.5f, 0, 3.0f, 1.5f},
                {0, 0, 2.8f, 1.4f},
                {2.5f, 0, 2.5f, 1.3f},
                {4.2f, 0.2f, 1.8f, 0.9f},
                {5.1f, 0.4f, 0.6f, 0.3f}},
               9, 0, 0.2f, 11),
          upright({0, 0, 0}));
    Piece& coral = m.piece("coral", vec4(0.95f, 0.45f, 0.55f, 1), false);
    for (const vec3 spot : {vec3(-1.2f, 4.1f, 0.4f), vec3(0.9f, 4.4f, -0.3f), vec3(1.9f, 3.4f, 0.5f)})
        m.add(coral, ellipsoid({0.35f, 0.5f, 0.35f}, 6), at(spot));
    m.centre();
    return m;
}

// A log barrier hanging from a beam down to just below the swimming line ("Down": dive under it).
Model logGate() {
    Model m;
    Piece& wood = m.piece("wood", kWood);
    // Two rows of logs, front and back, on four posts: as deep as the barrier's collider.
    for (const float z : {-1.05f, 1.05f}) {
        for (const float x : {-2.7f, 2.7f}) m.add(wood, cylinder(0.3f, 10.6f), at({x, 0, z}, {90, 0, 0}));
        m.add(wood, cylinder(0.3f, 6.0f), at({0, 4.9f, z}, {0, 90, 0}));
        for (const float y : {-4.85f, -4.0f, -3.15f})
            m.add(wood, cylinder(0.42f, 6.0f, 7), at({0, y, z}, {0, 90, 0}));
    }
    for (const float x : {-2.7f, 2.7f})
        for (const float y : {-4.0f, 4.9f}) m.add(wood, cylinder(0.25f, 2.1f), at({x, y, 0}));
    // A striped warning board the swimmer sees coming.
    for (int i = 0; i < 6; ++i)
        m.add(m.piece(i % 2 ? "stripe dark" : "stripe bright", i % 2 ? kBlack : vec4(0.98f, 0.8f, 0.1f, 1),
                      false),
              box({0.9f, 0.6f, 0.1f}), at({-2.25f + 0.9f * static_cast<float>(i), -2.3f, -1.5f}));
    m.centre();
    return m;
}

// A reef wall beside the outer lanes: rock columns of uneven height with coral on top.
Model reefWall() {
    Model m;
    Piece& stone = m.piece("stone", vec4(0.9f, 0.45f, 0.4f, 1));
    const vec4 corals[] = {{1.0f, 0.6f, 0.2f, 1}, {0.7f, 0.3f, 0.8f, 1}, {0.95f, 0.9f, 0.4f, 1}};
    for (int i = 0; i < 7; ++i) {
        const float z = -12.8f + 4.27f * static_cast<float>(i);
        const float height = 8.0f + 4.0f * noise(i, 0, 5);
        m.add(stone,
              rooted({{0, 0, 1.0f, 2.2f}, {height * 0.6f, 0, 0.9f, 2.0f}, {height, 0, 0.4f, 1.0f}}, 7, 0, 0.25f,
                     i),
              at({0, -6.0f, z}, {-90, 0, 0}));
        const vec4 colour = corals[i % 3];
        m.add(m.piece("coral " + std::to_string(i % 3), colour, false), ellipsoid({0.3f, 0.6f, 0.3f}, 6),
              at({0, height - 6.0f, z + 0.6f}));
    }
    m.add(stone, box({2.0f, 0.2f, 30.0f}), at({0, -5.9f, 0}));  // the footing the columns stand on
    m.centre();
    return m;
}

// The sea floor under the course: low dunes, in bands across it (a piece each), so the view leaves out
// those behind it and shades plainly those the deep water has swallowed.
Model seabed() {
    Model m;
    constexpr int kCellsZ = 28, kBandCells = 4;
    for (int band = 0; band * kBandCells < kCellsZ; ++band)
        m.add(m.piece("sand " + std::to_string(band + 1), vec4(0.76f, 0.7f, 0.5f, 1)),
              grid(600, 800, 20, kCellsZ, [](int i, int j) { return 1.2f * noise(i, j, 3) - 0.6f; },
                   band * kBandCells, (band + 1) * kBandCells));
    m.centre();
    return m;
}

// The finish gate across all four lanes (36 wide): chequered banner on two posts, buoys on the water.
Model finishLine() {
    Model m;
    const float half = 18.0f;
    Piece& posts = m.piece("posts", vec4(0.85f, 0.15f, 0.1f, 1));
    for (const float x : {-half, half}) m.add(posts, cylinder(0.5f, 10.0f), at({x, 4.0f, 0}, {90, 0, 0}));
    for (int i = 0; i < 12; ++i)
        for (int row = 0; row < 2; ++row) {
            const bool dark = (i + row) % 2 == 1;
            m.add(m.piece(dark ? "chequer dark" : "chequer light", dark ? kBlack : kWhite, false),
                  box({3.0f, 1.0f, 0.2f}),
                  at({-half + 1.5f + 3.0f * static_cast<float>(i), 7.5f + static_cast<float>(row), 0}));
        }
    m.add(m.piece("rope", kWhite, false), cylinder(0.06f, 2 * half), at({0, 0.15f, 0}, {0, 90, 0}));
    for (int i = 0; i <= 12; ++i)
        m.add(m.piece(i % 2 ? "buoy white" : "buoy red", i % 2 ? kWhite : vec4(0.9f, 0.1f, 0.1f, 1), false),
              ellipsoid(vec3(0.4f), 6), at({-half + 3.0f * static_cast<float>(i), 0.15f, 0}));
    m.centre();
    return m;
}

// The marker at a course waypoint (hidden in the race): a small diamond.
Model waypoint() {
    Model m;
    m.add(m.piece("marker", vec4(0.1f, 0.9f, 0.2f, 0.6f)),
          loft({{-0.5f, 0, 0, 0}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0, 0}}, 4), upright({0, 0, 0}));
    return m;
}

// ---- Scenery ----

// A patch of sea floor (160 x 400) strewn with coral clumps, laid under the courses.
Model coralGarden() {
    Model m;
    const vec4 colours[] = {
        {1.0f, 0.5f, 0.3f, 1}, {0.85f, 0.35f, 0.7f, 1}, {0.95f, 0.85f, 0.35f, 1}, {0.4f, 0.75f, 0.8f, 1}};
    for (int i = 0; i < 40; ++i) {
        const vec3 spot(160.0f * (noise(i, 1, 21) - 0.5f), 0, 400.0f * (noise(i, 2, 21) - 0.5f));
        const float size = 1.5f + 2.5f * noise(i, 3, 21);
        Piece& coral = m.piece("coral " + std::to_string(i % 4), colours[i % 4]);
        for (int branch = 0; branch < 3; ++branch) {
            const float lean = 40.0f * (static_cast<float>(branch) - 1.0f);
            // Rooted in the sand, tapering to a point.
            m.add(coral,
                  rooted({{0, 0, 0.3f * size, 0.3f * size}, {size, 0, 0.2f * size, 0.2f * size}, {1.6f * size, 0, 0, 0}},
                         5),
                  at(spot, {-90, 120.0f * static_cast<float>(i % 3), lean}));
        }
    }
    m.centre();
    return m;
}

// Kelp strands rising from the floor (160 x 400), for the deeper levels.
Model kelpForest() {
    Model m;
    Piece& kelp = m.piece("kelp", vec4(0.25f, 0.55f, 0.2f, 1));
    for (int i = 0; i < 60; ++i) {
        const vec3 root(160.0f * (noise(i, 1, 23) - 0.5f), 0, 400.0f * (noise(i, 2, 23) - 0.5f));
        const float height = 4.0f + 4.0f * noise(i, 3, 23), sway = 0.8f * (noise(i, 4, 23) - 0.5f);
        m.add(kelp,
              fin(root + vec3(-0.3f, 0, 0), root + vec3(0.3f, 0, 0), root + vec3(sway, height, 0.2f), 0.05f));
        m.add(kelp, fin(root + vec3(0, 0, -0.3f), root + vec3(0, 0, 0.3f),
                        root + vec3(0.2f, 0.8f * height, -sway), 0.05f));
    }
    m.centre();
    return m;
}

Model sailboat() {
    Model m;
    m.add(
        m.piece("hull", vec4(0.95f, 0.95f, 0.9f, 1)),
        loft(
            {{-4.0f, 0, 1.0f, 0.6f}, {-2.0f, 0, 1.6f, 0.9f}, {1.5f, 0, 1.5f, 0.9f}, {4.0f, 0.3f, 0.1f, 0.3f}},
            6, kPi / 6));
    m.add(m.piece("mast", kDarkWood), cylinder(0.12f, 9.0f, 6), at({0, 4.5f, 0.5f}, {90, 0, 0}));
    m.add(m.piece("sail", vec4(0.9f, 0.3f, 0.25f, 1)),
          fin({0, 1.2f, 0.3f}, {0, 1.2f, -3.2f}, {0, 8.8f, 0.3f}, 0.05f));
    m.centre();
    return m;
}

Model fishingBoat() {
    Model m;
    m.add(m.piece("hull", vec4(0.2f, 0.35f, 0.6f, 1)),
          loft({{-4.5f, 0, 1.6f, 1.0f}, {1.5f, 0, 1.8f, 1.1f}, {4.5f, 0.4f, 0.2f, 0.5f}}, 6, kPi / 6));
    m.add(m.piece("cabin", vec4(0.95f, 0.95f, 0.9f, 1)), box({2.4f, 1.8f, 2.4f}), at({0, 1.8f, -1.5f}));
    m.add(m.piece("roof", vec4(0.8f, 0.2f, 0.15f, 1)), box({2.7f, 0.2f, 2.8f}), at({0, 2.8f, -1.5f}));
    m.add(m.piece("mast", kDarkWood), cylinder(0.1f, 6.0f, 6), at({0, 3.5f, 1.8f}, {90, 0, 0}));
    m.centre();
    return m;
}

// ---- Story-level props and the walking character, sized as the story levels' colliders ----

// Half a metre on a side, boards in a dark frame.
Model crate() {
    Model m;
    m.add(m.piece("boards", kWood), box(vec3(0.46f)));
    Piece& frame = m.piece("frame", kDarkWood, false);
    for (const float a : {-0.225f, 0.225f})
        for (const float b : {-0.225f, 0.225f}) {
            m.add(frame, box({0.5f, 0.05f, 0.05f}), at({0, a, b}));
            m.add(frame, box({0.05f, 0.5f, 0.05f}), at({a, 0, b}));
            m.add(frame, box({0.05f, 0.05f, 0.5f}), at({a, b, 0}));
        }
    m.centre();
    return m;
}

// Half a metre tall and across, with two iron hoops.
Model barrel() {
    Model m;
    m.add(m.piece("staves", vec4(0.55f, 0.35f, 0.18f, 1)),
          loft({{-0.25f, 0, 0.21f, 0.21f}, {0, 0, 0.24f, 0.24f}, {0.25f, 0, 0.21f, 0.21f}}, 10),
          upright({0, 0, 0}));
    Piece& hoops = m.piece("hoops", vec4(0.3f, 0.3f, 0.32f, 1), false);
    for (const float y : {-0.15f, 0.15f})
        m.add(hoops, cylinder(0.235f, 0.03f, 10), at({0, y, 0}, {90, 0, 0}));
    m.centre();
    return m;
}

// A 60 cm cardboard box with tape across the top.
Model parcel() {
    Model m;
    m.add(m.piece("cardboard", vec4(0.75f, 0.58f, 0.38f, 1)), box(vec3(0.6f)));
    Piece& tape = m.piece("tape", vec4(0.85f, 0.8f, 0.65f, 1), false);
    m.add(tape, box({0.1f, 0.61f, 0.61f}));
    m.add(tape, box({0.61f, 0.61f, 0.1f}));
    m.centre();
    return m;
}

// 2.5 m long, 1 m tall, 0.8 m deep: two sides, three boards and a back.
Model shelf() {
    Model m;
    Piece& wood = m.piece("wood", kWood);
    for (const float x : {-1.21f, 1.21f}) m.add(wood, box({0.08f, 1.0f, 0.8f}), at({x, 0, 0}));
    for (const float y : {-0.47f, 0.0f, 0.47f}) m.add(wood, box({2.34f, 0.06f, 0.78f}), at({0, y, 0}));
    m.add(m.piece("back", kDarkWood, false), box({2.5f, 1.0f, 0.03f}), at({0, 0, -0.385f}));
    m.centre();
    return m;
}

// A control desk, 1.2 by 0.6 and 1 m to the top of its screen.
Model consoleDesk() {
    Model m;
    Piece& body = m.piece("desk", vec4(0.55f, 0.57f, 0.6f, 1));
    m.add(body, box({1.2f, 0.7f, 0.6f}), at({0, -0.15f, 0}));
    m.add(m.piece("screen frame", vec4(0.15f, 0.15f, 0.17f, 1), false), box({0.7f, 0.3f, 0.06f}),
          at({0, 0.35f, -0.2f}));
    m.add(m.piece("screen", vec4(0.2f, 0.7f, 0.9f, 1), false), box({0.62f, 0.22f, 0.01f}),
          at({0, 0.35f, -0.165f}));
    const vec4 lights[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.85f, 0.3f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 3; ++i)
        m.add(m.piece("button " + std::to_string(i), lights[i], false), box({0.08f, 0.03f, 0.08f}),
              at({-0.25f + 0.25f * static_cast<float>(i), 0.215f, 0.12f}));
    m.centre();
    return m;
}

// A four-legged table of the given size, its legs set in 8 cm from the edges.
Model table(vec3 size) {
    Model m;
    Piece& wood = m.piece("wood", kWood);
    m.add(wood, box({size.x, 0.08f, size.z}), at({0, size.y / 2, 0}));
    const float legX = size.x / 2 - 0.08f, legZ = size.z / 2 - 0.08f;
    for (const float x : {-legX, legX})
        for (const float z : {-legZ, legZ}) m.add(wood, box({0.08f, size.y, 0.08f}), at({x, 0, z}));
    m.centre();
    return m;
}

// A stone gate post, 0.6 by 0.6 and 3 m tall, with a cap.
Model gatePost() {
    Model m;
    m.add(m.piece("stone", vec4(0.6f, 0.58f, 0.55f, 1)), box({0.54f, 2.8f, 0.54f}), at({0, -0.1f, 0}));
    m.add(m.piece("cap", vec4(0.45f, 0.43f, 0.42f, 1), false), box({0.6f, 0.2f, 0.6f}), at({0, 1.4f, 0}));
    m.centre();
    return m;
}

// A brick wall 3 m tall and 0.4 m thick along X (or Z), with darker courses every half metre.
Model wall(float length, bool alongZ) {
    Model m;
    const glm::mat4 turn = alongZ ? at(vec3(0), {0, 90, 0}) : glm::mat4(1.0f);
    m.add(m.piece("bricks", vec4(0.7f, 0.45f, 0.35f, 1)), box({length, 3.0f, 0.36f}), turn);
    Piece& courses = m.piece("courses", vec4(0.5f, 0.32f, 0.25f, 1), false);
    for (int i = 0; i < 6; ++i)
        m.add(courses, box({length, 0.05f, 0.4f}), turn * at({0, -1.25f + 0.5f * static_cast<float>(i), 0}));
    m.add(courses, box({length, 0.1f, 0.4f}), turn * at({0, 1.45f, 0}));
    m.centre();
    return m;
}

// A 60 m square of floor, 1 m thick, in tiles of two shades.
Model ground() {
    Model m;
    m.add(m.piece("floor", vec4(0.55f, 0.55f, 0.5f, 1)), box({60.0f, 0.98f, 60.0f}), at({0, -0.01f, 0}));
    Piece& tiles = m.piece("tiles", vec4(0.48f, 0.48f, 0.44f, 1), false);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            if ((i + j) % 2 == 0)
                m.add(tiles, box({5.0f, 0.02f, 5.0f}),
                      at({-27.5f + 5.0f * static_cast<float>(i), 0.49f,
                          -27.5f + 5.0f * static_cast<float>(j)}));
    m.centre();
    return m;
}

// A hanging lamp: the bulb takes the renderer's material (lit or not), the shade and cord keep theirs.
Model lamp() {
    Model m;
    m.add(m.piece("bulb", vec4(1.0f, 0.95f, 0.7f, 1)), ellipsoid(vec3(0.12f), 8), at({0, -0.1f, 0}));
    Piece& shade = m.piece("shade", vec4(0.2f, 0.35f, 0.3f, 1), false);
    m.add(shade, loft({{0, 0, 0.3f, 0.3f}, {0.15f, 0, 0.12f, 0.12f}, {0.2f, 0, 0.04f, 0.04f}}, 10),
          upright({0, -0.05f, 0}));
    m.add(shade, cylinder(0.015f, 0.6f, 4), at({0, 0.45f, 0}, {90, 0, 0}));
    m.centre();
    return m;
}

// A 4 by 3 loading bay marked on the floor: the bright stripes take the renderer's material.
Model loadingBay() {
    Model m;
    Piece& bright = m.piece("stripes", vec4(0.95f, 0.8f, 0.1f, 1));
    Piece& dark = m.piece("gaps", vec4(0.15f, 0.15f, 0.15f, 1), false);
    for (int i = 0; i < 8; ++i)
        m.add(i % 2 ? dark : bright, box({0.5f, 0.1f, 3.0f}),
              at({-1.75f + 0.5f * static_cast<float>(i), 0, 0}));
    m.centre();
    return m;
}

// A yard crane about 4 m tall: tower, jib, counterweight and hook.
Model crane() {
    Model m;
    Piece& steel = m.piece("steel", vec4(0.95f, 0.7f, 0.1f, 1));
    m.add(steel, box({0.4f, 4.0f, 0.4f}));
    m.add(steel, box({4.0f, 0.3f, 0.3f}), at({1.0f, 1.85f, 0}));
    m.add(m.piece("counterweight", vec4(0.35f, 0.35f, 0.38f, 1), false), box({0.6f, 0.5f, 0.5f}),
          at({-0.8f, 1.6f, 0}));
    m.add(m.piece("cable", kBlack, false), box({0.03f, 1.4f, 0.03f}), at({2.7f, 1.0f, 0}));
    m.add(m.piece("hook", vec4(0.3f, 0.3f, 0.32f, 1), false), box({0.2f, 0.2f, 0.1f}), at({2.7f, 0.25f, 0}));
    m.centre();
    return m;
}

// A flat hand cart, 1.2 by 0.7 and half a metre to its handle.
Model cart() {
    Model m;
    m.add(m.piece("bed", kWood), box({1.2f, 0.06f, 0.7f}), at({0, -0.08f, 0}));
    m.add(m.piece("handle", vec4(0.3f, 0.3f, 0.32f, 1), false), box({0.04f, 0.4f, 0.7f}),
          at({-0.58f, 0.15f, 0}));
    for (const float z : {-0.33f, 0.33f})  // wheels on axles along Z: the cart runs along X
        m.addPair(m.piece("wheels", kBlack, false), cylinder(0.1f, 0.05f, 8), at({0.4f, -0.15f, z}));
    m.centre();
    return m;
}

// The guide arrow of a character or a vehicle: lying flat and pointing along +Z, so turned about the
// vertical it points along the ground.
Model arrow() {
    Model m;
    Piece& arrowPiece = m.piece("arrow", vec4(0.1f, 0.9f, 0.2f, 1));
    m.add(arrowPiece, loft({{0.2f, 0, 0.36f, 0.04f}, {0.8f, 0, 0.01f, 0.02f}}, 6));
    m.add(arrowPiece, box({0.2f, 0.06f, 0.55f}), at({0, 0, -0.03f}));
    m.centre();
    return m;
}

// 1.8 m tall, facing +Z, centred (the story walker's body sits 0.9 m up); the arms and legs hang from
// the skeleton's shoulders (0.25 m out) and hips (0.15 m out). The shirt takes a renderer's material.
Model walker() {
    Model m;
    Piece& shirt = m.piece("shirt", vec4(0.2f, 0.5f, 0.85f, 1));
    m.add(shirt, box({0.44f, 0.62f, 0.26f}), at({0, 0.27f, 0}));
    m.addPair(shirt, box({0.13f, 0.56f, 0.15f}), at({0.29f, 0.28f, 0}));
    m.addPair(m.piece("trousers", vec4(0.2f, 0.22f, 0.35f, 1), false), box({0.18f, 0.86f, 0.2f}),
              at({0.12f, -0.45f, 0}));
    m.addPair(m.piece("shoes", kBlack, false), box({0.2f, 0.08f, 0.3f}), at({0.12f, -0.86f, 0.04f}));
    Piece& skin = m.piece("skin", vec4(0.93f, 0.75f, 0.6f, 1), false);
    m.addPair(skin, box(vec3(0.12f)), at({0.29f, -0.05f, 0}));
    m.add(skin, box({0.1f, 0.08f, 0.1f}), at({0, 0.62f, 0}));
    m.add(skin, box({0.26f, 0.26f, 0.25f}), at({0, 0.75f, 0}));
    m.add(m.piece("hair", vec4(0.3f, 0.2f, 0.1f, 1), false), box({0.28f, 0.06f, 0.27f}),
          at({0, 0.88f, -0.01f}));
    eyes(m, {0.06f, 0.77f, 0.125f}, 0.022f);
    m.centre();
    return m;
}

// The walker seated, as the rider of the bike (legs astride) or, smaller and without the legs that the
// car's body hides, its driver: facing +Z, centred, thighs forward, shins down and the hands forward on
// a handlebar or wheel. The shirt takes a renderer's material.
Model seated(bool legs, float size) {
    Model m;
    Piece& shirt = m.piece("shirt", vec4(0.2f, 0.5f, 0.85f, 1));
    m.add(shirt, box({0.44f, 0.6f, 0.26f}), at({0, 0.32f, 0}, {8, 0, 0}));
    m.addPair(shirt, box({0.13f, 0.13f, 0.42f}), at({0.27f, 0.46f, 0.22f}, {20, 0, 0}));
    if (legs) {
        Piece& trousers = m.piece("trousers", vec4(0.2f, 0.22f, 0.35f, 1), false);
        m.addPair(trousers, box({0.18f, 0.18f, 0.46f}), at({0.12f, 0, 0.2f}));
        m.addPair(trousers, box({0.16f, 0.44f, 0.18f}), at({0.12f, -0.2f, 0.42f}));
    }
    Piece& skin = m.piece("skin", vec4(0.93f, 0.75f, 0.6f, 1), false);
    m.addPair(skin, box(vec3(0.11f)), at({0.27f, 0.38f, 0.46f}));
    m.add(skin, box({0.26f, 0.26f, 0.25f}), at({0, 0.8f, 0.04f}));
    m.add(m.piece("hair", vec4(0.3f, 0.2f, 0.1f, 1), false), box({0.28f, 0.06f, 0.27f}),
          at({0, 0.93f, 0.03f}));
    eyes(m, {0.06f, 0.82f, 0.165f}, 0.022f);
    m.scale(size);
    m.centre();
    return m;
}

// ---- The harbour: vehicles, the town square and the road, sized as the harbour's colliders ----

const vec4 kGlass(0.55f, 0.75f, 0.85f, 1), kCarGlass(0.6f, 0.8f, 0.9f, 0.3f), kStone(0.72f, 0.7f, 0.66f, 1),
    kSteel(0.3f, 0.3f, 0.32f, 1);

// A wheel of the given radius and width on an axle along X.
void wheel(Model& m, vec3 centre, float radius, float width) {
    m.add(m.piece("tyres", kBlack, false), cylinder(radius, width, 10), at(centre, {0, 90, 0}));
    m.add(m.piece("hubs", vec4(0.75f, 0.75f, 0.78f, 1), false), cylinder(radius * 0.45f, width * 1.1f, 6),
          at(centre, {0, 90, 0}));
}

// A small car 2 m wide, 1.2 m tall and 4 m long, facing +Z: the body takes the renderer's material.
// The cabin is a glass roof on four pillars behind see-through windows, so whoever drives shows inside
// from the chase camera above and behind.
Model car() {
    Model m;
    Piece& paint = m.piece("paint", vec4(0.8f, 0.15f, 0.15f, 1));
    m.add(paint, box({1.9f, 0.5f, 4.0f}), at({0, 0.55f, 0}));
    for (const float z : {-1.2f, 0.7f}) m.addPair(paint, box({0.1f, 0.4f, 0.1f}), at({0.75f, 1.0f, z}));
    m.addPair(paint, box({0.1f, 0.08f, 2.0f}), at({0.75f, 1.16f, -0.25f}));
    Piece& glass = m.piece("windows", kCarGlass, false);
    m.add(glass, box({1.5f, 0.06f, 1.9f}), at({0, 1.17f, -0.25f}));
    m.add(glass, box({1.62f, 0.26f, 1.8f}), at({0, 0.98f, -0.25f}));
    m.add(glass, box({1.5f, 0.26f, 2.02f}), at({0, 0.98f, -0.25f}));
    m.add(m.piece("bumpers", kSteel, false), box({1.94f, 0.14f, 4.04f}), at({0, 0.37f, 0}));
    m.addPair(m.piece("headlights", vec4(1.0f, 0.95f, 0.7f, 1), false), box({0.35f, 0.14f, 0.04f}),
              at({0.6f, 0.62f, 2.0f}));
    m.addPair(m.piece("tail lights", vec4(0.9f, 0.1f, 0.1f, 1), false), box({0.35f, 0.12f, 0.04f}),
              at({0.6f, 0.62f, -2.0f}));
    for (const float z : {-1.3f, 1.3f})
        for (const float x : {-0.85f, 0.85f}) wheel(m, {x, 0.3f, z}, 0.3f, 0.28f);
    m.centre();
    return m;
}

// A motorbike 0.6 m across its handlebar, 1 m tall and 2 m long, facing +Z: the frame and tank take the
// renderer's material.
Model bike() {
    Model m;
    Piece& frame = m.piece("frame", vec4(0.15f, 0.15f, 0.2f, 1));
    m.add(frame, box({0.3f, 0.3f, 0.8f}), at({0, 0.62f, 0.1f}));
    m.add(frame, box({0.12f, 0.12f, 1.0f}), at({0, 0.45f, -0.25f}, {-15, 0, 0}));
    m.add(m.piece("seat", kBlack, false), box({0.28f, 0.1f, 0.6f}), at({0, 0.8f, -0.4f}));
    Piece& steel = m.piece("steel", vec4(0.7f, 0.7f, 0.72f, 1), false);
    m.add(steel, box({0.06f, 0.65f, 0.06f}), at({0, 0.62f, 0.72f}, {-20, 0, 0}));
    m.add(steel, box({0.6f, 0.05f, 0.05f}), at({0, 0.97f, 0.62f}));
    m.add(steel, cylinder(0.05f, 0.7f, 6), at({0.2f, 0.3f, -0.45f}));  // exhaust
    m.add(m.piece("headlight", vec4(1.0f, 0.95f, 0.7f, 1), false), box({0.14f, 0.12f, 0.05f}),
          at({0, 0.85f, 0.8f}));
    for (const float z : {-0.68f, 0.68f}) wheel(m, {0, 0.33f, z}, 0.33f, 0.12f);
    m.centre();
    return m;
}

// A slab of the given size, its top paved in tiles of two shades a `tile` on a side (the first shade
// takes the renderer's material).
Model paving(vec3 size, float tile, vec4 dark) {
    Model m;
    m.add(m.piece("paving", kStone), box({size.x, size.y - 0.02f, size.z}), at({0, -0.01f, 0}));
    Piece& tiles = m.piece("tiles", dark, false);
    const int across = static_cast<int>(size.x / tile), along = static_cast<int>(size.z / tile);
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j)
            if ((i + j) % 2 == 0)
                m.add(tiles, box({tile, 0.02f, tile}),
                      at({(static_cast<float>(i) + 0.5f) * tile - size.x / 2, size.y / 2 - 0.01f,
                          (static_cast<float>(j) + 0.5f) * tile - size.z / 2}));
    m.centre();
    return m;
}

// The harbour road, 12 m wide and 100 m long: asphalt with white edges and a dashed middle line.
Model road() {
    Model m;
    m.add(m.piece("asphalt", vec4(0.25f, 0.25f, 0.27f, 1)), box({12.0f, 0.98f, 100.0f}), at({0, -0.01f, 0}));
    Piece& lines = m.piece("lines", kWhite, false);
    for (const float x : {-5.6f, 5.6f}) m.add(lines, box({0.15f, 0.02f, 100.0f}), at({x, 0.49f, 0}));
    for (int i = 0; i < 12; ++i)
        m.add(lines, box({0.2f, 0.02f, 4.0f}), at({0, 0.49f, -46.0f + 8.0f * static_cast<float>(i)}));
    m.centre();
    return m;
}

// A stone fountain 3 m across and 1.5 m tall: the water takes the renderer's material.
Model fountain() {
    Model m;
    Piece& stone = m.piece("stone", kStone, false);
    Piece& water = m.piece("water", vec4(0.2f, 0.4f, 0.8f, 1));
    m.add(stone, cylinder(1.5f, 0.5f, 12), upright({0, 0.25f, 0}));
    m.add(water, cylinder(1.32f, 0.04f, 12), upright({0, 0.51f, 0}));
    m.add(stone, cylinder(0.18f, 0.8f, 8), upright({0, 0.9f, 0}));
    m.add(stone, loft({{0, 0, 0.15f, 0.15f}, {0.15f, 0, 0.55f, 0.55f}}, 10), upright({0, 1.2f, 0}));
    m.add(water, ellipsoid({0.16f, 0.15f, 0.16f}, 8), upright({0, 1.35f, 0}));
    m.centre();
    return m;
}

// A park bench 1 m deep, half a metre tall and 2.5 m long along Z: the slats take the renderer's material.
Model bench() {
    Model m;
    Piece& slats = m.piece("slats", kWood);
    for (const float x : {-0.3f, 0.0f, 0.3f}) m.add(slats, box({0.26f, 0.06f, 2.5f}), at({x, 0.22f, 0}));
    Piece& legs = m.piece("legs", kSteel, false);
    for (const float z : {-1.0f, 1.0f}) {
        m.add(legs, box({1.0f, 0.06f, 0.08f}), at({0, 0.16f, z}));
        for (const float x : {-0.42f, 0.42f}) m.add(legs, box({0.06f, 0.44f, 0.06f}), at({x, -0.03f, z}));
    }
    m.centre();
    return m;
}

// A sign board 2 m wide and 1 m tall on edge along Z, in a dark frame: the board takes the renderer's
// material (the closed sign red, the open one green).
Model sign() {
    Model m;
    m.add(m.piece("board", vec4(0.9f, 0.2f, 0.2f, 1)), box({0.14f, 0.84f, 1.84f}));
    Piece& frame = m.piece("frame", kBlack, false);
    for (const float y : {-0.46f, 0.46f}) m.add(frame, box({0.2f, 0.08f, 2.0f}), at({0, y, 0}));
    for (const float z : {-0.96f, 0.96f}) m.add(frame, box({0.2f, 1.0f, 0.08f}), at({0, 0, z}));
    m.add(m.piece("band", kWhite, false), box({0.16f, 0.16f, 1.2f}));
    m.centre();
    return m;
}

// A stop line across the road, 10 m by half a metre: blocks of the renderer's material between white.
Model stopLine() {
    Model m;
    for (int i = 0; i < 10; ++i)
        m.add(i % 2 ? m.piece("white", kWhite, false) : m.piece("blocks", vec4(0.2f, 0.9f, 0.9f, 1)),
              box({1.0f, 0.05f, 0.5f}), at({-4.5f + static_cast<float>(i), 0, 0}));
    m.centre();
    return m;
}

// The water of the harbour basin by the quay, 30 by 8 m, with a chop 20 cm high.
Model harbourWater() {
    Model m;
    m.add(m.piece("water", vec4(0.2f, 0.4f, 0.8f, 1)),
          grid(30, 8, 30, 8, [](int i, int j) { return 0.2f * noise(i, j, 13); }));
    m.centre();
    return m;
}

// The post office by the first stop, 6 m square and 4 m tall: the walls take the renderer's material.
Model postOffice() {
    Model m;
    m.add(m.piece("walls", vec4(0.95f, 0.8f, 0.2f, 1)), box({5.8f, 3.4f, 5.8f}), at({0, -0.3f, 0}));
    m.add(m.piece("roof", vec4(0.6f, 0.2f, 0.15f, 1), false), box({6.0f, 0.6f, 6.0f}), at({0, 1.7f, 0}));
    // Its door and windows face the road (+X).
    m.add(m.piece("door", kDarkWood, false), box({0.1f, 2.2f, 1.2f}), at({2.92f, -0.9f, 0}));
    Piece& glass = m.piece("windows", kGlass, false);
    for (const float z : {-1.8f, 1.8f}) m.add(glass, box({0.1f, 1.0f, 1.2f}), at({2.92f, 0, z}));
    m.add(m.piece("sign", vec4(0.15f, 0.3f, 0.7f, 1), false), box({0.12f, 0.5f, 3.0f}), at({2.95f, 1.1f, 0}));
    m.centre();
    return m;
}

// The tunnel the road runs through: 16 m wide, 7 m tall and 12 m long, an opening 12 m wide and 6 m
// tall. The walls take the renderer's material.
Model tunnel() {
    Model m;
    Piece& walls = m.piece("walls", kStone);
    m.addPair(walls, box({1.8f, 7.0f, 12.0f}), at({7.1f, 0, 0}));
    m.add(walls, box({16.0f, 1.0f, 12.0f}), at({0, 3.0f, 0}));
    Piece& trim = m.piece("portal", kRock, false);
    for (const float z : {-6.1f, 6.1f}) {
        m.add(trim, box({16.0f, 1.0f, 0.2f}), at({0, 3.0f, z}));
        m.addPair(trim, box({1.8f, 6.0f, 0.2f}), at({7.1f, -0.5f, z}));
    }
    m.centre();
    return m;
}

// ---- Writing glTF ----

// Texture coordinates wrapped around the body's length: u around the Z axis, v from tail to snout.
// A triangle across the seam under the belly takes its corners from the same side of it.
std::vector<glm::vec2> wrappedUvs(const Piece& piece, float zLow, float zHigh) {
    std::vector<glm::vec2> uvs;
    for (std::size_t i = 0; i < piece.triangles.size(); i += 3) {
        glm::vec2 corner[3];
        for (int k = 0; k < 3; ++k) {
            const vec3& p = piece.triangles[i + static_cast<std::size_t>(k)];
            corner[k] = {std::atan2(p.x, -p.y) / (2 * kPi) + 0.5f, (p.z - zLow) / (zHigh - zLow)};
        }
        const float widest = std::max({corner[0].x, corner[1].x, corner[2].x});
        for (glm::vec2& uv : corner) {
            if (widest - uv.x > 0.5f) uv.x += 1.0f;
            uvs.push_back(uv);
        }
    }
    return uvs;
}

// The glTF document of a model: one primitive per piece, flat normals, every array in one buffer, kept
// in a .bin file of the model's name beside it (read far faster than a buffer written inside the text).
class GltfWriter {
public:
    nlohmann::json write(const std::string& name, const Model& model) {
        using nlohmann::json;
        const Bounds around = model.bounds();
        json primitives = json::array();
        for (const Piece& piece : model.pieces()) {
            json attributes = {{"POSITION", positions(piece)}, {"NORMAL", normals(piece)}};
            if (model.wrapsTextures && piece.paintable)
                attributes["TEXCOORD_0"] = uvs(wrappedUvs(piece, around.low.z, around.high.z));
            primitives.push_back({{"attributes", attributes}, {"material", materials_.size()}});
            materials_.push_back(material(piece));
        }
        return {{"asset", {{"version", "2.0"}, {"generator", "Finwhirl modelgen"}}},
                {"scene", 0},
                {"scenes", {{{"nodes", {0}}}}},
                {"nodes", {{{"name", name}, {"mesh", 0}}}},
                {"meshes", {{{"name", name}, {"primitives", primitives}}}},
                {"materials", materials_},
                {"accessors", accessors_},
                {"bufferViews", views_},
                {"buffers", {{{"byteLength", bytes_.size()}, {"uri", name + ".bin"}}}}};
    }
    // The buffer the document names, to be written beside it.
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::size_t positions(const Piece& piece) {
        Bounds around;
        around.take(piece.triangles);
        const std::size_t at = bytes_.size();
        append(piece.triangles.data(), piece.triangles.size() * sizeof(vec3));
        return accessor(at, piece.triangles.size(), "VEC3",
                        {{"min", {around.low.x, around.low.y, around.low.z}},
                         {"max", {around.high.x, around.high.y, around.high.z}}});
    }

    std::size_t normals(const Piece& piece) {
        const std::size_t at = bytes_.size();
        for (std::size_t i = 0; i < piece.triangles.size(); i += 3) {
            const vec3& a = piece.triangles[i];
            const vec3 normal =
                glm::normalize(glm::cross(piece.triangles[i + 1] - a, piece.triangles[i + 2] - a));
            for (int corner = 0; corner < 3; ++corner) append(&normal, sizeof normal);
        }
        return accessor(at, piece.triangles.size(), "VEC3", {});
    }

    std::size_t uvs(const std::vector<glm::vec2>& coordinates) {
        const std::size_t at = bytes_.size();
        append(coordinates.data(), coordinates.size() * sizeof(glm::vec2));
        return accessor(at, coordinates.size(), "VEC2", {});
    }

    static nlohmann::json material(const Piece& piece) {
        nlohmann::json material = {
            {"name", piece.name},
            {"pbrMetallicRoughness",
             {{"baseColorFactor", {piece.color.r, piece.color.g, piece.color.b, piece.color.a}},
              {"metallicFactor", 0.0},
              {"roughnessFactor", 0.9}}}};
        if (piece.color.a < 1.0f) material["alphaMode"] = "BLEND";
        if (!piece.paintable) material["extras"] = {{"paintable", false}};
        return material;
    }

    void append(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    }

    // An accessor of floats over the bytes from `at` to the end, in a view of its own.
    std::size_t accessor(std::size_t at, std::size_t count, const char* type, nlohmann::json extra) {
        views_.push_back(
            {{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes_.size() - at}, {"target", 34962}});
        nlohmann::json accessor = {
            {"bufferView", views_.size() - 1}, {"componentType", 5126}, {"count", count}, {"type", type}};
        if (!extra.is_null()) accessor.update(extra);
        accessors_.push_back(accessor);
        return accessors_.size() - 1;
    }

    std::vector<unsigned char> bytes_;
    nlohmann::json accessors_ = nlohmann::json::array(), views_ = nlohmann::json::array(),
                   materials_ = nlohmann::json::array();
};

// ---- Costume pictures: grey patterns, tinted by the material's colour ----

struct Picture {
    const char* name;                  // below models/textures/, without ".png"
    float (*shade)(float u, float v);  // brightness at a point, u around the body, v along it
};

// Tiger bars across the flanks and back; the belly (u near 0.5) stays clear.
float stripes(float u, float v) {
    const float bar = std::fmod(v * 9.0f + 0.08f * std::sin(u * 6.0f * kPi), 1.0f);
    return std::abs(u - 0.5f) > 0.14f && bar < 0.32f ? 0.28f : 1.0f;
}

// Rows of shining scales for the gold costumes.
float sparkle(float u, float v) {
    const float x = std::fmod(u * 24.0f + (static_cast<int>(v * 32.0f) % 2) * 0.5f, 1.0f),
                y = std::fmod(v * 32.0f, 1.0f);
    const float d = std::abs(x - 0.5f) + std::abs(y - 0.5f);
    return d < 0.25f ? 1.0f : 0.72f + 0.28f * (0.5f - d);
}

// The crocodile's hide: a grid of plates with dark seams.
float scales(float u, float v) {
    const float x = std::fmod(u * 16.0f, 1.0f), y = std::fmod(v * 28.0f, 1.0f);
    return x < 0.12f || y < 0.15f
               ? 0.45f
               : 0.85f + 0.15f * noise(static_cast<int>(u * 16), static_cast<int>(v * 28), 9);
}

const Picture kPictures[] = {{"stripes", stripes}, {"sparkle", sparkle}, {"scales", scales}};

bool writePicture(const std::filesystem::path& file, const Picture& picture) {
    constexpr int kSize = 128;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float shade =
                picture.shade((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
            const auto grey = static_cast<unsigned char>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255.0f));
            pixels.insert(pixels.end(), {grey, grey, grey});
        }
    return stbi_write_png(file.c_str(), kSize, kSize, 3, pixels.data(), kSize * 3) != 0;
}

// ---- HUD pictures: drawn shapes with a dark rim, so they read over bright water and dark reef alike ----

using glm::vec2;

// A shape of closed outlines; a point is inside when it lies within an odd number of them, so an outline
// within another cuts a hole.
using Outlines = std::vector<std::vector<vec2>>;

// Signed distance from a point to a shape's edges: negative inside.
float shapeDistance(vec2 point, const Outlines& shape) {
    float nearest = glm::dot(point - shape[0][0], point - shape[0][0]);
    float sign = 1.0f;
    for (const std::vector<vec2>& corners : shape)
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const vec2 edge = corners[j] - corners[i], offset = point - corners[i];
            const vec2 foot =
                offset - edge * std::clamp(glm::dot(offset, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::dot(foot, foot));
            const bool above = point.y >= corners[i].y, belowNext = point.y < corners[j].y;
            const bool right = edge.x * offset.y > edge.y * offset.x;
            if ((above && belowNext && right) || (!above && !belowNext && !right)) sign = -sign;
        }
    return sign * std::sqrt(nearest);
}

// Points along an arc about a centre, from one angle to another (degrees, counter-clockwise from +x).
std::vector<vec2> arc(vec2 centre, float radius, float from, float to, int steps) {
    std::vector<vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float angle =
            glm::radians(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
        points.push_back(centre + radius * vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

// An arrow pointing up the picture (v grows upwards), or down it: a broad head on a short shaft.
Outlines arrowShape(bool up) {
    std::vector<vec2> corners = {{0.5f, 0.97f}, {0.95f, 0.52f}, {0.68f, 0.52f}, {0.68f, 0.04f},
                                 {0.32f, 0.04f}, {0.32f, 0.52f}, {0.05f, 0.52f}};
    if (!up)
        for (vec2& corner : corners) corner.y = 1.0f - corner.y;
    return {corners};
}

// A padlock: a broad body under a round shackle, with a keyhole.
Outlines lockShape() {
    std::vector<vec2> outline = {{0.12f, 0.04f}, {0.88f, 0.04f}, {0.88f, 0.56f}, {0.79f, 0.56f}};
    for (const vec2& p : arc({0.5f, 0.62f}, 0.29f, 0.0f, 180.0f, 24)) outline.push_back(p);
    outline.insert(outline.end(), {{0.21f, 0.56f}, {0.12f, 0.56f}});
    std::vector<vec2> opening = {{0.35f, 0.56f}, {0.65f, 0.56f}};
    for (const vec2& p : arc({0.5f, 0.62f}, 0.15f, 0.0f, 180.0f, 20)) opening.push_back(p);
    std::vector<vec2> keyhole = arc({0.5f, 0.34f}, 0.08f, -60.0f, 240.0f, 16);
    keyhole.insert(keyhole.end(), {{0.46f, 0.14f}, {0.54f, 0.14f}});
    return {outline, opening, keyhole};
}

// A five-pointed star, for the shop's celebration.
Outlines starShape() {
    std::vector<vec2> corners;
    for (int i = 0; i < 10; ++i) {
        const float angle = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        corners.push_back(vec2(0.5f) + (i % 2 ? 0.2f : 0.48f) * vec2(std::cos(angle), std::sin(angle)));
    }
    return {corners};
}

// A shark's dorsal fin cutting the water, for the splash: a bowed leading edge up to the tip and a
// hollow trailing edge back down to the water line.
Outlines finShape() {
    constexpr int kSteps = 12;
    const vec2 front{0.04f, 0.06f}, tip{0.7f, 0.96f}, back{0.96f, 0.06f};
    std::vector<vec2> corners;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        corners.push_back(glm::mix(front, tip, t) + vec2(-0.16f, 0.1f) * std::sin(t * glm::pi<float>()));
    }
    for (int i = 1; i < kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        corners.push_back(glm::mix(tip, back, t) + vec2(-0.1f, -0.04f) * std::sin(t * glm::pi<float>()));
    }
    return {corners};
}

struct Icon {
    const char* name;  // below sprites/, without ".png"
    int width, height;
    Outlines shape;
    vec4 fill{1.0f};  // white takes the tint of the image that shows it
};

// Its fill inside a dark rim, smooth at the edge, clear outside.
bool writeIcon(const std::filesystem::path& file, const Icon& icon) {
    constexpr float kRim = 0.07f;
    const vec4 fill = icon.fill, rim(0.04f, 0.1f, 0.22f, 1.0f);
    const float pixel = 1.0f / static_cast<float>(icon.width);
    std::vector<unsigned char> pixels;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const vec2 at((static_cast<float>(x) + 0.5f) / icon.width,
                          1.0f - (static_cast<float>(y) + 0.5f) / icon.height);
            const float inside = -shapeDistance(at, icon.shape);
            vec4 colour = glm::mix(rim, fill, std::clamp((inside - kRim) / pixel + 0.5f, 0.0f, 1.0f));
            colour.a = std::clamp(inside / pixel + 0.5f, 0.0f, 1.0f);
            for (int c = 0; c < 4; ++c)
                pixels.push_back(static_cast<unsigned char>(std::lround(colour[c] * 255.0f)));
        }
    return stbi_write_png(file.c_str(), icon.width, icon.height, 4, pixels.data(), icon.width * 4) != 0;
}

const Icon kIcons[] = {{"swipe_up", 96, 128, arrowShape(true)},
                       {"swipe_down", 96, 128, arrowShape(false)},
                       {"lock", 96, 96, lockShape(), {1.0f, 0.8f, 0.26f, 1.0f}},
                       {"star", 64, 64, starShape()},
                       {"fin", 200, 180, finShape()}};

// ---- Costume pictures for the shop's buttons: each beast in its costume, drawn from its model ----

// What a costume's material says: its colour and the pattern picture it is painted with, if any.
struct Costume {
    vec4 color{1.0f};
    float (*pattern)(float u, float v) = nullptr;
};

// The costume a material of content-dir/materials/beasts.json gives the beast's paintable pieces.
bool readCostume(const std::filesystem::path& materials, const std::string& name, Costume& costume) {
    std::ifstream in(materials);
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    if (all.is_discarded() || !all.contains(name)) return false;
    const nlohmann::json& material = all[name];
    const std::vector<float> rgba = material.value("color", std::vector<float>{1, 1, 1, 1});
    costume.color = vec4(rgba.at(0), rgba.at(1), rgba.at(2), rgba.at(3));
    const std::string texture = std::filesystem::path(material.value("texture", "")).stem().string();
    for (const Picture& picture : kPictures)
        if (texture == picture.name) costume.pattern = picture.shade;
    return texture.empty() || costume.pattern;
}

// A picture being drawn at three times its size, each pixel with its depth; shrunk when done, so the
// edges come out smooth.
class Canvas {
public:
    static constexpr int kSize = 128, kFine = 3, kSide = kSize * kFine;

    Canvas() : colour_(kSide * kSide, vec4(0.0f)), depth_(kSide * kSide, 1e9f) {}

    void fill(const std::function<vec4(vec2 at)>& paint) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                colour_[index(x, y)] = paint((vec2(x, y) + 0.5f) / static_cast<float>(kSide));
    }
    // A triangle in picture coordinates (0 to 1, y down) with depths; `paint` colours a point of it from
    // its barycentric weights.
    void triangle(const vec3 corner[3], const std::function<vec4(vec3 weights)>& paint) {
        const vec2 a = vec2(corner[0]) * static_cast<float>(kSide),
                   b = vec2(corner[1]) * static_cast<float>(kSide),
                   c = vec2(corner[2]) * static_cast<float>(kSide);
        const float area = cross(b - a, c - a);
        if (std::abs(area) < 1e-6f) return;
        const int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x}))),
                  x1 = std::min(kSide - 1, static_cast<int>(std::max({a.x, b.x, c.x}))),
                  y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y}))),
                  y1 = std::min(kSide - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const vec2 p = vec2(x, y) + 0.5f;
                const vec3 w(cross(b - p, c - p) / area, cross(c - p, a - p) / area,
                             cross(a - p, b - p) / area);
                if (w.x < 0 || w.y < 0 || w.z < 0) continue;
                const float depth = w.x * corner[0].z + w.y * corner[1].z + w.z * corner[2].z;
                if (depth >= depth_[index(x, y)]) continue;
                depth_[index(x, y)] = depth;
                colour_[index(x, y)] = paint(w);
            }
    }
    bool write(const std::filesystem::path& file) const {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                vec4 sum(0.0f);
                for (int j = 0; j < kFine; ++j)
                    for (int i = 0; i < kFine; ++i) sum += colour_[index(x * kFine + i, y * kFine + j)];
                const vec4 mean = sum / static_cast<float>(kFine * kFine);
                for (int k = 0; k < 4; ++k)
                    pixels.push_back(
                        static_cast<unsigned char>(std::lround(std::clamp(mean[k], 0.0f, 1.0f) * 255)));
            }
        return stbi_write_png(file.c_str(), kSize, kSize, 4, pixels.data(), kSize * 4) != 0;
    }

private:
    static float cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x);
    }

    std::vector<vec4> colour_;
    std::vector<float> depth_;
};

// A rounded card of light sea water, paler at the top, for the beast to stand out on.
vec4 card(vec2 at) {
    constexpr float kRound = 0.14f;
    const vec2 corner = glm::max(glm::abs(at - 0.5f) - (0.5f - kRound), 0.0f);
    const float outside = glm::length(corner) - kRound;
    const vec3 water = glm::mix(vec3(0.86f, 0.95f, 0.99f), vec3(0.58f, 0.81f, 0.93f), at.y);
    return vec4(water, std::clamp(-outside * Canvas::kSide, 0.0f, 1.0f));
}

// The beast seen from its left, a little from ahead and above, snout to the right, lit from the front
// and above; paintable pieces wear the costume, the rest keep their own colours.
bool writeCostumePicture(const std::filesystem::path& file, const Model& model, const Costume& costume) {
    const glm::mat4 view =
        glm::lookAt(glm::normalize(vec3(-1.0f, 0.45f, 0.35f)) * 10.0f, vec3(0.0f), vec3(0, 1, 0));
    const vec3 light = glm::normalize(vec3(-0.5f, 0.8f, 0.4f));
    const Bounds around = model.bounds();
    Bounds seen;
    for (const Piece& piece : model.pieces())
        for (const vec3& p : piece.triangles) seen.take({vec3(view * vec4(p, 1))});
    const vec2 middle = vec2(seen.low + seen.high) * 0.5f;
    const float scale = 0.84f / std::max(seen.high.x - seen.low.x, seen.high.y - seen.low.y);
    Canvas canvas;
    canvas.fill(card);
    for (const Piece& piece : model.pieces()) {
        const bool painted = model.wrapsTextures && piece.paintable;
        const std::vector<glm::vec2> uvs =
            painted ? wrappedUvs(piece, around.low.z, around.high.z) : std::vector<glm::vec2>{};
        for (std::size_t i = 0; i + 2 < piece.triangles.size(); i += 3) {
            const vec3* p = &piece.triangles[i];
            const vec3 normal = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
            const float lit = 0.5f + 0.55f * std::max(glm::dot(normal, light), 0.0f);
            vec3 corner[3];
            for (int k = 0; k < 3; ++k) {
                const vec3 v = vec3(view * vec4(p[k], 1));
                corner[k] = vec3(0.5f + (v.x - middle.x) * scale, 0.5f - (v.y - middle.y) * scale, -v.z);
            }
            canvas.triangle(corner, [&](vec3 w) {
                vec3 colour = painted ? vec3(costume.color) : vec3(piece.color);
                if (painted && costume.pattern) {
                    const vec2 uv = w.x * uvs[i] + w.y * uvs[i + 1] + w.z * uvs[i + 2];
                    colour *= costume.pattern(glm::fract(uv.x), glm::fract(uv.y));
                }
                return vec4(colour * lit, 1.0f);
            });
        }
    }
    return canvas.write(file);
}

struct CostumePicture {
    const char* name;  // below sprites/, without ".png"
    Model (*beast)();
    const char* material;  // in materials/beasts.json
};

const CostumePicture kCostumePictures[] = {
    {"shark_1", shark, "shark_plain"},
    {"shark_2", shark, "shark_tiger"},
    {"shark_3", shark, "shark_gold"},
    {"whale_1", whale, "whale_plain"},
    {"whale_2", whale, "whale_orca"},
    {"whale_3", whale, "whale_gold"},
    {"dolphin_1", dolphin, "dolphin_plain"},
    {"dolphin_2", dolphin, "dolphin_rose"},
    {"dolphin_3", dolphin, "dolphin_gold"},
    {"crocodile_1", crocodile, "crocodile_plain"},
    {"crocodile_2", crocodile, "crocodile_albino"},
    {"crocodile_3", crocodile, "crocodile_gold"},
};

struct Entry {
    const char* name;  // below models/, without ".gltf"
    Model (*make)();
};

const Entry kModels[] = {
    {"beasts/shark", shark},
    {"beasts/whale", whale},
    {"beasts/dolphin", dolphin},
    {"beasts/crocodile", crocodile},
    {"obstacles/rock", rock},
    {"obstacles/log_gate", logGate},
    {"course/reef_wall", reefWall},
    {"course/seabed", seabed},
    {"course/finish_line", finishLine},
    {"course/waypoint", waypoint},
    {"scenery/coral_garden", coralGarden},
    {"scenery/kelp_forest", kelpForest},
    {"scenery/sailboat", sailboat},
    {"scenery/fishing_boat", fishingBoat},
    {"props/crate", crate},
    {"props/barrel", barrel},
    {"props/parcel", parcel},
    {"props/shelf", shelf},
    {"props/console_desk", consoleDesk},
    {"props/table",
     [] {
         return table({1.6f, 0.82f, 0.8f});
     }},
    {"props/desk",
     [] {
         return table({1.0f, 0.8f, 1.5f});
     }},
    {"props/gate_post", gatePost},
    {"props/wall_32_x", [] { return wall(32.0f, false); }},
    {"props/wall_32_z", [] { return wall(32.0f, true); }},
    {"props/wall_48_x", [] { return wall(48.0f, false); }},
    {"props/wall_48_z", [] { return wall(48.0f, true); }},
    {"props/ground", ground},
    {"props/lamp", lamp},
    {"props/loading_bay", loadingBay},
    {"props/crane", crane},
    {"props/cart", cart},
    {"props/arrow", arrow},
    {"characters/walker", walker},
    {"characters/rider", [] { return seated(true, 1.0f); }},
    {"characters/driver", [] { return seated(false, 0.8f); }},
    {"vehicles/car", car},
    {"vehicles/bike", bike},
    {"harbour/road", road},
    {"harbour/pavement",
     [] {
         return paving({12.0f, 1.0f, 24.0f}, 2.0f, vec4(0.62f, 0.6f, 0.55f, 1));
     }},
    {"harbour/fountain", fountain},
    {"harbour/bench", bench},
    {"harbour/sign", sign},
    {"harbour/stop_line", stopLine},
    {"harbour/water", harbourWater},
    {"harbour/post_office", postOffice},
    {"harbour/tunnel", tunnel},
};

// Makes the file's folder, writes it and names it; says so when it cannot.
bool writeFile(const std::filesystem::path& file, const std::function<bool()>& write) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error || !write()) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

bool writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    return writeFile(file, [&] {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    });
}

void usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: modelgen [content-dir]\n"
        "Writes Finwhirl's low-poly glTF models and costume pictures into content-dir/models and its\n"
        "HUD and costume button pictures into content-dir/sprites (default: content), the latter in\n"
        "the materials of content-dir/materials/beasts.json.\n"
        "The same program always writes the same files; commit them after a change.\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        const bool help =
            argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        usage(help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const std::filesystem::path content = argc > 1 ? argv[1] : "content";
    const std::filesystem::path models = content / "models", sprites = content / "sprites";
    for (const Entry& entry : kModels) {
        const std::filesystem::path file = models / (std::string(entry.name) + ".gltf");
        GltfWriter writer;
        const nlohmann::json document = writer.write(file.stem().string(), entry.make());
        std::filesystem::path buffer = file;
        buffer.replace_extension(".bin");
        const std::string_view bytes(reinterpret_cast<const char*>(writer.bytes().data()),
                                     writer.bytes().size());
        if (!writeBytes(file, document.dump(1) + '\n') || !writeBytes(buffer, bytes)) return 1;
    }
    for (const Picture& picture : kPictures) {
        const std::filesystem::path file = models / "textures" / (std::string(picture.name) + ".png");
        if (!writeFile(file, [&] { return writePicture(file, picture); })) return 1;
    }
    for (const Icon& icon : kIcons) {
        const std::filesystem::path file = sprites / (std::string(icon.name) + ".png");
        if (!writeFile(file, [&] { return writeIcon(file, icon); })) return 1;
    }
    for (const CostumePicture& picture : kCostumePictures) {
        Costume costume;
        if (!readCostume(content / "materials" / "beasts.json", picture.material, costume)) {
            std::fprintf(stderr, "modelgen: no material %s with a known pattern in %s\n", picture.material,
                         (content / "materials" / "beasts.json").c_str());
            return 1;
        }
        const std::filesystem::path file = sprites / (std::string(picture.name) + ".png");
        if (!writeFile(file, [&] { return writeCostumePicture(file, picture.beast(), costume); })) return 1;
    }
    return 0;
}
