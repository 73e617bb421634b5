// The layout of "UI/shopPanel", the shop; its behaviour is ShopPanel.
#pragma once

#include "content/screens/PanelLayout.h"

namespace content::screens {

engine::GameObject* BuildShopPanel(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
