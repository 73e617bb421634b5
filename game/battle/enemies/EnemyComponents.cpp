// Prefab readers of the battle flow.
#include "game/battle/enemies/EnemyComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldFwd.h"
#include "engine/render/SpriteAtlas.h"
#include "game/battle/enemies/AllEffect.h"
#include "game/battle/enemies/BloodShow.h"
#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/SpecialEnemy.h"

namespace {

// Turns prefab data into live battle components. RegisterEnemyComponents ties each component's
// type name to a reader; a reader adds its component to the object first and then fills in the
// fields. Plain fields pass the member's present value as the fallback, so the defaults stay in
// the component classes. Data that would only go wrong later in a fight is reported here through
// Fail, under the name of the field.
void ReadEnemyMove(engine::GameObject& go, const engine::PrefabFields& f) {
    auto* enemy = go.AddComponent<EnemyMove>();
    enemy->moveType = f.Int("moveType", enemy->moveType);
    enemy->enemySpeed = f.Float("enemySpeed", enemy->enemySpeed);
    enemy->enemyName = f.String("enemyName", enemy->enemyName);
    enemy->beColl = f.Bool("beColl", enemy->beColl);
    enemy->barHeight = f.Float("barHeight", enemy->barHeight);
    f.Component("enemyAnim", enemy->enemyAnim);
    enemy->skinnedMeshRenderer = f.Object("skinnedMeshRenderer");
    enemy->materials = f.StringList("materials");
    // A wrong skin path is caught while the prefab loads; otherwise it would show only when
    // EnemyMove::ChooseSkin happens to pick it. An empty list passes, and ChooseSkin then builds
    // no skin.
    for (const std::string& skin : enemy->materials)
        if (!engine::HasTemplate(skin)) f.Fail("materials", "no template is registered at '" + skin + "'");
    enemy->skinScale = f.Float("skinScale", enemy->skinScale);
}

void ReadAllEffect(engine::GameObject& go, const engine::PrefabFields& f) {
    auto* effect = go.AddComponent<AllEffect>();
    f.Component("Effect", effect->Effect);
    // The fallback here is the object's own name instead of the member's default.
    effect->keepStr = f.String("keepStr", go.name);
    effect->needTime = f.Float("needTime", effect->needTime);
    // Tests the member after the read, so a default of zero or less would be reported too.
    if (effect->needTime <= 0) f.Fail("needTime", "an effect must show for some time before it is put away");
}

// A group's root hands its members their hit points: it lists their EnemyMoves.
void ReadSpecialEnemy(engine::GameObject& go, const engine::PrefabFields& f) {
    auto* group = go.AddComponent<SpecialEnemy>();
    f.ComponentList("enemyMoves", group->enemyMoves);
    if (!f.Has("enemyMoves")) f.Fail("enemyMoves", "a group needs at least one member");
}

void ReadBloodShow(engine::GameObject& go, const engine::PrefabFields& f) {
    auto* bar = go.AddComponent<BloodShow>();
    f.Component("bloodImage", bar->bloodImage);
    f.Component("bloodText", bar->bloodText);
    const std::vector<std::string> backgrounds = f.StringList("hpBackground");
    if (backgrounds.size() != bar->hpBackground.size())
        f.Fail("hpBackground", "needs one sprite per strength level, " +
                                   std::to_string(bar->hpBackground.size()) + " in all");
    // Bounded by both sizes, so a list of the wrong length cannot run past either array even if
    // Fail returns.
    for (size_t i = 0; i < backgrounds.size() && i < bar->hpBackground.size(); ++i) {
        if (!engine::SpriteAtlas::Has(backgrounds[i]))
            f.Fail("hpBackground", "no sprite is named '" + backgrounds[i] + "'");
        bar->hpBackground[i] = backgrounds[i];
    }
}

}  // namespace

void RegisterEnemyComponents() {
    engine::ComponentRegistry::Register("SpecialEnemy", ReadSpecialEnemy);
    engine::ComponentRegistry::Register("BloodShow", ReadBloodShow);
    engine::ComponentRegistry::Register("EnemyMove", ReadEnemyMove);
    engine::ComponentRegistry::Register("AllEffect", ReadAllEffect);
}
