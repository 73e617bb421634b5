// The hashed grid. A cell key packs the three cell coordinates exactly (21 bits each), so
// cells never merge by accident; the hash only picks the slot. A pair sharing several cells
// is reported from one of them only: the cell at the low corner of where their cell ranges
// meet, which both boxes are certain to occupy.
#include "engine/physics/GridBroadphase.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t kEmpty = ~0ull;
constexpr int32_t kCoordBias = 1 << 20;  // coordinates are clamped to +-2^20 cells
constexpr float kMinCellSize = 1e-3f;

int32_t CellCoord(float v, float invCell) {
    float c = std::floor(v * invCell);
    if (std::isnan(c)) return 0;  // a broken transform must not become undefined behaviour
    c = std::clamp(c, -static_cast<float>(kCoordBias), static_cast<float>(kCoordBias - 1));
    return static_cast<int32_t>(c);
}

uint64_t PackCell(int32_t x, int32_t y, int32_t z) {
    return (static_cast<uint64_t>(x + kCoordBias) << 42) | (static_cast<uint64_t>(y + kCoordBias) << 21) |
           static_cast<uint64_t>(z + kCoordBias);
}

int32_t UnpackAxis(uint64_t key, int shift) {
    return static_cast<int32_t>((key >> shift) & ((1u << 21) - 1)) - kCoordBias;
}

uint64_t Mix(uint64_t k) {  // splitmix64 finaliser: spreads neighbouring cells over the table
    k ^= k >> 30;
    k *= 0xbf58476d1ce4e5b9ull;
    k ^= k >> 27;
    k *= 0x94d049bb133111ebull;
    return k ^ (k >> 31);
}

int64_t CellCount(const int32_t lo[3], const int32_t hi[3]) {
    return static_cast<int64_t>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
}

void AddPair(uint32_t i, uint32_t j, std::vector<IndexPair>& pairs) {
    pairs.push_back(i < j ? IndexPair{i, j} : IndexPair{j, i});
}

}  // namespace

int32_t GridBroadphase::Coord(float v, float invCell) {
    return CellCoord(v, invCell);
}
uint64_t GridBroadphase::Pack(int32_t x, int32_t y, int32_t z) {
    return PackCell(x, y, z);
}

void GridBroadphase::FindPairs(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs,
                               std::span<const uint8_t> layers, const uint32_t* collides) {
    pairs.clear();
    oversize_.clear();
    boxCount_ = bounds.size();
    layers_ = layers;
    collides_ = layers.size() == bounds.size() ? collides : nullptr;
    if (bounds.empty()) {
        PrepareTable(0);
        return;
    }
    ChooseCellSize(bounds);

    ranges_.resize(bounds.size());
    isOversize_.assign(bounds.size(), 0);
    size_t entryCount = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        ranges_[i] = RangeOf(bounds[i]);
        int64_t cells = CellCount(ranges_[i].lo, ranges_[i].hi);
        if (cells > kMaxCellsPerBox) {
            isOversize_[i] = 1;
            oversize_.push_back(static_cast<uint32_t>(i));
        } else {
            entryCount += static_cast<size_t>(cells);
        }
    }

    PrepareTable(entryCount);
    for (int a = 0; a < 3; ++a) {
        extentLo_[a] = kCoordBias;
        extentHi_[a] = -kCoordBias;
    }
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (isOversize_[i]) continue;
        const CellRange& r = ranges_[i];
        for (int a = 0; a < 3; ++a) {
            extentLo_[a] = std::min(extentLo_[a], r.lo[a]);
            extentHi_[a] = std::max(extentHi_[a], r.hi[a]);
        }
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
                    Insert(PackCell(x, y, z), static_cast<uint32_t>(i));
    }
    for (uint32_t slot : usedSlots_) PairsInCell(slotKeys_[slot], slotHeads_[slot], bounds, pairs);
    PairsWithOversize(bounds, pairs);
    std::sort(pairs.begin(), pairs.end());
}

void GridBroadphase::ChooseCellSize(std::span<const Aabb> bounds) {
    // Twice the median box size: a typical box then sits in one to eight cells, and the
    // median ignores the few huge boxes that would blow up a mean.
    sizes_.resize(bounds.size());
    for (size_t i = 0; i < bounds.size(); ++i) {
        glm::vec3 s = bounds[i].max - bounds[i].min;
        sizes_[i] = std::max({s.x, s.y, s.z});
    }
    auto mid = sizes_.begin() + static_cast<long>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), mid, sizes_.end());
    float median = *mid;
    cellSize_ = std::isfinite(median) ? std::max(2.0f * median, kMinCellSize) : 1.0f;
}

GridBroadphase::CellRange GridBroadphase::RangeOf(const Aabb& box) const {
    float inv = 1.0f / cellSize_;
    CellRange r{};
    for (int a = 0; a < 3; ++a) {
        r.lo[a] = CellCoord(box.min[a], inv);
        r.hi[a] = std::max(r.lo[a], CellCoord(box.max[a], inv));
    }
    return r;
}

