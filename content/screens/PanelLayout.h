// What a panel's layout file offers: a builder that makes the panel's object tree under a
// parent (or as a canvas of its own when there is none) and returns its root. The menu
// registers each builder as its panel's template.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content::screens {

using PanelBuilder = engine::GameObject* (*)(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
