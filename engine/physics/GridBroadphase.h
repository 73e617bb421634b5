// Uniform-grid broadphase: finds every pair of overlapping bounds without testing all pairs.
// Bounds are dropped into the cells of a hashed grid whose cell size follows the typical
// size of the bounds; only bounds sharing a cell are compared. Bounds far bigger than a cell
// (a wall, a level-wide trigger) would fill thousands of cells, so they are kept aside and
// tested against everything instead.
#pragma once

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
    // Reuses its buffers: once they have grown, a call allocates nothing.
    void FindPairs(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs);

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

    float cellSize_ = 1.0f;
    std::vector<float> sizes_;
    std::vector<CellRange> ranges_;
    std::vector<uint32_t> oversize_;
    std::vector<uint8_t> isOversize_;
    std::vector<uint64_t> slotKeys_;  // open addressing; kEmpty marks a free slot
    std::vector<int32_t> slotHeads_;
    std::vector<uint32_t> usedSlots_;
    std::vector<Entry> entries_;
};

// The reference the grid must agree with: every pair tested. For tests and benchmarks.
void FindPairsBruteForce(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs);

}  // namespace engine
