// Shelf placement of sprite rectangles on atlas pages.
#include "platform/desktop/ShelfPacker.h"

#include <algorithm>

namespace desktop {

int ShelfPacker::OpenPage(glm::ivec2 size) {
    pages_.push_back(size);
    return static_cast<int>(pages_.size()) - 1;
}

ShelfPacker::Place ShelfPacker::Add(glm::ivec2 size) {
    if (size.x > pageSize_ || size.y > pageSize_) return {OpenPage(size), {0, 0}};
    if (shelfPage_ >= 0 && pen_.x + size.x > pageSize_) {
        pen_ = {0, pen_.y + rowHeight_};
        rowHeight_ = 0;
    }
    if (shelfPage_ < 0 || pen_.y + size.y > pageSize_) {
        shelfPage_ = OpenPage({pageSize_, pageSize_});
        pen_ = {0, 0};
        rowHeight_ = 0;
    }
    const Place place{shelfPage_, pen_};
    pen_.x += size.x;
    rowHeight_ = std::max(rowHeight_, size.y);
    return place;
}

void ShelfPacker::Clear() {
    pages_.clear();
    shelfPage_ = -1;
    pen_ = {0, 0};
    rowHeight_ = 0;
}

}  // namespace desktop
