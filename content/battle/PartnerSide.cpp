// Partner slots, special groups and bosses of every battle scene.
#include "content/battle/BattleSceneParts.h"

namespace content::battle {

void BuildPartnerSide(engine::World&, const BattleSceneParts&) {}

void RegisterPartnerAndBossTemplates(engine::World&) {}

}  // namespace content::battle
