#pragma once

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace fw {

class Collider;

// The boxes of the colliders in the broadphase once more, in a coarse grid of cells kept in one flat
// table, for the controller sweeps: a sweep first asks whether any collider it may meet has a box
// touching its swept box, and walks Bullet's tree only then. Most swimmers most of the time are in open
// water, and a few probes of a small table cost far less than a walk down a tree of thousands.
// The physics world keeps each collider's box as of its last sync. A collider larger than a
// cell (terrain, long walls) is kept on a list of its own that every question looks through.
class SweepGrid {
public:
    // Puts the collider in (or moves it to) its broadphase box.
    void place(Collider& collider);
    void remove(Collider& collider);
    // Puts the entries in collider id order, so that colliders registered together (a row of swimmers)
    // are read together; after a batch of many arrivals, which the physics world places spread out.
    void sortById();

    // Whether a collider that `accept` takes has a box touching the box from low to high. True as well
    // when the box is too large or too far out to look up cheaply: the answer may err only that way.
    template <class Accept>
    bool anyTouching(const btVector3& low, const btVector3& high, Accept accept) const;

private:
    // A box fits a cell when no wider; it lives in the cell of its centre. Cells are centred on the
    // world's axes (a course laid along one sits in one row of them).
    static constexpr float kCell = 8.0f;
    static constexpr std::int64_t kMostCellsAsked = 64;
    static constexpr std::int64_t kOversize = -1;  // the key of the list of boxes larger than a cell
    static constexpr float kFarthestCell = 1e6f;   // cell coordinates stay well inside the key's bits

    struct Entry {
        float low[3];
        float high[3];
        Collider* collider;
        std::int64_t key;
        int previous;  // in its cell's list, -1 first
        int next;
    };
    struct Cell {
        std::int64_t key;
        int head;  // -1: the slot is free
    };

    static std::int64_t keyOf(std::int64_t x, std::int64_t y, std::int64_t z);
    // The cell along one axis holding a coordinate; false when it lies too far out (or is not a number).
    static bool cellAt(float coordinate, std::int64_t& cell) {
        const float at = coordinate / kCell + 0.5f;
        if (!(at >= -kFarthestCell && at <= kFarthestCell)) return false;
        // Rounds down without a library call: a float this small converts exactly.
        const auto truncated = static_cast<std::int64_t>(at);
        cell = static_cast<float>(truncated) > at ? truncated - 1 : truncated;
        return true;
    }
    std::int64_t keyFor(const float low[3], const float high[3]);
    static bool touches(const Entry& entry, const btVector3& low, const btVector3& high) {
        for (int axis = 0; axis < 3; ++axis)
            if (entry.low[axis] > high[axis] || entry.high[axis] < low[axis]) return false;
        return true;
    }
    std::size_t slotOf(std::int64_t key) const;  // its slot, or the free slot where it would go
    int head(std::int64_t key) const;
    void setHead(std::int64_t key, int entry);
    void link(int entry);
    void unlink(int entry);
    void eraseCell(std::size_t slot);
    void grow();
    void moveEntry(int from, int to);
    template <class Accept>
    bool anyInList(int first, const btVector3& low, const btVector3& high, Accept& accept) const;

    std::vector<Entry> entries_;
    std::vector<Cell> cells_;  // open addressing, linear probing; a power of two long, at most half full
    std::size_t usedCells_ = 0;
    int oversizeHead_ = -1;
    float reach_[3] = {0.0f, 0.0f, 0.0f};  // the largest half size of a box kept in a cell, per axis
};

template <class Accept>
bool SweepGrid::anyInList(int first, const btVector3& low, const btVector3& high, Accept& accept) const {
    for (int e = first; e >= 0; e = entries_[static_cast<std::size_t>(e)].next) {
        const Entry& entry = entries_[static_cast<std::size_t>(e)];
        if (touches(entry, low, high) && accept(*entry.collider)) return true;
    }
    return false;
}

template <class Accept>
bool SweepGrid::anyTouching(const btVector3& low, const btVector3& high, Accept accept) const {
    if (anyInList(oversizeHead_, low, high, accept)) return true;
    if (cells_.empty()) return false;
    // The centre of a box touching this one lies at most its half size beyond it.
    std::int64_t first[3];
    std::int64_t last[3];
    std::int64_t cells = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (!cellAt(low[axis] - reach_[axis], first[axis]) || !cellAt(high[axis] + reach_[axis], last[axis]))
            return true;
        cells *= last[axis] - first[axis] + 1;
    }
    if (cells > kMostCellsAsked) return true;
    for (std::int64_t x = first[0]; x <= last[0]; ++x)
        for (std::int64_t y = first[1]; y <= last[1]; ++y)
            for (std::int64_t z = first[2]; z <= last[2]; ++z)
                if (anyInList(head(keyOf(x, y, z)), low, high, accept)) return true;
    return false;
}

}  // namespace fw
