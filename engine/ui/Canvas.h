// The root of a UI tree. A root canvas spans the logical screen: 1080 pixels wide, as tall as
// the window's aspect makes it, origin at the lower-left corner, y up. Canvases draw in
// sortingOrder (higher on top), then in hierarchy order (later siblings on top).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Graphic;
class RectTransform;

class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1080.0f;

    int sortingOrder = 0;
    // A nested canvas uses its own sortingOrder only when this is set; otherwise it draws
    // with its root canvas.
    bool overrideSorting = false;

    // Canvases coming and going change what the objects below them find up their chains.
    Canvas() { Transform::HierarchyChanged(); }
    ~Canvas() override { Transform::HierarchyChanged(); }

    // Current logical canvas size (1080 x 1920 until the platform reports another aspect).
    static glm::vec2 referenceSize();
    // Sets the canvas height to 1080 * heightOverWidth and re-lays every canvas so that
    // widgets keep their anchored positions (a top-anchored bar stays at the top).
    static void SetScreenAspect(float heightOverWidth);
    // Screen pixels per canvas pixel (1 until a window reports its size; 0.5 in a 540-wide
    // window), for pictures that want to be rendered at the size they are seen.
    static float pixelScale();
    static void SetPixelScale(float screenPixelsPerCanvasPixel);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The sorting order this canvas draws with (its own, or its root's).
    int effectiveSortingOrder() const;
    RectTransform* rectTransform() const;

    // Every graphic that should be drawn this frame, back to front: enabled graphics on
    // active objects under a canvas, ordered by canvas sorting order, then hierarchy order.
    // The renderer and the event system share this order. The list is the world's kept
    // GraphicDrawList: valid until the world next changes.
    static const std::vector<Graphic*>& GraphicsInDrawOrder(World& world);

    // The awake canvases of a world, in the order they woke (out is cleared first).
    static void AwakeCanvases(const World& world, std::vector<Canvas*>& out);
    // Counts canvases waking and going, anywhere.
    static uint64_t awakeChanges();

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Canvas"; }

  private:
    void FitToScreen(glm::vec2 size);
};

// Fades and blocks a subtree: alpha multiplies every graphic below it; with interactable
// false its selectables ignore input; with blocksRaycasts false its graphics are not hit.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // When set, groups further up the chain are not consulted.
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group on object's chain.
    static float AlphaFor(const GameObject* object);
    static bool InteractableFor(const GameObject* object);
    static bool BlocksRaycastsFor(const GameObject* object);

    std::string TypeName() const override { return "CanvasGroup"; }
};

}  // namespace engine
