// The grid. A cell key packs the three cell coordinates exactly (21 bits each), so cells
// never merge by accident; the hash only picks the slot. A pair sharing several cells is
// reported from one of them only: the cell at the low corner of where their cell ranges meet,
// which both boxes are certain to occupy.
#include "engine/physics/GridBroadphase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/GrowingBuffers.h"

namespace engine {

namespace {

constexpr uint64_t kEmpty = ~0ull;
constexpr uint32_t kNoCell = ~0u;
constexpr int64_t kDenseCellsAlways = 4096;  // an array this big costs less than hashing
constexpr int32_t kCoordBias = 1 << 20;      // coordinates are clamped to +-2^20 cells
constexpr float kMinCellSize = 1e-3f;
constexpr size_t kCellSizeSamples = 64;
constexpr float kCellsPerMedianSize = 3.0f;
constexpr size_t kRoomAtOnce = 32;  // entries of a cell whose pairs are all tested in one go

inline int32_t CellCoord(float v, float invCell) {
    // The floor of v / cell clamped to the coordinate range; a broken transform (NaN) must
    // not become undefined behaviour, so it lands in cell 0. Inside the range the value fits
    // an int, so the floor is a truncation corrected below zero. Written without branches:
    // it runs six times for every box at every step.
    float c = v * invCell;
    c = c == c ? c : 0.0f;
    c = std::min(std::max(c, -static_cast<float>(kCoordBias)), static_cast<float>(kCoordBias - 1));
    auto whole = static_cast<int32_t>(c);
    return whole - (static_cast<float>(whole) > c ? 1 : 0);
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

bool OverlapsWithoutBranches(const Aabb& a, const Aabb& b) {
    const int x = static_cast<int>(a.min.x <= b.max.x) & static_cast<int>(b.min.x <= a.max.x);
    const int y = static_cast<int>(a.min.y <= b.max.y) & static_cast<int>(b.min.y <= a.max.y);
    const int z = static_cast<int>(a.min.z <= b.max.z) & static_cast<int>(b.min.z <= a.max.z);
    return (x & y & z) != 0;
}

void AddPair(uint32_t i, uint32_t j, std::vector<IndexPair>& pairs) {
    pairs.push_back(i < j ? IndexPair{i, j} : IndexPair{j, i});
}

}  // namespace

int32_t GridBroadphase::Coord(float v, float invCell) {
    return CellCoord(v, invCell);
}

inline GridBroadphase::CellRange GridBroadphase::RangeOf(const Aabb& box, const glm::vec3& gridOrigin,
                                                         float invCell) {
    CellRange r{};
    for (int a = 0; a < 3; ++a) {
        r.lo[a] = CellCoord(box.min[a] - gridOrigin[a], invCell);
        r.hi[a] = std::max(r.lo[a], CellCoord(box.max[a] - gridOrigin[a], invCell));
    }
    return r;
}

void GridBroadphase::FindPairs(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs,
                               std::span<const uint8_t> layers, const uint32_t* collides) {
    Build(bounds, layers, collides, Binning::LeaveProbesOut);
    pairs.clear();
    size_t found = 0;
    for (const Cell& cell : cells_)
        if (cell.end - cell.begin > 1) PairsInCell(cell, bounds, found);
    pairs.insert(pairs.end(), found_.data(), found_.data() + found);
    PairsOfProbes(bounds, pairs);
    PairsWithOversize(bounds, pairs);
}

void GridBroadphase::Build(std::span<const Aabb> bounds, std::span<const uint8_t> layers,
                           const uint32_t* collides) {
    Build(bounds, layers, collides, Binning::Everything);
}

void GridBroadphase::Build(std::span<const Aabb> bounds, std::span<const uint8_t> layers,
                           const uint32_t* collides, Binning binning) {
    oversize_.clear();
    probeLayers_ = 0;
    boxCount_ = bounds.size();
    for (int a = 0; a < 3; ++a) {
        extentLo_[a] = kCoordBias;
        extentHi_[a] = -kCoordBias;
    }
    if (bounds.empty()) {
        PrepareTable(0);
        return;
    }
    ChooseCellSize(bounds);
    SortByLayer(layers.size() == bounds.size() ? layers : std::span<const uint8_t>{}, collides);
    if (binning == Binning::LeaveProbesOut) ChooseProbeLayers();

    ResizeGrowing(ranges_, bounds.size());
    ReserveGrowing(isOversize_, bounds.size());  // assign alone would fit it exactly, then grow again
    isOversize_.assign(bounds.size(), 0);
    size_t entryCount = 0;
    const float invCell = 1.0f / cellSize_;
    // The extent is kept in locals: the stores of the ranges could alias the members.
    int32_t extentLo[3] = {kCoordBias, kCoordBias, kCoordBias};
    int32_t extentHi[3] = {-kCoordBias, -kCoordBias, -kCoordBias};
    CellRange* ranges = ranges_.data();
    const uint8_t* layerOf = layerOf_.data();
    const glm::vec3 gridOrigin = gridOrigin_;
    for (size_t i = 0; i < bounds.size(); ++i) {
        const CellRange r = ranges[i] = RangeOf(bounds[i], gridOrigin, invCell);
        int64_t cells = CellCount(r.lo, r.hi);
        if (cells > kMaxCellsPerBox) {
            isOversize_[i] = 1;
            oversize_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        if ((probeLayers_ >> layerOf[i]) & 1u) continue;  // looks into the cells, is not in them
        entryCount += static_cast<size_t>(cells);
        for (int a = 0; a < 3; ++a) {
            extentLo[a] = std::min(extentLo[a], r.lo[a]);
            extentHi[a] = std::max(extentHi[a], r.hi[a]);
        }
    }
    std::copy(extentLo, extentLo + 3, extentLo_);
    std::copy(extentHi, extentHi + 3, extentHi_);
    PrepareTable(entryCount);
    FillCells(entryCount);
}

void GridBroadphase::ChooseProbeLayers() {
    // A layer that meets neither itself nor another probing layer need not be in the cells:
    // its boxes look into the cells of the others instead, which spares staging their
    // entries. The most crowded layers are taken first (in an arena, the enemies).
    uint32_t taken = 0;
    for (;;) {
        int best = -1;
        uint32_t bestCount = 0;
        for (int l = 0; l < 32; ++l) {
            const uint32_t count = layerStart_[l + 1] - layerStart_[l];
            if (((taken >> l) & 1u) || count <= bestCount) continue;
            best = l;
            bestCount = count;
        }
        if (best < 0) return;
        taken |= 1u << best;
        if (!Meets(static_cast<uint8_t>(best), static_cast<uint8_t>(best)) &&
            (meets_[best] & probeLayers_) == 0)
            probeLayers_ |= 1u << best;
    }
}

void GridBroadphase::PairsOfProbes(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs) const {
    // Each probing box looks into the cells of its range. The pair counts in the cell where,
    // on each axis, one box or the other starts, as inside the cells.
    if (probeLayers_ == 0 || cells_.empty()) return;
    const auto sizeZ = static_cast<size_t>(extentHi_[2] - extentLo_[2] + 1);
    const auto strideX = static_cast<size_t>(extentHi_[1] - extentLo_[1] + 1) * sizeZ;
    const uint32_t* dense = denseCells_.data();
    const Cell* cells = cells_.data();
    const Entry* entries = entries_.data();
    for (int l = 0; l < 32; ++l) {
        if (!((probeLayers_ >> l) & 1u)) continue;
        const uint32_t meets = meets_[l];
        for (uint32_t n = layerStart_[l]; n < layerStart_[l + 1]; ++n) {
            const uint32_t p = byLayer_[n];
            if (isOversize_[p]) continue;
            const CellRange r = ranges_[p];
            int32_t lo[3], hi[3];
            bool outside = false;
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::max(r.lo[a], extentLo_[a]);
                hi[a] = std::min(r.hi[a], extentHi_[a]);
                outside = outside || lo[a] > hi[a];
            }
            if (outside) continue;
            const Aabb box = bounds[p];
            for (int32_t x = lo[0]; x <= hi[0]; ++x) {
                const uint8_t cornerX = x == r.lo[0] ? 1 : 0;
                for (int32_t y = lo[1]; y <= hi[1]; ++y) {
                    const auto cornerXY = static_cast<uint8_t>(cornerX | (y == r.lo[1] ? 2 : 0));
                    const size_t row = static_cast<size_t>(x - extentLo_[0]) * strideX +
                                       static_cast<size_t>(y - extentLo_[1]) * sizeZ -
                                       static_cast<size_t>(extentLo_[2]);
                    for (int32_t z = lo[2]; z <= hi[2]; ++z) {
                        uint32_t found = kNoCell;
                        if (dense_)
                            found = dense[row + static_cast<size_t>(z)];
                        else if (int32_t hashed = FindCell(x, y, z); hashed >= 0)
                            found = static_cast<uint32_t>(hashed);
                        if (found == kNoCell) continue;
                        const Cell& cell = cells[found];
                        const auto corner = static_cast<uint8_t>(cornerXY | (z == r.lo[2] ? 4 : 0));
                        for (uint32_t e = cell.begin; e < cell.end; ++e) {
                            const Entry& entry = entries[e];
                            if (((meets >> entry.layer) & 1u) && (entry.lowCorner | corner) == 7 &&
                                box.Overlaps(bounds[entry.box]))
                                AddPair(p, entry.box, pairs);
                        }
                    }
                }
            }
        }
    }
}

void GridBroadphase::SortByLayer(std::span<const uint8_t> layers, const uint32_t* collides) {
    // Without layers every box is on layer 0, which meets itself.
    const bool layered = !layers.empty() && collides;
    for (int l = 0; l < 32; ++l) meets_[l] = layered ? collides[l] : ~0u;
    ResizeGrowing(layerOf_, boxCount_);
    uint32_t counts[32] = {};
    for (size_t i = 0; i < boxCount_; ++i) {
        uint8_t layer = layered && layers[i] < 32 ? layers[i] : 0;
        layerOf_[i] = layer;
        ++counts[layer];
    }
    layerStart_[0] = 0;
    for (int l = 0; l < 32; ++l) layerStart_[l + 1] = layerStart_[l] + counts[l];
    uint32_t next[32];
    std::copy(layerStart_, layerStart_ + 32, next);
    ResizeGrowing(byLayer_, boxCount_);
    for (size_t i = 0; i < boxCount_; ++i) byLayer_[next[layerOf_[i]]++] = static_cast<uint32_t>(i);
}

inline size_t GridBroadphase::DenseIndex(int32_t x, int32_t y, int32_t z) const {
    const auto sizeY = static_cast<size_t>(extentHi_[1] - extentLo_[1] + 1);
    const auto sizeZ = static_cast<size_t>(extentHi_[2] - extentLo_[2] + 1);
    return (static_cast<size_t>(x - extentLo_[0]) * sizeY + static_cast<size_t>(y - extentLo_[1])) * sizeZ +
           static_cast<size_t>(z - extentLo_[2]);
}

uint32_t GridBroadphase::HashedCellOf(uint64_t key) {
    const size_t mask = slotKeys_.size() - 1;
    size_t slot = Mix(key) & mask;
    while (slotKeys_[slot] != kEmpty) {
        if (slotKeys_[slot] == key) return slotCells_[slot];
        slot = (slot + 1) & mask;
    }
    const auto added = static_cast<uint32_t>(cells_.size());
    slotKeys_[slot] = key;
    slotCells_[slot] = added;
    cellSlots_.push_back(static_cast<uint32_t>(slot));
    cells_.push_back({key, 0, 0});
    return added;
}

void GridBroadphase::FillCells(size_t entryCount) {
    // First each box's entries are staged in order and each cell's are counted, then the cells
    // are laid out one after another and the entries moved into place; boxes are taken by
    // layer, so each cell's entries come out ordered by layer.
    // Room for four entries a box (a box is in one to four cells of a floor): the entries creep
    // up through a fight, where the boxes, taken from pools, stay put.
    const size_t room = std::max(entryCount, 4 * boxCount_);
    if (entryCells_.size() < entryCount) ResizeGrowing(entryCells_, room);
    if (staged_.size() < entryCount) ResizeGrowing(staged_, room);
    if (entries_.size() < entryCount) ResizeGrowing(entries_, room);
    auto stage = [this](auto cellOf) {
        uint32_t* entryCell = entryCells_.data();
        Entry* staged = staged_.data();
        for (uint32_t i : byLayer_) {
            const uint8_t layer = layerOf_[i];
            if (isOversize_[i] || ((probeLayers_ >> layer) & 1u)) continue;
            const CellRange r = ranges_[i];  // a copy: the stores below could alias it
            for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
                for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                    for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                        uint32_t cell = cellOf(x, y, z);
                        *entryCell++ = cell;
                        ++cells_[cell].end;
                        auto lowCorner = static_cast<uint8_t>(
                            (x == r.lo[0] ? 1 : 0) | (y == r.lo[1] ? 2 : 0) | (z == r.lo[2] ? 4 : 0));
                        *staged++ = {i, layer, lowCorner};
                    }
        }
    };
    if (dense_) {
        // The extent copied out, as the counting stores could alias the members.
        const int32_t lo[3] = {extentLo_[0], extentLo_[1], extentLo_[2]};
        const auto sizeY = static_cast<size_t>(extentHi_[1] - lo[1] + 1);
        const auto sizeZ = static_cast<size_t>(extentHi_[2] - lo[2] + 1);
        uint32_t* dense = denseCells_.data();
        stage([&](int32_t x, int32_t y, int32_t z) {
            uint32_t& cell =
                dense[(static_cast<size_t>(x - lo[0]) * sizeY + static_cast<size_t>(y - lo[1])) * sizeZ +
                      static_cast<size_t>(z - lo[2])];
            if (cell == kNoCell) {
                cell = static_cast<uint32_t>(cells_.size());
                cells_.push_back({PackCell(x, y, z), 0, 0});
            }
            return cell;
        });
    } else {
        stage([this](int32_t x, int32_t y, int32_t z) { return HashedCellOf(PackCell(x, y, z)); });
    }
    uint32_t placed = 0;
    for (Cell& cell : cells_) {
        cell.begin = placed;
        placed += cell.end;
        cell.end = cell.begin;
    }
    const uint32_t* entryCell = entryCells_.data();
    const Entry* staged = staged_.data();
    Cell* cells = cells_.data();
    Entry* entries = entries_.data();
    for (size_t k = 0; k < entryCount; ++k) entries[cells[entryCell[k]].end++] = staged[k];
}

void GridBroadphase::ChooseCellSize(std::span<const Aabb> bounds) {
    // Three times the median box size: a typical box then sits in one or two cells along each
    // axis, and the median ignores the few huge boxes that would blow up a mean. A crowd's
    // median is read well enough from an even sample of it. The cells are also shifted so that
    // the median centre lies mid-cell: a crowd standing on one floor then fills one layer of
    // cells instead of straddling two. Neither choice changes which pairs are found, only how
    // fast.
    const size_t stride = std::max<size_t>(1, bounds.size() / kCellSizeSamples);
    for (auto& sample : samples_) {
        sample.clear();
        sample.reserve(2 * kCellSizeSamples);  // the most a stride leaves: the lists never grow in play
    }
    for (size_t i = 0; i < bounds.size(); i += stride) {
        glm::vec3 s = bounds[i].max - bounds[i].min;
        samples_[3].push_back(std::max({s.x, s.y, s.z}));
        for (int a = 0; a < 3; ++a) samples_[a].push_back(0.5f * (bounds[i].min[a] + bounds[i].max[a]));
    }
    auto median = [](std::vector<float>& values) {
        auto mid = values.begin() + static_cast<long>(values.size() / 2);
        std::nth_element(values.begin(), mid, values.end());
        return *mid;
    };
    const float size = median(samples_[3]);
    cellSize_ = std::isfinite(size) ? std::max(kCellsPerMedianSize * size, kMinCellSize) : 1.0f;
    for (int a = 0; a < 3; ++a) {
        const float centre = median(samples_[a]);
        gridOrigin_[a] = std::isfinite(centre) ? centre - 0.5f * cellSize_ : 0.0f;
    }
}

void GridBroadphase::PrepareTable(size_t entryCount) {
    for (uint32_t slot : cellSlots_) slotKeys_[slot] = kEmpty;
    cellSlots_.clear();
    cells_.clear();
    dense_ = false;
    if (entryCount == 0) return;
    int64_t extentCells = CellCount(extentLo_, extentHi_);
    const int64_t denseLimit = std::max(kDenseCellsAlways, static_cast<int64_t>(4 * entryCount));
    if (extentCells <= denseLimit) {
        dense_ = true;
        // Room for the largest extent kept dense: the extent swings with where the boxes are
        // (a bullet flying out), the entries far less.
        ReserveGrowing(denseCells_, static_cast<size_t>(denseLimit));
        denseCells_.assign(static_cast<size_t>(extentCells), kNoCell);
    } else {
        size_t wanted = 16;
        while (wanted < entryCount * 2) wanted *= 2;  // at most half full keeps probe runs short
        if (slotKeys_.size() < wanted) {
            slotKeys_.assign(wanted, kEmpty);
            slotCells_.assign(wanted, 0);
        }
    }
    // Never more cells than entries, so filling never reallocates; as much room as the entries.
    if (cells_.capacity() < entryCount) ReserveGrowing(cells_, std::max(entryCount, 4 * boxCount_));
}

void GridBroadphase::PairsInCell(const Cell& cell, std::span<const Aabb> bounds, size_t& foundSoFar) {
    // The entries come in runs of one layer; only runs whose layers meet are compared. A pair
    // found in several cells counts in the one where both boxes' lowest cells meet: the one
    // where, on each axis, one box or the other starts.
    const Entry* runs[33];
    int runCount = 0;
    const Entry* end = entries_.data() + cell.end;
    for (const Entry* e = entries_.data() + cell.begin; e != end; ++e)
        if (runCount == 0 || e->layer != runs[runCount - 1]->layer) runs[runCount++] = e;
    runs[runCount] = end;
    // Every tested pair is written, and kept only when the boxes meet: in a moving crowd
    // whether two neighbours overlap is close to a coin toss, which a branch mispredicts. A
    // small cell makes room for all its tested pairs at once; a crowded one row by row, so
    // the list never needs room for every pair of many boxes that barely touch.
    const auto n = static_cast<size_t>(cell.end - cell.begin);
    size_t found = foundSoFar;  // a local, so it stays in a register through the stores below
    auto makeRoom = [&](size_t tests) {
        if (found_.size() < found + tests) ResizeGrowing(found_, found + tests);
        return found_.data();
    };
    const bool atOnce = n <= kRoomAtOnce;
    IndexPair* out = makeRoom(atOnce ? n * (n - 1) / 2 : 0);
    const Aabb* box = bounds.data();
    auto test = [&](const Entry& x, const Entry& y) {
        const uint32_t a = x.box, b = y.box;
        out[found] = a < b ? IndexPair{a, b} : IndexPair{b, a};
        const bool meetHere = (x.lowCorner | y.lowCorner) == 7;
        found += static_cast<size_t>(static_cast<int>(meetHere) &
                                     static_cast<int>(OverlapsWithoutBranches(box[a], box[b])));
    };
    for (int p = 0; p < runCount; ++p) {
        uint8_t layer = runs[p]->layer;
        if (Meets(layer, layer))
            for (const Entry* x = runs[p]; x != runs[p + 1]; ++x) {
                if (!atOnce) out = makeRoom(static_cast<size_t>(runs[p + 1] - x));
                for (const Entry* y = x + 1; y != runs[p + 1]; ++y) test(*x, *y);
            }
        for (int q = p + 1; q < runCount; ++q) {
            if (!Meets(layer, runs[q]->layer)) continue;
            for (const Entry* x = runs[p]; x != runs[p + 1]; ++x) {
                if (!atOnce) out = makeRoom(static_cast<size_t>(runs[q + 1] - runs[q]));
                for (const Entry* y = runs[q]; y != runs[q + 1]; ++y) test(*x, *y);
            }
        }
    }
    foundSoFar = found;
}

void GridBroadphase::PairsWithOversize(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs) {
    // A big box meets hundreds of boxes of a layer, a few of which it overlaps. Their bounds
    // are laid out axis by axis in the layer's order, so each big box tests a whole layer in
    // one sweep of plain comparisons (which the compiler runs several at a time), and only
    // the hits are looked at one by one.
    if (oversize_.empty()) return;
    for (auto& column : columns_) ResizeGrowing(column, boxCount_);
    ResizeGrowing(hits_, boxCount_ + 8);
    uint32_t laidOut = 0;  // layers whose bounds are in the columns
    for (uint32_t o : oversize_) {
        const uint8_t layer = layerOf_[o];
        const Aabb& big = bounds[o];
        for (int other = 0; other < 32; ++other) {
            const uint32_t begin = layerStart_[other], end = layerStart_[other + 1];
            if (begin == end || !Meets(layer, static_cast<uint8_t>(other))) continue;
            if (!((laidOut >> other) & 1u)) {
                laidOut |= 1u << other;
                for (uint32_t n = begin; n < end; ++n) {
                    const Aabb& b = bounds[byLayer_[n]];
                    for (int a = 0; a < 3; ++a) {
                        columns_[a][n] = b.min[a];
                        columns_[3 + a][n] = b.max[a];
                    }
                }
            }
            const float* minX = columns_[0].data() + begin;
            const float* minY = columns_[1].data() + begin;
            const float* minZ = columns_[2].data() + begin;
            const float* maxX = columns_[3].data() + begin;
            const float* maxY = columns_[4].data() + begin;
            const float* maxZ = columns_[5].data() + begin;
            uint8_t* hit = hits_.data();
            const uint32_t count = end - begin;
            for (uint32_t n = 0; n < count; ++n)
                hit[n] = static_cast<uint8_t>((big.min.x <= maxX[n]) & (minX[n] <= big.max.x) &
                                              (big.min.y <= maxY[n]) & (minY[n] <= big.max.y) &
                                              (big.min.z <= maxZ[n]) & (minZ[n] <= big.max.z));
            std::fill_n(hit + count, 8, uint8_t{0});
            for (uint32_t n = 0; n < count; n += 8) {
                uint64_t word;
                std::memcpy(&word, hit + n, sizeof word);
                if (word == 0) continue;
                for (uint32_t m = n; m < n + 8; ++m) {
                    if (!hit[m]) continue;
                    uint32_t k = byLayer_[begin + m];
                    if (k == o || (isOversize_[k] && k < o)) continue;  // two big boxes meet once
                    AddPair(o, k, pairs);
                }
            }
        }
    }
}

int32_t GridBroadphase::FindCell(int32_t x, int32_t y, int32_t z) const {
    if (cells_.empty()) return -1;
    if (dense_) {
        if (x < extentLo_[0] || x > extentHi_[0] || y < extentLo_[1] || y > extentHi_[1] ||
            z < extentLo_[2] || z > extentHi_[2])
            return -1;
        uint32_t cell = denseCells_[DenseIndex(x, y, z)];
        return cell == kNoCell ? -1 : static_cast<int32_t>(cell);
    }
    const uint64_t key = PackCell(x, y, z);
    const size_t mask = slotKeys_.size() - 1;
    for (size_t slot = Mix(key) & mask;; slot = (slot + 1) & mask) {
        if (slotKeys_[slot] == key) return static_cast<int32_t>(slotCells_[slot]);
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
    if (cells_.empty()) return;
    auto take = [&](const Cell& cell) {
        for (uint32_t e = cell.begin; e < cell.end; ++e)
            if (FirstVisit(entries_[e].box)) out.push_back(entries_[e].box);
    };
    CellRange r = RangeOf(box, gridOrigin_, 1.0f / cellSize_);
    if (CellCount(r.lo, r.hi) > static_cast<int64_t>(cells_.size())) {
        // The query covers more cells than are occupied: walk the occupied ones instead.
        for (const Cell& cell : cells_) {
            int32_t c[3] = {UnpackAxis(cell.key, 42), UnpackAxis(cell.key, 21), UnpackAxis(cell.key, 0)};
            bool inside = true;
            for (int a = 0; a < 3; ++a) inside = inside && c[a] >= r.lo[a] && c[a] <= r.hi[a];
            if (inside) take(cell);
        }
        return;
    }
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
                if (int32_t cell = FindCell(x, y, z); cell >= 0) take(cells_[static_cast<size_t>(cell)]);
}

void FindPairsBruteForce(std::span<const Aabb> bounds, std::vector<IndexPair>& pairs) {
    pairs.clear();
    for (uint32_t i = 0; i < bounds.size(); ++i)
        for (uint32_t j = i + 1; j < bounds.size(); ++j)
            if (bounds[i].Overlaps(bounds[j])) pairs.push_back({i, j});
}

}  // namespace engine