void GridBroadphase::PrepareTable(size_t entryCount) {
    for (uint32_t slot : usedSlots_) slotKeys_[slot] = kEmpty;
    usedSlots_.clear();
    entries_.clear();
    size_t wanted = 16;
    while (wanted < entryCount * 2) wanted *= 2;  // at most half full keeps probe runs short
    if (slotKeys_.size() < wanted) {
        slotKeys_.assign(wanted, kEmpty);
        slotHeads_.assign(wanted, -1);
    }
}

void GridBroadphase::Insert(uint64_t cellKey, uint32_t box) {
    const size_t mask = slotKeys_.size() - 1;
    size_t slot = Mix(cellKey) & mask;
    while (slotKeys_[slot] != kEmpty && slotKeys_[slot] != cellKey) slot = (slot + 1) & mask;
    if (slotKeys_[slot] == kEmpty) {
        slotKeys_[slot] = cellKey;
        slotHeads_[slot] = -1;
        usedSlots_.push_back(static_cast<uint32_t>(slot));
    }
    entries_.push_back({box, slotHeads_[slot]});
    slotHeads_[slot] = static_cast<int32_t>(entries_.size() - 1);
}

void GridBroadphase::PairsInCell(uint64_t cellKey, int32_t head, std::span<const Aabb> bounds,
                                 std::vector<IndexPair>& pairs) {
    const int32_t cell[3] = {UnpackAxis(cellKey, 42), UnpackAxis(cellKey, 21), UnpackAxis(cellKey, 0)};
    for (int32_t e = head; e >= 0; e = entries_[e].next) {
        uint32_t i = entries_[e].box;
        for (int32_t f = entries_[e].next; f >= 0; f = entries_[f].next) {
            uint32_t j = entries_[f].box;
            if (!Collides(i, j) || !bounds[i].Overlaps(bounds[j])) continue;
            const CellRange& ri = ranges_[i];
            const CellRange& rj = ranges_[j];
            bool ownerCell = true;
            for (int a = 0; a < 3; ++a) ownerCell = ownerCell && std::max(ri.lo[a], rj.lo[a]) == cell[a];
            if (ownerCell) AddPair(i, j, pairs);
        }
    }
}

void GridBroadphase::PairsWithOversize(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs) {
    for (uint32_t o : oversize_) {
        for (uint32_t k = 0; k < bounds.size(); ++k) {
            if (k == o || (isOversize_[k] && k < o)) continue;  // two big boxes meet once
            if (Collides(o, k) && bounds[o].Overlaps(bounds[k])) AddPair(o, k, pairs);
        }
    }
}

int32_t GridBroadphase::FindSlot(uint64_t cellKey) const {
    if (slotKeys_.empty()) return -1;
    const size_t mask = slotKeys_.size() - 1;
    for (size_t slot = Mix(cellKey) & mask;; slot = (slot + 1) & mask) {
        if (slotKeys_[slot] == cellKey) return static_cast<int32_t>(slot);
        if (slotKeys_[slot] == kEmpty) return -1;
    }
}

void GridBroadphase::BeginQuery() const {
    if (stamps_.size() < boxCount_) stamps_.resize(boxCount_, 0);
    if (++stamp_ == 0) {  // wrapped: old stamps could collide with new ones
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
}

bool GridBroadphase::FirstVisit(uint32_t box) const {
    if (stamps_[box] == stamp_) return false;
    stamps_[box] = stamp_;
    return true;
}

void GridBroadphase::QueryBox(const Aabb& box, std::vector<uint32_t>& out) const {
    out.clear();
    BeginQuery();
    for (uint32_t o : oversize_)
        if (FirstVisit(o)) out.push_back(o);
    if (entries_.empty()) return;
    CellRange r = RangeOf(box);
    if (CellCount(r.lo, r.hi) > static_cast<int64_t>(usedSlots_.size())) {
        // The query covers more cells than are occupied: walk the occupied ones instead.
        for (uint32_t slot : usedSlots_) {
            uint64_t key = slotKeys_[slot];
            int32_t c[3] = {UnpackAxis(key, 42), UnpackAxis(key, 21), UnpackAxis(key, 0)};
            bool inside = true;
            for (int a = 0; a < 3; ++a) inside = inside && c[a] >= r.lo[a] && c[a] <= r.hi[a];
            if (!inside) continue;
            for (int32_t e = slotHeads_[slot]; e >= 0; e = entries_[static_cast<size_t>(e)].next)
                if (FirstVisit(entries_[static_cast<size_t>(e)].box))
                    out.push_back(entries_[static_cast<size_t>(e)].box);
        }
        return;
    }
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                int32_t slot = FindSlot(PackCell(x, y, z));
                if (slot < 0) continue;
                for (int32_t e = slotHeads_[static_cast<size_t>(slot)]; e >= 0;
                     e = entries_[static_cast<size_t>(e)].next)
                    if (FirstVisit(entries_[static_cast<size_t>(e)].box))
                        out.push_back(entries_[static_cast<size_t>(e)].box);
            }
}

void FindPairsBruteForce(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs) {
    pairs.clear();
    for (uint32_t i = 0; i < bounds.size(); ++i)
        for (uint32_t j = i + 1; j < bounds.size(); ++j)
            if (bounds[i].Overlaps(bounds[j])) pairs.push_back({i, j});
}

}  // namespace engine
