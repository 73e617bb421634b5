// The gunner's side of every battle scene.
#include "content/battle/BattleSceneParts.h"

namespace content::battle {

void BuildPlayerSide(engine::World&, const BattleSceneParts&) {}

void RegisterPlayerTemplates(engine::World&) {}

}  // namespace content::battle
