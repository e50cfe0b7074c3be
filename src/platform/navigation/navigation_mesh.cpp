/*
 * Turns colliders into a walkable polygon mesh and measures paths over it. Shapes are first
 * reduced to outward-wound triangles in a WalkableGeometry; build() takes these through Recast's
 * stages, from voxels over regions and outlines to polygons, and gives the result to Detour as one
 * tile with a query object. pathLength() snaps both ends to the mesh with nearest(), finds a
 * corridor of polygons and has corridorLength() measure it. The lookups depend on query_, which
 * stays set only after a successful build.
 */
#include "platform/navigation/navigation_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "platform/physics/box_collider.h"

namespace fw {

// The header declares corridorLength() with a plain unsigned int pointer and includes no Detour
// header. Detour can be configured for 64-bit references, which would not fit that pointer, so
// such a build stops here.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the corridor length takes 32-bit polygon references");

namespace {

// Recast before 1.5.1 (the browser build's copy) says nothing of how rasterising went; later ones
// return whether it did.
template <typename... Arguments>
bool rasterised(Arguments&&... arguments) {
    // Decided at compile time: in a template the branch not taken is not instantiated, so the
    // return of a void result is never compiled. The void form counts as success.
    if constexpr (std::is_void_v<decltype(rcRasterizeTriangles(arguments...))>) {
        rcRasterizeTriangles(arguments...);
        return true;
    } else {
        return rcRasterizeTriangles(arguments...);
    }
}

// A longer path is cut short by Detour, no longer ends at the goal's polygon, and so counts as no
// path in pathLength().
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxQueryNodes = 4096;
// Also Detour's own limit: dtCreateNavMeshData() refuses polygons with more vertices.
constexpr int kVerticesPerPolygon = 6;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Recast's intermediate products, freed in one place whatever step fails.
struct RecastStages {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polygons = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // Stages that were not reached are still null, which Recast's free functions accept.
    ~RecastStages() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Converts the settings into the units Recast works in, mostly whole cells. Needs at least one
// vertex, because the bounds are read from the first one's address; build() turns empty geometry
// away before calling it.
rcConfig recastConfig(const WalkableGeometry& geometry, const NavMeshBuildSettings& s) {
    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid does not credit the agent with
    // fitting or climbing more than it can. With the defaults, a radius of 0.4 over cells of 0.3
    // is 1.33 and becomes 2 cells.
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    config.maxSimplificationError = s.edgeMaxError;
    // The settings are side lengths of a square in cells, the config wants areas: 8 becomes 64
    // cells and 20 becomes 400.
    config.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    config.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    config.maxVertsPerPoly = kVerticesPerPolygon;
    // The setting counts cells, so the default 6 gives a sample every 1.8 units; below 0.9 the
    // sampling is switched off with 0.
    config.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    config.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcCalcBounds(&geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()), config.bmin,
                 config.bmax);
    // Room above the highest ground for the agent to stand; the floor of the grid half a cell down, so
    // flat ground at a whole number of cells is not rounded up a whole cell.
    config.bmax[1] += s.agentHeight;
    config.bmin[1] -= s.cellHeight * 0.5f;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

}  // namespace

void WalkableGeometry::addCollider(const Collider& collider) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Collider::Pose pose = collider.worldPose();
        // The rotation goes in as axes, so a tilted box becomes a slope that the slope limit can
        // judge. The size is a full edge length: size 2 at scale 3 gives a half size of 3.
        addBox(pose.center, glm::mat3_cast(pose.rotation), box->size * pose.scale * 0.5f);
        return;
    }
    // Round shapes count by the box around them.
    const Bounds bounds = collider.bounds();
    addBox(bounds.center, glm::mat3(1.0f), bounds.extents());
}

