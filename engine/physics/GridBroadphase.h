// Uniform-grid broadphase: finds every pair of overlapping bounds without testing all pairs.
// Bounds are dropped into the cells of a grid whose cell size follows the typical
// size of the bounds; only bounds sharing a cell are compared. Bounds far bigger than a cell
// (a wall, a level-wide trigger) would fill thousands of cells, so they are kept aside and
// tested against every box on a layer they meet instead. When looking for pairs, a crowded
// layer that meets neither itself nor another such layer (enemies, which only meet bullets
// and the gunner) stays out of the cells: its boxes look into the cells they cover.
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
    // Writes every pair (a < b) of overlapping bounds into pairs, each pair once, in no
    // particular order. Reuses its buffers: once they have grown, a call allocates nothing.
    // With layers (one per box, 0..31) and collides (per layer, the mask of layers it meets;
    // symmetric), boxes on layers that ignore each other are never compared.
    void FindPairs(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs,
                   std::span<const uint8_t> layers = {}, const uint32_t* collides = nullptr);
    // Builds the grid for the queries alone, without looking for pairs.
    void Build(std::span<const Aabb> bounds, std::span<const uint8_t> layers = {},
               const uint32_t* collides = nullptr);
    // Whether the cells hold every box, as the queries need. FindPairs leaves out the boxes
    // of layers that only look into the cells of others; Build puts everything in.
    bool holdsEveryBox() const { return probeLayers_ == 0; }

    // Queries of the grid the last Build made, or the last FindPairs when it holds every box
    // (see holdsEveryBox). The boxes whose cells the query box touches, each once, in no
    // particular order (callers test them exactly).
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
    // One box in one cell. A cell's entries lie together, ordered by layer, so the pairing
    // compares only runs of layers that meet.
    struct Entry {
        uint32_t box;
        uint8_t layer;
        uint8_t lowCorner;  // bit a set: this cell is the box's lowest on axis a
    };
    struct Cell {
        uint64_t key;
        uint32_t begin;  // its entries: entries_[begin, end)
        uint32_t end;
    };

    enum class Binning { Everything, LeaveProbesOut };
    void Build(std::span<const Aabb> bounds, std::span<const uint8_t> layers, const uint32_t* collides,
               Binning binning);
    void ChooseProbeLayers();
    void PairsOfProbes(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs) const;
    void ChooseCellSize(std::span<const Aabb> bounds);
    static CellRange RangeOf(const Aabb& box, const glm::vec3& gridOrigin, float invCell);
    void SortByLayer(std::span<const uint8_t> layers, const uint32_t* collides);
    void PrepareTable(size_t entryCount);
    uint32_t HashedCellOf(uint64_t cellKey);  // finds or adds the cell
    void FillCells(size_t entryCount);
    // Adds the cell's pairs to found_[0, found).
    void PairsInCell(const Cell& cell, std::span<const Aabb> bounds, size_t& found);
    void PairsWithOversize(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs);
    bool Meets(uint8_t layerA, uint8_t layerB) const { return ((meets_[layerA] >> layerB) & 1u) != 0; }
    int32_t FindCell(int32_t x, int32_t y, int32_t z) const;  // -1 when no box is in it
    size_t DenseIndex(int32_t x, int32_t y, int32_t z) const;
    bool FirstVisit(uint32_t box) const;  // dedupes a box met in several cells of one query
    void BeginQuery() const;
    static int32_t Coord(float v, float invCell);

    float cellSize_ = 1.0f;
    glm::vec3 gridOrigin_{0.0f};     // where cell (0, 0, 0) starts
    std::vector<float> samples_[4];  // of the centres along x, y, z, and of the sizes
    std::vector<CellRange> ranges_;
    std::vector<uint32_t> oversize_;
    std::vector<uint8_t> isOversize_;
    std::vector<uint8_t> layerOf_;   // per box
    std::vector<uint32_t> byLayer_;  // every box, by layer then index
    uint32_t layerStart_[33] = {};   // byLayer_[layerStart_[l], layerStart_[l + 1]) is layer l
    uint32_t meets_[32] = {};        // per layer, the layers it meets
    uint32_t probeLayers_ = 0;       // layers whose boxes are left out of the cells
    // The bounds of the layers big boxes meet, axis by axis in byLayer_ order (min x, y, z,
    // then max x, y, z), and which of them one big box overlaps.
    std::vector<float> columns_[6];
    std::vector<uint8_t> hits_;
    // Occupied cells close together (an arena) are found through an array over their extent;
    // cells spread far apart, through a hash table.
    bool dense_ = false;
    std::vector<uint32_t> denseCells_;  // per cell of the extent, its cell or kNoCell
    std::vector<uint64_t> slotKeys_;    // open addressing; kEmpty marks a free slot
    std::vector<uint32_t> slotCells_;   // per used slot, its cell
    std::vector<uint32_t> cellSlots_;   // per cell, its slot
    std::vector<Cell> cells_;
    // Both only grow; a build uses their first entries.
    std::vector<uint32_t> entryCells_;  // per entry in filling order, its cell
    std::vector<Entry> staged_;         // the entries in filling order
    std::vector<Entry> entries_;
    // The cells' pairs, with room for every pair a cell tests; they join the result in one go,
    // which so grows only with the pairs found.
    std::vector<IndexPair> found_;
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
    if (cells_.empty()) return;
    // Cell by cell along the ray (a 3D digital differential analyser).
    const float inv = 1.0f / cellSize_;
    const glm::vec3 start = origin - gridOrigin_;  // in the grid's own frame
    int32_t cell[3], step[3];
    float tMax[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        cell[a] = Coord(start[a], inv);
        if (dir[a] > 0) {
            step[a] = 1;
            tMax[a] = (static_cast<float>(cell[a] + 1) * cellSize_ - start[a]) / dir[a];
            tDelta[a] = cellSize_ / dir[a];
        } else if (dir[a] < 0) {
            step[a] = -1;
            tMax[a] = (static_cast<float>(cell[a]) * cellSize_ - start[a]) / dir[a];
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
        if (int32_t found = FindCell(cell[0], cell[1], cell[2]); found >= 0) {
            const Cell& c = cells_[static_cast<size_t>(found)];
            for (uint32_t e = c.begin; e < c.end; ++e) {
                uint32_t box = entries_[e].box;
                if (FirstVisit(box) && !visit(box, tEnter)) return;
            }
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
