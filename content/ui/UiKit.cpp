/*
 * Builds UI widgets as game objects under a given parent. Node makes a child with a RectTransform
 * and applies a Place to it; the image, label and button makers each put their component on such a
 * node, while Fill stretches a child over its parent instead. ModalWindow and CloseButton are
 * composed from these makers. Nothing is kept between calls: the world is taken from the parent
 * transform, so a parent must already exist in it.
 */
#include "content/ui/UiKit.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIText.h"

namespace content::ui {

using engine::GameObject;
using engine::RectTransform;

// The cast is unchecked, so the object must have been created with a RectTransform, as Node, Fill
// and MakeCanvas do.
RectTransform* RectOf(GameObject* object) {
    return static_cast<RectTransform*>(object->transform);
}

GameObject* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder) {
    GameObject* canvas = world.CreateGameObject<RectTransform>(name);
    canvas->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* Node(engine::Transform* parent, const std::string& name, const Place& place) {
    GameObject* node = parent->world().CreateGameObject<RectTransform>(name, parent);
    RectTransform* rect = RectOf(node);
    // Anchors, pivot and size first: the position is measured from them.
    rect->SetAnchors(place.anchor);
    rect->pivot = place.pivot;
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.position);
    return node;
}

GameObject* Fill(engine::Transform* parent, const std::string& name, glm::vec2 insetMin, glm::vec2 insetMax) {
    GameObject* node = parent->world().CreateGameObject<RectTransform>(name, parent);
    // Insets are positive distances inward, so the top-right one is negated: {30, 40} becomes
    // (-30, -40), which pulls that corner left and down.
    RectOf(node)->Stretch(insetMin, -insetMax);
    return node;
}

engine::Image* MakeImage(engine::Transform* parent, const std::string& name, const std::string& sprite,
                         const Place& place, glm::vec4 color) {
    auto* image = Node(parent, name, place)->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                    const Place& place, int fontSize, glm::vec4 color, engine::TextAnchor alignment,
                    bool translate) {
    GameObject* node = Node(parent, name, place);
    auto* label = node->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Keeps a caption from catching the tap meant for the button whose background it covers.
    label->raycastTarget = false;
    if (translate) node->AddComponent<UIText>()->text = label;
    return label;
}

engine::Button* MakeButton(engine::Transform* parent, const std::string& name, const std::string& label,
                           const Place& place, const std::string& sprite, int fontSize) {
    engine::Image* background = MakeImage(parent, name, sprite, place);
    auto* button = background->gameObject->AddComponent<engine::Button>();
    // With an empty label no child is made at all, which CloseButton relies on.
    if (!label.empty())
        Label(background->transform, name + "Text", label, Place{{0, 4}, place.size}, fontSize,
              Palette::White);
    return button;
}

// Shade and window are siblings under panelRoot, so closing the modal means hiding panelRoot;
// hiding the returned window alone leaves the shade up.
GameObject* ModalWindow(engine::Transform* panelRoot, glm::vec2 size, const std::string& title,
                        const std::string& titleName) {
    GameObject* shade = Fill(panelRoot, "shade");
    shade->AddComponent<engine::Image>()->color = Palette::Shade;  // swallows taps meant for what is below
    engine::Image* window = MakeImage(panelRoot, "window", "panel", Place{{0, 0}, size}, Palette::White);
    if (!title.empty()) {
        // Anchored to the window's top centre with a centred pivot: at 120 high and 10 below the
        // edge, the ribbon sticks out 50 above the window.
        MakeImage(window->transform, "titleRibbon", "ribbon",
                  Place{{0, -10}, {size.x * 0.8f, 120}, {0.5f, 1}});
        Label(window->transform, titleName, title, Place{{0, -6}, {size.x * 0.8f, 110}, {0.5f, 1}}, 52,
              Palette::White);
    }
    return window->gameObject;
}

engine::Button* CloseButton(engine::Transform* window, const std::string& name) {
    // The button's centre sits 20 in from the corner, so at 110 wide it overhangs the window by 35
    // on both sides.
    return MakeButton(window, name, "", Place{{-20, -20}, {110, 110}, {1, 1}}, "button_close");
}

}  // namespace content::ui
