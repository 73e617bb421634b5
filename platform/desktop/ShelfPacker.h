// Places rectangles on square texture pages in the order they come, on shelves: left to right
// along a row as tall as its tallest rectangle, a new row below when one is full, a new page
// when the page is. A rectangle too big for a page gets a page of its own size. Places never
// move, so a sprite can be put on a page the moment it is first drawn.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace desktop {

class ShelfPacker {
  public:
    struct Place {
        int page = 0;
        glm::ivec2 at{0};  // top-left corner on the page
    };

    explicit ShelfPacker(int pageSize) : pageSize_(pageSize) {}

    // Finds room for a rectangle of this size (positive width and height).
    Place Add(glm::ivec2 size);
    // Each page's size, in the order pages were opened.
    const std::vector<glm::ivec2>& pages() const { return pages_; }
    void Clear();

  private:
    int OpenPage(glm::ivec2 size);

    int pageSize_;
    std::vector<glm::ivec2> pages_;
    int shelfPage_ = -1;  // the page rows are being filled on, -1 before the first
    glm::ivec2 pen_{0};
    int rowHeight_ = 0;
};

}  // namespace desktop
