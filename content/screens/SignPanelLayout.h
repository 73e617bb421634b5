// The layout of "UI/signPanel", the daily sign-in panel; its behaviour is SignPanel.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content::screens {

engine::GameObject* BuildSignPanel(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
