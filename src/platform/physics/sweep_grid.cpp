/*
 * Files collider boxes under the cell of their centre, so that a box query need only look in
 * nearby cells. Entries sit in one dense array; each used cell of the hash table heads a doubly
 * linked list threaded through that array by index, and oversize boxes hang on a list of their
 * own. Placing relinks an entry only when its key changes, and removing fills the gap with the
 * last entry. A collider's gridEntry_ mirrors its entry's index, so it must be updated whenever an
 * entry moves.
 */
#include "platform/physics/sweep_grid.h"

#include <algorithm>

#include "platform/physics/collider.h"

namespace fw {

namespace {

// Must be a power of two: slots are found by masking with the size less one, and growth doubles
// it.
constexpr std::size_t kFirstCells = 64;
// Three coordinates take 63 bits, so the sign bit stays clear and no cell's key equals kOversize
// (-1). Cells reach 1e6 either way, within the 2^20 that 21 signed bits hold, so two cells never
// share a key.
constexpr std::int64_t kCoordinateBits = 21;
constexpr std::int64_t kCoordinateMask = (std::int64_t{1} << kCoordinateBits) - 1;

// Every bit of the key reaches the low bits the table takes (cells along one axis differ in high bits).
std::size_t hashOf(std::int64_t key) {
    auto mixed = static_cast<std::uint64_t>(key);
    mixed ^= mixed >> 33;
    mixed *= 0xff51afd7ed558ccdull;
    mixed ^= mixed >> 33;
    mixed *= 0xc4ceb9fe1a85ec53ull;
    mixed ^= mixed >> 33;
    return static_cast<std::size_t>(mixed);
}

}  // namespace

// Masking wraps negatives into their 21 bits: (-1, 0, 0) gives 2097151, and (1, 2, 0) gives 1 + 2
// * 2^21 = 4194305.
std::int64_t SweepGrid::keyOf(std::int64_t x, std::int64_t y, std::int64_t z) {
    return (x & kCoordinateMask) | ((y & kCoordinateMask) << kCoordinateBits) |
           ((z & kCoordinateMask) << (2 * kCoordinateBits));
}

// Keeps the reach of the boxes it files in cells.
std::int64_t SweepGrid::keyFor(const float low[3], const float high[3]) {
    std::int64_t cell[3];
    for (int axis = 0; axis < 3; ++axis) {
        if (!(high[axis] - low[axis] <= kCell)) return kOversize;  // wide, or not a number
        // A box from 3 to 9 has its centre at 6, and 6 / 8 + 0.5 = 1.25 puts it in cell 1.
        if (!cellAt((low[axis] + high[axis]) * 0.5f, cell[axis])) return kOversize;
    }
    // Runs only once all axes fit, so oversize boxes don't widen the queries. The reach never
    // shrinks, which can cost extra cells but misses no box.
    for (int axis = 0; axis < 3; ++axis) reach_[axis] = std::max(reach_[axis], (high[axis] - low[axis]) * 0.5f);
    return keyOf(cell[0], cell[1], cell[2]);
}

void SweepGrid::place(Collider& collider) {
    float low[3];
    float high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = collider.boxLow_[axis];
        high[axis] = collider.boxHigh_[axis];
    }
    const std::int64_t key = keyFor(low, high);
    if (collider.gridEntry_ < 0) {
        collider.gridEntry_ = static_cast<int>(entries_.size());
        entries_.push_back({{}, {}, &collider, key, -1, -1});
        link(collider.gridEntry_);
    } else if (entries_[static_cast<std::size_t>(collider.gridEntry_)].key != key) {
        // Unlink before changing the key: if the entry is first in its list, unlink uses the old
        // key to find the cell's head.
        unlink(collider.gridEntry_);
        entries_[static_cast<std::size_t>(collider.gridEntry_)].key = key;
        link(collider.gridEntry_);
    }
    Entry& entry = entries_[static_cast<std::size_t>(collider.gridEntry_)];
    std::copy(low, low + 3, entry.low);
    std::copy(high, high + 3, entry.high);
}

void SweepGrid::remove(Collider& collider) {
    const int index = collider.gridEntry_;
    if (index < 0) return;
    // Must come before the move, so that the last entry's links no longer name the index it is
    // about to take over.
    unlink(index);
    const int last = static_cast<int>(entries_.size()) - 1;
    if (index != last) moveEntry(last, index);
    entries_.pop_back();
    collider.gridEntry_ = -1;
}

