// The layout of "UI/PurchaseDialog", the stand-in store's purchase confirmation; its behaviour is
// PurchaseDialog.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content::screens {

engine::GameObject* BuildPurchaseDialog(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
