// Shelf placement of sprite rectangles on atlas pages.
#include "platform/desktop/ShelfPacker.h"

namespace desktop {

int ShelfPacker::OpenPage(glm::ivec2 size) {
    pages_.push_back(size);
    pageBottom_.push_back(0);
    return static_cast<int>(pages_.size()) - 1;
}

ShelfPacker::Place ShelfPacker::Add(glm::ivec2 size) {
    if (size.x > pageSize_ || size.y > pageSize_) {
        const int page = OpenPage(size);
        pageBottom_[page] = size.y;  // nothing else goes on a picture's own page
        return {page, {0, 0}};
    }
    // The shelf with room whose height wastes least; a shelf far taller than the rectangle
    // would waste more than a new one, so only shelves up to twice its height count.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (shelf.height >= size.y && shelf.height <= 2 * size.y && shelf.used + size.x <= pageSize_ &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        int page = -1;
        for (int p = 0; p < static_cast<int>(pages_.size()) && page < 0; ++p)
            if (pages_[p].x == pageSize_ && pages_[p].y == pageSize_ && pageBottom_[p] + size.y <= pageSize_)
                page = p;
        if (page < 0) page = OpenPage({pageSize_, pageSize_});
        shelves_.push_back({page, pageBottom_[page], size.y, 0});
        pageBottom_[page] += size.y;
        best = &shelves_.back();
    }
    const Place place{best->page, {best->used, best->y}};
    best->used += size.x;
    return place;
}

void ShelfPacker::Clear() {
    pages_.clear();
    shelves_.clear();
    pageBottom_.clear();
}

}  // namespace desktop
