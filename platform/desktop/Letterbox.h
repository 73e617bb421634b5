// Where the portrait canvas sits in the window: the canvas is 1080 logical pixels wide and
// as tall as the window's aspect allows within the phone range (16:9 to 21:9 portrait);
// outside that range it is centred with bars. Pure maths, shared by the renderer's viewport
// and the pointer transform so that a click always lands where the picture is. Header-only
// so tests need no window or GL.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace desktop {

// The tallest and squattest canvases we show; a wider window gets side bars, a taller one
// bars above and below.
inline constexpr float kMinCanvasAspect = 16.0f / 9.0f;  // height over width
inline constexpr float kMaxCanvasAspect = 21.0f / 9.0f;
inline constexpr float kCanvasWidth = 1080.0f;

struct Letterbox {
    glm::vec2 canvasSize{kCanvasWidth, kCanvasWidth * 16.0f / 9.0f};  // logical pixels
    // The canvas's rectangle in drawable pixels, origin lower-left (a GL viewport).
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    float scale = 0;  // drawable pixels per canvas pixel

    float canvasAspect() const { return canvasSize.y / canvasSize.x; }
    bool empty() const { return viewportWidth <= 0 || viewportHeight <= 0; }
};

// Fits the canvas into a drawable of the given size in pixels. A zero-sized drawable (a
// minimised window) gives an empty viewport and the default canvas.
inline Letterbox ComputeLetterbox(int drawableWidth, int drawableHeight) {
    Letterbox box;
    if (drawableWidth <= 0 || drawableHeight <= 0) return box;
    const float dw = static_cast<float>(drawableWidth);
    const float dh = static_cast<float>(drawableHeight);
    const float aspect = std::clamp(dh / dw, kMinCanvasAspect, kMaxCanvasAspect);
    box.canvasSize = {kCanvasWidth, kCanvasWidth * aspect};
    box.scale = std::min(dw / box.canvasSize.x, dh / box.canvasSize.y);
    // Round the size, then centre it; a window inside the range is filled exactly.
    box.viewportWidth =
        std::clamp(static_cast<int>(std::lround(box.canvasSize.x * box.scale)), 1, drawableWidth);
    box.viewportHeight =
        std::clamp(static_cast<int>(std::lround(box.canvasSize.y * box.scale)), 1, drawableHeight);
    box.viewportX = (drawableWidth - box.viewportWidth) / 2;
    box.viewportY = (drawableHeight - box.viewportHeight) / 2;
    return box;
}

// A point in window coordinates (SDL's: origin upper-left, y down, in window units that
// differ from drawable pixels on HiDPI screens) to canvas pixels (origin lower-left, y up).
// Points over the bars map outside 0..canvasSize.
inline glm::vec2 WindowToCanvas(const Letterbox& box, glm::vec2 windowPoint, glm::ivec2 windowSize,
                                glm::ivec2 drawableSize) {
    if (box.empty() || windowSize.x <= 0 || windowSize.y <= 0) return {0, 0};
    const glm::vec2 pixelsPerUnit = glm::vec2(drawableSize) / glm::vec2(windowSize);
    const glm::vec2 drawable{windowPoint.x * pixelsPerUnit.x,
                             static_cast<float>(drawableSize.y) - windowPoint.y * pixelsPerUnit.y};
    // The viewport spans exactly canvasSize, so scale by its real (rounded) extent.
    const glm::vec2 inViewport = drawable - glm::vec2(box.viewportX, box.viewportY);
    return inViewport * box.canvasSize / glm::vec2(box.viewportWidth, box.viewportHeight);
}

// A canvas point to drawable pixels (origin lower-left); the inverse of the above.
inline glm::vec2 CanvasToDrawable(const Letterbox& box, glm::vec2 canvasPoint) {
    const glm::vec2 perCanvas = glm::vec2(box.viewportWidth, box.viewportHeight) / box.canvasSize;
    return glm::vec2(box.viewportX, box.viewportY) + canvasPoint * perCanvas;
}

}  // namespace desktop
