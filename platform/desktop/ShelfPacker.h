// Places rectangles on square texture pages in the order they come, on shelves: rows as tall
// as the first rectangle put on them, filled left to right. A rectangle goes on the shelf
// that wastes the least height for it, else on a new shelf under the last one of a page, else
// on a new page; one too big for a page gets a page of its own size. Places never move, so a
// sprite can be put on a page the moment it is first drawn.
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
    struct Shelf {
        int page, y, height, used;
    };
    int OpenPage(glm::ivec2 size);

    int pageSize_;
    std::vector<glm::ivec2> pages_;
    std::vector<Shelf> shelves_;
    std::vector<int> pageBottom_;  // by page: where its next shelf starts (the page's size when full)
};

}  // namespace desktop
