// Prefab readers of the battle flow's behaviours (enemies and self-recycling effects).
#pragma once

void RegisterEnemyComponents();
