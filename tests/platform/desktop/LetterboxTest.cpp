// The portrait canvas's place in the window and the pointer transform that must agree with it.
#include <gtest/gtest.h>

#include "platform/desktop/Letterbox.h"

namespace desktop {
namespace {

// Checks ComputeLetterbox against tables of window shapes, then the two transforms built on its
// result. WindowToCanvas takes a pointer position in window units to canvas units, and
// CanvasToDrawable takes a canvas point to drawable pixels. The canvas is always 1080 wide, while
// its height follows the window between 1920 and 2520. Window positions count down from the top,
// but canvas and drawable positions count up from the bottom, so y is flipped between them.
struct BoxCase {
    const char* what;
    int width, height;   // drawable pixels
    float canvasHeight;  // logical
    int vx, vy, vw, vh;  // expected viewport
};

TEST(LetterboxTest, FitsCanvasToEveryWindowShape) {
    // For 900x2400 the canvas stops at 2520, which takes 900 * 2520 / 1080 = 2100 pixels and
    // leaves 150 above and below. For 1920x1080 the picture is 607.5 wide, rounded to 608, with
    // (1920 - 608) / 2 = 656 at the side.
    const BoxCase cases[] = {
        {"default 9:16 window fills exactly", 540, 960, 1920, 0, 0, 540, 960},
        {"HiDPI drawable of the same window", 1080, 1920, 1920, 0, 0, 1080, 1920},
        {"tall phone gets a taller canvas", 1080, 2340, 2340, 0, 0, 1080, 2340},
        {"taller than 21:9 gets bars above and below", 900, 2400, 2520, 0, 150, 900, 2100},
        {"landscape gets side bars", 1920, 1080, 1920, 656, 0, 608, 1080},
        {"square window gets side bars", 1000, 1000, 1920, 218, 0, 563, 1000},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Letterbox box = ComputeLetterbox(c.width, c.height);
        EXPECT_FLOAT_EQ(box.canvasSize.x, 1080.0f);
        EXPECT_NEAR(box.canvasSize.y, c.canvasHeight, 0.01f);
        EXPECT_EQ(box.viewportX, c.vx);
        EXPECT_EQ(box.viewportY, c.vy);
        EXPECT_EQ(box.viewportWidth, c.vw);
        EXPECT_EQ(box.viewportHeight, c.vh);
        // The bars are even and the viewport never leaves the drawable.
        EXPECT_LE(box.viewportX + box.viewportWidth, c.width);
        EXPECT_LE(box.viewportY + box.viewportHeight, c.height);
        // An odd remainder cannot be split evenly: the square window has 437 spare pixels and a
        // left bar of 218, so a difference of one is allowed.
        EXPECT_LE(std::abs((c.width - box.viewportWidth) - 2 * box.viewportX), 1);
    }
}

TEST(LetterboxTest, MinimisedWindowGivesEmptyViewportAndDefaultCanvas) {
    // One zero side is enough to make the box empty. The pointer then maps to the origin instead
    // of being divided by a zero size.
    for (auto [w, h] : {std::pair{0, 0}, {540, 0}, {0, 960}}) {
        const Letterbox box = ComputeLetterbox(w, h);
        EXPECT_TRUE(box.empty());
        EXPECT_FLOAT_EQ(box.canvasAspect(), 16.0f / 9.0f);
        EXPECT_EQ(WindowToCanvas(box, {10, 10}, {w, h}, {w, h}), glm::vec2(0, 0));
    }
}

struct PointCase {
    const char* what;
    glm::ivec2 window, drawable;
    glm::vec2 windowPoint, canvasPoint;
};

TEST(LetterboxTest, PointerLandsOnTheCanvasPixelUnderIt) {
    // In the HiDPI row, 135 and 240 double to 270 and 480 pixels, and 1920 - 480 gives y 1440. A
    // click on a bar is not clamped: (100 - 656) * 1080 / 608 is about -987.6.
    const PointCase cases[] = {
        {"upper-left corner is the canvas top", {540, 960}, {540, 960}, {0, 0}, {0, 1920}},
        {"lower-right corner", {540, 960}, {540, 960}, {540, 960}, {1080, 0}},
        {"centre", {540, 960}, {540, 960}, {270, 480}, {540, 960}},
        {"HiDPI: window units are half the pixels", {540, 960}, {1080, 1920}, {135, 240}, {270, 1440}},
        {"side bars: left edge of the picture", {1920, 1080}, {1920, 1080}, {656, 1080}, {0, 0}},
        {"side bars: a click on the bar is off the canvas",
         {1920, 1080},
         {1920, 1080},
         {100, 540},
         {-987.6f, 960}},
        {"bars above: top of the picture", {900, 2400}, {900, 2400}, {450, 150}, {540, 2520}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Letterbox box = ComputeLetterbox(c.drawable.x, c.drawable.y);
        const glm::vec2 p = WindowToCanvas(box, c.windowPoint, c.window, c.drawable);
        EXPECT_NEAR(p.x, c.canvasPoint.x, 0.5f);
        EXPECT_NEAR(p.y, c.canvasPoint.y, 0.5f);
    }
}

TEST(LetterboxTest, CanvasToDrawableInvertsThePointerTransform) {
    // The sizes cover an exact fit, side bars, a size whose viewport needs rounding, and bars
    // above and below.
    for (auto [w, h] : {std::pair{540, 960}, {1920, 1080}, {777, 1333}, {1000, 3000}}) {
        const Letterbox box = ComputeLetterbox(w, h);
        for (glm::vec2 canvas : {glm::vec2(0, 0), glm::vec2(1080, box.canvasSize.y), glm::vec2(321, 654)}) {
            const glm::vec2 drawable = CanvasToDrawable(box, canvas);
            // CanvasToDrawable measures y from the bottom and WindowToCanvas expects it from the
            // top, so y is turned over in between. Window and drawable have the same size here, so
            // no scaling is needed.
            const glm::vec2 window{drawable.x, static_cast<float>(h) - drawable.y};
            const glm::vec2 back = WindowToCanvas(box, window, {w, h}, {w, h});
            EXPECT_NEAR(back.x, canvas.x, 0.01f) << w << "x" << h;
            EXPECT_NEAR(back.y, canvas.y, 0.01f) << w << "x" << h;
        }
    }
}

}  // namespace
}  // namespace desktop
