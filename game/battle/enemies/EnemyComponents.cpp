// Prefab readers of the battle flow.
#include "game/battle/enemies/EnemyComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabFields.h"
#include "engine/core/GameObject.h"
#include "game/battle/enemies/AllEffect.h"
#include "game/battle/enemies/EnemyMove.h"

namespace {

void ReadEnemyMove(engine::GameObject& go, const engine::PrefabFields& f) {
    auto* enemy = go.AddComponent<EnemyMove>();
    enemy->moveType = f.Int("moveType", enemy->moveType);
    enemy->enemySpeed = f.Float("enemySpeed", enemy->enemySpeed);
    enemy->enemyName = f.String("enemyName", enemy->enemyName);
    enemy->beColl = f.Bool("beColl", enemy->beColl);
    enemy->enemyAnim = f.Component<engine::Animator>("enemyAnim");
    enemy->skinnedMeshRenderer = f.Object("skinnedMeshRenderer");
    for (engine::GameObject* skin : f.ObjectList("materials")) enemy->materials.emplace_back(skin);
}

void ReadAllEffect(engine::GameObject& go, const engine::PrefabFields& f) {
    auto* effect = go.AddComponent<AllEffect>();
    effect->Effect = f.Component<engine::ParticleSystem>("Effect");
    effect->keepStr = f.String("keepStr", go.name);
    effect->needTime = f.Float("needTime", effect->needTime);
    if (effect->needTime <= 0) f.Fail("needTime", "an effect must show for some time before it is put away");
}

}  // namespace

void RegisterEnemyComponents() {
    engine::ComponentRegistry::Register("EnemyMove", ReadEnemyMove);
    engine::ComponentRegistry::Register("AllEffect", ReadAllEffect);
}
