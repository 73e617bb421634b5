// Uniform-grid broadphase: finds every pair of overlapping bounds without testing all pairs.
// Bounds are dropped into the cells of a hashed grid whose cell size follows the typical
// size of the bounds; only bounds sharing a cell are compared. Bounds far bigger than a cell
// (a wall, a level-wide trigger) would fill thousands of cells, so they are kept aside and
// tested against everything instead.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine {

struct IndexPair {
    uint32_t a = 0;  // a < b
    uint32_t b = 0;
    auto operator<=>(const IndexPair&) const = default;
};

class GridBroadphase {
  public:
    // Writes every pair (a < b) of overlapping bounds into pairs, sorted, each pair once.
    // Reuses its buffers: once they have grown, a call allocates nothing. With layers (one
    // per box, 0..31) and collides (per layer, the mask of layers it meets), boxes on layers
    // that ignore each other are never compared.
    void FindPairs(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs,
                   std::span<const uint8_t> layers = {}, const uint32_t* collides = nullptr);

    // Queries of the grid the last FindPairs built. The boxes whose cells the query box
    // touches, each once, in no particular order (callers test them exactly).
    void QueryBox(const Aabb& box, std::vector<uint32_t>& out) const;
    // The boxes in the cells a ray segment crosses, in the order of the cells; visit(box,
    // cellEntryDistance) returns false to stop. Oversized boxes are visited first.
    template <class Visit>
    void WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, Visit visit) const;
    size_t boxCount() const { return boxCount_; }

    float cellSize() const { return cellSize_; }
    size_t oversizeCount() const { return oversize_.size(); }

    // A box covering more cells than this is tested against all others instead of binned.
    static constexpr int64_t kMaxCellsPerBox = 64;

  private:
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
    };
    struct Entry {
        uint32_t box;
        int32_t next;  // next entry in the same cell, -1 at the end
    };

    void ChooseCellSize(std::span<const Aabb> bounds);
    CellRange RangeOf(const Aabb& box) const;
    void PrepareTable(size_t entryCount);
    void Insert(uint64_t cellKey, uint32_t box);
    void PairsInCell(uint64_t cellKey, int32_t head, std::span<const Aabb> bounds,
                     std::vector<IndexPair>& pairs);
    void PairsWithOversize(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs);
    bool Collides(uint32_t i, uint32_t j) const {
        return !collides_ || ((collides_[layers_[i]] >> layers_[j]) & 1u) != 0;
    }
    int32_t FindSlot(uint64_t cellKey) const;
    bool FirstVisit(uint32_t box) const;  // dedupes a box met in several cells of one query
    void BeginQuery() const;
    static int32_t Coord(float v, float invCell);
    static uint64_t Pack(int32_t x, int32_t y, int32_t z);

    float cellSize_ = 1.0f;
    std::vector<float> sizes_;
    std::vector<CellRange> ranges_;
    std::vector<uint32_t> oversize_;
    std::vector<uint8_t> isOversize_;
    std::vector<uint64_t> slotKeys_;  // open addressing; kEmpty marks a free slot
    std::vector<int32_t> slotHeads_;
    std::vector<uint32_t> usedSlots_;
    std::vector<Entry> entries_;
    std::span<const uint8_t> layers_;
    const uint32_t* collides_ = nullptr;
    size_t boxCount_ = 0;
    int32_t extentLo_[3] = {0, 0, 0};  // the cells holding binned boxes
    int32_t extentHi_[3] = {-1, -1, -1};
    mutable std::vector<uint32_t> stamps_;  // per box: the query that last met it
    mutable uint32_t stamp_ = 0;
};

template <class Visit>
void GridBroadphase::WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                             Visit visit) const {
    BeginQuery();
    for (uint32_t o : oversize_)
        if (FirstVisit(o) && !visit(o, 0.0f)) return;
    if (entries_.empty()) return;
    // Cell by cell along the ray (a 3D digital differential analyser).
    const float inv = 1.0f / cellSize_;
    int32_t cell[3], step[3];
    float tMax[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        cell[a] = Coord(origin[a], inv);
        if (dir[a] > 0) {
            step[a] = 1;
            tMax[a] = (static_cast<float>(cell[a] + 1) * cellSize_ - origin[a]) / dir[a];
            tDelta[a] = cellSize_ / dir[a];
        } else if (dir[a] < 0) {
            step[a] = -1;
            tMax[a] = (static_cast<float>(cell[a]) * cellSize_ - origin[a]) / dir[a];
            tDelta[a] = -cellSize_ / dir[a];
        } else {
            step[a] = 0;
            tMax[a] = tDelta[a] = INFINITY;
        }
    }
    float tEnter = 0;
    // Stops once the ray has left the occupied cells for good (or after a bound on cells).
    for (int guard = 0; guard < 1 << 16 && tEnter <= maxDistance; ++guard) {
        bool leaving = false;
        for (int a = 0; a < 3; ++a)
            leaving = leaving || (cell[a] > extentHi_[a] && step[a] >= 0) ||
                      (cell[a] < extentLo_[a] && step[a] <= 0);
        if (leaving) return;
        if (int32_t slot = FindSlot(Pack(cell[0], cell[1], cell[2])); slot >= 0)
            for (int32_t e = slotHeads_[static_cast<size_t>(slot)]; e >= 0;
                 e = entries_[static_cast<size_t>(e)].next) {
                uint32_t box = entries_[static_cast<size_t>(e)].box;
                if (FirstVisit(box) && !visit(box, tEnter)) return;
            }
        int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        if (!std::isfinite(tMax[a])) return;
        tEnter = tMax[a];
        cell[a] += step[a];
        tMax[a] += tDelta[a];
    }
}

// The reference the grid must agree with: every pair tested. For tests and benchmarks.
void FindPairsBruteForce(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs);

}  // namespace engine
