// The studio's building blocks for authored screens: every panel, button, label and icon of
// the menus is made through these so the game has one look, and so every widget is named
// after the field or operation that uses it (scripts find them by those names).
//
// Positions are canvas pixels relative to the parent's anchor point (anchors default to the
// parent's centre); sizes are canvas pixels. Sprite names refer to the sprites the content kit
// draws at start-up (see Sprites.h); an empty sprite is a plain colour rectangle.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class World;
}  // namespace engine

namespace content::ui {

// The palette: bright, warm, toy-like.
namespace Palette {
inline constexpr glm::vec4 White{1, 1, 1, 1};
inline constexpr glm::vec4 Ink{0.16f, 0.12f, 0.10f, 1};  // dark text
inline constexpr glm::vec4 Gold{1.00f, 0.80f, 0.18f, 1};
inline constexpr glm::vec4 Green{0.36f, 0.80f, 0.27f, 1};
inline constexpr glm::vec4 Orange{1.00f, 0.55f, 0.16f, 1};
inline constexpr glm::vec4 Red{0.92f, 0.26f, 0.22f, 1};
inline constexpr glm::vec4 Blue{0.22f, 0.56f, 0.95f, 1};
inline constexpr glm::vec4 Sky{0.45f, 0.78f, 0.98f, 1};
inline constexpr glm::vec4 PanelFill{0.98f, 0.93f, 0.80f, 1};  // parchment
inline constexpr glm::vec4 PanelEdge{0.55f, 0.33f, 0.16f, 1};
inline constexpr glm::vec4 Shade{0, 0, 0, 0.6f};  // modal backdrop
inline constexpr glm::vec4 Grey{0.55f, 0.55f, 0.58f, 1};
}  // namespace Palette

struct Place {
    glm::vec2 position{0, 0};
    glm::vec2 size{100, 100};
    glm::vec2 anchor{0.5f, 0.5f};  // on the parent, 0..1
    glm::vec2 pivot{0.5f, 0.5f};
};

engine::RectTransform* RectOf(engine::GameObject* object);

// A root canvas for a scene (sorting order for layering overlays above screens).
engine::GameObject* MakeCanvas(engine::World& world, const std::string& name = "Canvas",
                               int sortingOrder = 0);
// An empty UI node.
engine::GameObject* Node(engine::Transform* parent, const std::string& name, const Place& place);
// A node that fills its parent, with optional insets (left/bottom, right/top).
engine::GameObject* Fill(engine::Transform* parent, const std::string& name, glm::vec2 insetMin = {0, 0},
                         glm::vec2 insetMax = {0, 0});
engine::Image* MakeImage(engine::Transform* parent, const std::string& name, const std::string& sprite,
                         const Place& place, glm::vec4 color = Palette::White);
// A text widget; translate adds the component that keeps it in the player's language
// (authored texts are written in Chinese).
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                    const Place& place, int fontSize = 40, glm::vec4 color = Palette::Ink,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool translate = true);
// A button with a sprite background and an optional label child named name + "Text".
engine::Button* MakeButton(engine::Transform* parent, const std::string& name, const std::string& label,
                           const Place& place, const std::string& sprite = "button_green", int fontSize = 44);
// A modal panel: a full-screen shade (blocks input below) with a framed window in the middle.
// Returns the window; its parent (the returned object's transform parent) is the panel root.
engine::GameObject* ModalWindow(engine::Transform* panelRoot, glm::vec2 size, const std::string& title,
                                const std::string& titleName = "titleText");
// A round close button in a window's top-right corner.
engine::Button* CloseButton(engine::Transform* window, const std::string& name = "closeButton");

}  // namespace content::ui
