// The back key (Escape on the desktop): it closes the panel drawn on top. Every panel that can
// be closed carries one of these with what closing it means (its close button's operation,
// "cancel" for a question); a tutorial prompt carries one that closes nothing, so the back key
// never reaches what the prompt covers.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

class BackKeyTarget : public engine::Component {
  public:
    // Empty: the panel holds the back key and closes nothing (a tutorial prompt).
    std::function<void()> onBack;

    enum class Outcome { Closed, Held, NothingOpen };
    // Closes the topmost active target: the highest canvas sorting order, then the latest in
    // hierarchy order (what is drawn last).
    static Outcome CloseTopmost(engine::World& world);

    // Adds a target to panel that presses button (its own close or cancel button).
    static BackKeyTarget* PressOnBack(engine::GameObject* panel, engine::Button* button);
    // Adds a target to panel that hides it.
    static BackKeyTarget* HideOnBack(engine::GameObject* panel);
    // Adds a target to panel that closes nothing.
    static BackKeyTarget* HoldBack(engine::GameObject* panel);

    std::string TypeName() const override { return "BackKeyTarget"; }
};
