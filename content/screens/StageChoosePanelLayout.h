// The layout of "UI/StageChoosePanel", the stage chooser; its behaviour is StageChoosePanel.
#pragma once

#include "content/screens/PanelLayout.h"

namespace content::screens {

engine::GameObject* BuildStageChoosePanel(engine::World& world, engine::Transform* parent);

}  // namespace content::screens