// Appends eight corners and twelve triangles. Indices count from the current end of vertices, so
// boxes added earlier stay valid and no corners are shared.
void WalkableGeometry::addBox(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfSize) {
    const int base = static_cast<int>(vertices.size());
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number choose the signs: corner 5, binary 101, lies at +x, -y, +z.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        vertices.push_back(center + axes * (sign * halfSize));
    }
    // Each face as a quad of corners (bit 0: +x, bit 1: +y, bit 2: +z) and its outward direction. Recast
    // reads a triangle's normal as (b - a) x (c - a), so each triangle is wound to face outwards.
    struct Face {
        std::array<int, 4> quad;
        glm::vec3 outward;
    };
    static constexpr std::array<Face, 6> faces = {{{{0, 1, 5, 4}, {0, -1, 0}},
                                                   {{2, 3, 7, 6}, {0, 1, 0}},
                                                   {{0, 2, 6, 4}, {-1, 0, 0}},
                                                   {{1, 3, 7, 5}, {1, 0, 0}},
                                                   {{0, 1, 3, 2}, {0, 0, -1}},
                                                   {{4, 5, 7, 6}, {0, 0, 1}}}};
    for (const Face& face : faces) {
        const glm::vec3 outward = axes * face.outward;
        for (const std::array<int, 3> triangle :
             {std::array<int, 3>{face.quad[0], face.quad[1], face.quad[2]},
              std::array<int, 3>{face.quad[0], face.quad[2], face.quad[3]}}) {
            // These references stay valid because the loop grows only triangles, not vertices.
            const glm::vec3& a = vertices[static_cast<std::size_t>(base + triangle[0])];
            const glm::vec3& b = vertices[static_cast<std::size_t>(base + triangle[1])];
            const glm::vec3& c = vertices[static_cast<std::size_t>(base + triangle[2])];
            // The top face shows why this is tested: with identity axes and half sizes of 1,
            // corners 2, 3, 7 give a cross product of (0, -4, 0), which points down, so the
            // triangle is stored as 2, 7, 3. Left facing down, the top would not be marked
            // walkable.
            const bool facesOut = glm::dot(glm::cross(b - a, c - a), outward) > 0.0f;
            triangles.push_back(base + triangle[0]);
            triangles.push_back(base + (facesOut ? triangle[1] : triangle[2]));
            triangles.push_back(base + (facesOut ? triangle[2] : triangle[1]));
        }
    }
}

NavigationMesh::NavigationMesh() = default;

NavigationMesh::~NavigationMesh() {
    clear();
}

// Works on an empty or half-built mesh too, since Detour's free functions accept null. Pointers
// handed out by detourMesh() and query() end here, so whatever uses them has to go first;
// NavigationWorld::rebuild() drops its crowd before it calls build().
void NavigationMesh::clear() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    polygons_ = 0;
}

// Each stage consumes the one before it, and the first failure returns its text while RecastStages
// frees what was made. The old mesh is cleared at the start, so a failed build leaves no mesh
// rather than the previous one.
std::optional<std::string> NavigationMesh::build(const WalkableGeometry& geometry,
                                                 const NavMeshBuildSettings& settings) {
    clear();
    if (geometry.empty()) return "no walkable geometry";
    rcContext context(false);
    rcConfig config = recastConfig(geometry, settings);
    RecastStages stages;
    const float* vertices = &geometry.vertices[0].x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);

    stages.solid = rcAllocHeightfield();
    if (!stages.solid || !rcCreateHeightfield(&context, *stages.solid, config.width, config.height,
                                              config.bmin, config.bmax, config.cs, config.ch))
        return "the walkable area is too large to voxelise";
    // Zero is Recast's unwalkable area. Triangles steeper than the slope limit keep it but are
    // still rasterised, so walls stand in the grid as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    if (!rasterised(&context, vertices, vertexCount, geometry.triangles.data(), areas.data(), triangleCount,
                    *stages.solid, config.walkableClimb))
        return "the walkable geometry could not be rasterised";
    // The three filters change which solid spans are walkable, so they must run before compacting,
    // which keeps only the space above walkable spans.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *stages.solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *stages.solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *stages.solid);

    stages.compact = rcAllocCompactHeightfield();
    if (!stages.compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                                      *stages.solid, *stages.compact))
        return "the walkable spans could not be compacted";
    // Erosion comes first, so the regions cover only ground where the agent's centre may be; the
    // regions are then grown from the distance field. The border is 0 because the mesh is a single
    // tile.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *stages.compact) ||
        !rcBuildDistanceField(&context, *stages.compact) ||
        !rcBuildRegions(&context, *stages.compact, 0, config.minRegionArea, config.mergeRegionArea))
        return "the walkable regions could not be built";

    stages.contours = rcAllocContourSet();
    if (!stages.contours || !rcBuildContours(&context, *stages.compact, config.maxSimplificationError,
                                             config.maxEdgeLen, *stages.contours))
        return "the walkable outlines could not be traced";
    stages.polygons = rcAllocPolyMesh();
    if (!stages.polygons ||
        !rcBuildPolyMesh(&context, *stages.contours, config.maxVertsPerPoly, *stages.polygons))
        return "the walkable polygons could not be built";
    stages.detail = rcAllocPolyMeshDetail();
    if (!stages.detail ||
        !rcBuildPolyMeshDetail(&context, *stages.polygons, *stages.compact, config.detailSampleDist,
                               config.detailSampleMaxError, *stages.detail))
        return "the walkable surface detail could not be built";
    // Erosion can take all the ground: with the defaults, a strip 0.5 wide along the grid covers
    // at most three cells, and two come off each side.
    if (stages.polygons->npolys == 0) return "no ground wide enough for an agent";

    for (int i = 0; i < stages.polygons->npolys; ++i) {
        // Detour's default filter passes only polygons with some flag set. Without this, nearest()
        // and the path search would find nothing.
        if (stages.polygons->areas[i] == RC_WALKABLE_AREA) stages.polygons->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = stages.polygons->verts;
    params.vertCount = stages.polygons->nverts;
    params.polys = stages.polygons->polys;
    params.polyAreas = stages.polygons->areas;
    params.polyFlags = stages.polygons->flags;
    params.polyCount = stages.polygons->npolys;
    params.nvp = stages.polygons->nvp;
    params.detailMeshes = stages.detail->meshes;
    params.detailVerts = stages.detail->verts;
    params.detailVertsCount = stages.detail->nverts;
    params.detailTris = stages.detail->tris;
    params.detailTriCount = stages.detail->ntris;
    // Detour takes these three in world units, so they come from the settings and not from the
    // cell counts in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, stages.polygons->bmin);
    rcVcopy(params.bmax, stages.polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return "the navigation data could not be made";
    mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds and frees it itself. After
    // a failure the data still belongs to this function, hence the dtFree() before clear().
    if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        clear();
        return "the navigation mesh could not be initialised";
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) {
        clear();
        return "the path query could not be initialised";
    }
    polygons_ = stages.polygons->npolys;
    return std::nullopt;
}

