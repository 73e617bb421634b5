// The layout of "UI/setPanel", the settings panel; its behaviour is SetPanel.
#pragma once

#include "content/screens/PanelLayout.h"
#include "engine/core/Handle.h"
#include "game/ui/SetPanel.h"

namespace content::screens {

engine::GameObject* BuildSetPanel(engine::World& world, engine::Transform* parent);
// A settings switch row: icon, name, and a toggle button whose "off" cover (returned, hidden)
// is the panel's mark. The settings panel and the battle's pause panel show the same rows.
engine::GameObject* SettingSwitchRow(engine::Transform* window, const char* icon, const char* title,
                                     const char* buttonName, const char* markName, float y,
                                     engine::Ref<SetPanel> panel, void (SetPanel::*operation)());

}  // namespace content::screens
