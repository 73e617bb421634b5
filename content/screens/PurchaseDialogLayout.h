// The layout of "UI/PurchaseDialog", the stand-in store's purchase confirmation; its behaviour is
// PurchaseDialog.
#pragma once

#include "content/screens/PanelLayout.h"

namespace content::screens {

engine::GameObject* BuildPurchaseDialog(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