std::optional<NavigationMesh::Location> NavigationMesh::nearest(const glm::vec3& point,
                                                                const glm::vec3& halfExtents) const {
    if (!query_) return std::nullopt;
    dtQueryFilter filter;
    dtPolyRef polygon = 0;
    Location found;
    // The search also succeeds when the box holds no polygon and then leaves the reference at 0,
    // so both are tested. The extents are halves: the default box reaches 2 units sideways and 4
    // up and down.
    if (dtStatusFailed(
            query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &polygon, &found.point.x)) ||
        polygon == 0)
        return std::nullopt;
    found.polygon = polygon;
    return found;
}

// Measures between the snapped points, so the gaps from the given points to the mesh are not
// counted.
float NavigationMesh::pathLength(const glm::vec3& from, const glm::vec3& to) const {
    const auto start = nearest(from);
    const auto end = nearest(to);
    if (!start || !end) return kInfinity;
    dtQueryFilter filter;
    std::array<dtPolyRef, kMaxPathPolygons> path{};
    int count = 0;
    // For a goal that cannot be reached, Detour still reports success and returns a path to the
    // polygon closest to it. Comparing the last polygon with the goal's turns such a partial path
    // into infinity.
    if (dtStatusFailed(query_->findPath(static_cast<dtPolyRef>(start->polygon),
                                        static_cast<dtPolyRef>(end->polygon), &start->point.x, &end->point.x,
                                        &filter, path.data(), &count, kMaxPathPolygons)) ||
        count == 0 || path[static_cast<std::size_t>(count - 1)] != end->polygon)
        return kInfinity;
    return corridorLength(start->point, end->point, path.data(), count);
}

// Does no search of its own, so it also serves a crowd agent's ready-made corridor. The polygons
// must run in order from the one holding the start to the one holding the end.
float NavigationMesh::corridorLength(const glm::vec3& from, const glm::vec3& to, const unsigned int* polygons,
                                     int count) const {
    if (!query_ || count <= 0) return kInfinity;
    constexpr int kMaxCorners = 64;
    std::array<glm::vec3, kMaxCorners> corners;
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, polygons, count, &corners[0].x, nullptr,
                                                nullptr, &cornerCount, kMaxCorners)))
        return kInfinity;
    float length = 0.0f;
    glm::vec3 previous = from;
    for (int i = 0; i < cornerCount; ++i) {
        // The first corner is the start itself and adds nothing: from (0, 0, 0) around (3, 0, 0)
        // to (3, 0, 4) the sum is 0 + 3 + 4 = 7.
        length += glm::distance(previous, corners[static_cast<std::size_t>(i)]);
        previous = corners[static_cast<std::size_t>(i)];
    }
    // A corridor longer than the corner buffer: the rest is counted as the straight line to the end.
    if (cornerCount == kMaxCorners) length += glm::distance(previous, to);
    return length;
}

}  // namespace fw
