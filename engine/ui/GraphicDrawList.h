// The UI's draw list for one world: every graphic under a canvas, back to front, as the
// renderer draws them and the event system hits them (from the end).
//
// Walking the world for them each frame cost a battle a large share of its main thread (tens
// of thousands of 3D objects, none of them UI) and allocated on every pointer move. The list
// is kept instead: each root canvas's graphics are gathered in hierarchy order (inactive ones
// too) only when the shape of a tree holding a root canvas changed, the scenes' roots changed
// or a canvas came or went; which of them are
// drawn, and in which canvas order, is worked out again only when something was switched on
// or off, enabled or disabled, or a canvas's sorting changed. A steady frame compares a few
// counters and allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace engine {

class Canvas;
class Graphic;

class GraphicDrawList : public System {
  public:
    explicit GraphicDrawList(World& world) : world_(world) {}

    // Enabled graphics on active objects under an enabled canvas, ordered by their canvas's
    // sorting order, then hierarchy order. Valid until the world next changes.
    const std::vector<Graphic*>& Current();

    // How often the graphics were gathered and the list was sorted (for tests and profiles).
    uint64_t gatherCount() const { return gathers_; }
    uint64_t sortCount() const { return sorts_; }

  private:
    struct Listed {
        Graphic* graphic;
        Canvas* canvas;  // its nearest canvas when gathered
    };
    struct CanvasSorting {
        const Canvas* canvas;
        int sortingOrder;
        bool overrideSorting;
        bool enabled;
        bool operator==(const CanvasSorting&) const = default;
    };
    struct Sorted {
        int order;
        uint32_t position;  // in hierarchy order, so equal orders keep it
        Graphic* graphic;
    };

    struct Tree {
        HandleId root;
        uint64_t shape;
        bool operator==(const Tree&) const = default;
    };

    bool CanvasesChanged();
    bool TreesChanged();
    void Gather();
    void Select();

    World& world_;
    std::vector<Listed> listed_;  // every graphic under a canvas, in hierarchy order
    std::vector<CanvasSorting> canvases_;
    std::vector<CanvasSorting> canvasesNow_;  // scratch of CanvasesChanged
    std::vector<Canvas*> awake_;              // scratch of CanvasesChanged
    std::vector<Sorted> sorted_;
    std::vector<Graphic*> drawn_;
    std::vector<Graphic*> scratch_;
    std::vector<Tree> trees_, treesNow_;
    bool known_ = false;
    uint64_t activitySeen_ = 0, rootsSeen_ = 0, registrySeen_ = 0;
    uint64_t gathers_ = 0, sorts_ = 0;
};

}  // namespace engine
