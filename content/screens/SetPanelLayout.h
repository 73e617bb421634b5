// The layout of "UI/setPanel", the settings panel; its behaviour is SetPanel.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content::screens {

engine::GameObject* BuildSetPanel(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
