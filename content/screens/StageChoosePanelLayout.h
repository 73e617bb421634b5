// The layout of "UI/StageChoosePanel", the stage chooser; its behaviour is StageChoosePanel.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content::screens {

engine::GameObject* BuildStageChoosePanel(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