// Every cell is linked again from the sorted entries, the last first, so that each list runs in id order.
// The table keeps its size: the same cells are in use.
void SweepGrid::sortById() {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.collider->id() < b.collider->id(); });
    for (Cell& cell : cells_) cell.head = -1;
    usedCells_ = 0;
    oversizeHead_ = -1;
    for (std::size_t i = entries_.size(); i-- > 0;) {
        // Sorting moved the entries, so each collider's index is set anew; link then overwrites
        // the stale list links.
        entries_[i].collider->gridEntry_ = static_cast<int>(i);
        link(static_cast<int>(i));
    }
}

// The last entry takes the freed place, and whatever pointed at it follows.
void SweepGrid::moveEntry(int from, int to) {
    Entry& moved = entries_[static_cast<std::size_t>(to)];
    moved = entries_[static_cast<std::size_t>(from)];
    if (moved.previous >= 0) {
        entries_[static_cast<std::size_t>(moved.previous)].next = to;
    } else {
        // With no previous entry it was the head of its list, so the head must name the new index.
        setHead(moved.key, to);
    }
    if (moved.next >= 0) entries_[static_cast<std::size_t>(moved.next)].previous = to;
    moved.collider->gridEntry_ = to;
}

// Adds the entry at the front of its key's list, whatever its links held before.
void SweepGrid::link(int index) {
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    entry.previous = -1;
    entry.next = head(entry.key);
    if (entry.next >= 0) entries_[static_cast<std::size_t>(entry.next)].previous = index;
    setHead(entry.key, index);
}

void SweepGrid::unlink(int index) {
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.previous >= 0) {
        entries_[static_cast<std::size_t>(entry.previous)].next = entry.next;
    } else {
        setHead(entry.key, entry.next);
    }
    if (entry.next >= 0) entries_[static_cast<std::size_t>(entry.next)].previous = entry.previous;
}

std::size_t SweepGrid::slotOf(std::int64_t key) const {
    // Needs a table that isn't empty. At least half the slots are free, so the probe ends.
    const std::size_t mask = cells_.size() - 1;
    std::size_t slot = hashOf(key) & mask;
    while (cells_[slot].head >= 0 && cells_[slot].key != key) slot = (slot + 1) & mask;
    return slot;
}

int SweepGrid::head(std::int64_t key) const {
    if (key == kOversize) return oversizeHead_;
    if (cells_.empty()) return -1;
    return cells_[slotOf(key)].head;
}

// A cell whose list empties leaves the table.
void SweepGrid::setHead(std::int64_t key, int entry) {
    if (key == kOversize) {
        oversizeHead_ = entry;
        return;
    }
    // Grows before the slot is looked up, because growing moves the cells. With 64 slots, the
    // check passes at 31 used cells (64 is not above 64) and grows at 32 (66 is).
    if (entry >= 0 && (usedCells_ + 1) * 2 > cells_.size()) grow();
    const std::size_t slot = slotOf(key);
    Cell& cell = cells_[slot];
    if (entry < 0) {
        if (cell.head >= 0) eraseCell(slot);
        return;
    }
    if (cell.head < 0) ++usedCells_;
    cell = {key, entry};
}

// Linear probing's deletion: later cells of the same run move up, so no search stops short.
void SweepGrid::eraseCell(std::size_t slot) {
    const std::size_t mask = cells_.size() - 1;
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; cells_[next].head >= 0; next = (next + 1) & mask) {
        const std::size_t home = hashOf(cells_[next].key) & mask;
        // A cell stays if its home lies after the hole, up to its own slot, going round the end.
        // With the hole at 62 of 64 and the cell at slot 1, home 63 stays, but home 62 moves,
        // since the hole would cut off its search.
        const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
        if (stays) continue;
        cells_[hole] = cells_[next];
        hole = next;
    }
    cells_[hole].head = -1;
    --usedCells_;
}

// Cells are put in afresh because the wider mask changes their slots. Heads are entry indices, so
// the lists themselves and usedCells_ stay as they are.
void SweepGrid::grow() {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(old.empty() ? kFirstCells : old.size() * 2, Cell{0, -1});
    for (const Cell& cell : old)
        if (cell.head >= 0) cells_[slotOf(cell.key)] = cell;
}

}  // namespace fw
