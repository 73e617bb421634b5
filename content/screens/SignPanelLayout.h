// The layout of "UI/signPanel", the daily sign-in panel; its behaviour is SignPanel.
#pragma once

#include "content/screens/PanelLayout.h"

namespace content::screens {

engine::GameObject* BuildSignPanel(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
