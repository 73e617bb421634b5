// The layout of "UI/shopPanel", the shop; its behaviour is ShopPanel.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content::screens {

engine::GameObject* BuildShopPanel(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
