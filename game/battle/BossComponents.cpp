// Prefab readers of the bosses' and partners' behaviours.
#include "game/battle/BossComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabFields.h"
#include "game/battle/enemies/KingEmission.h"
#include "game/battle/enemies/KingMissile.h"
#include "game/battle/enemies/SpecialEnemyTwo.h"
#include "game/battle/player/FriendControl.h"
#include "game/battle/player/HandBoomControl.h"

namespace {

using engine::GameObject;
using engine::PrefabFields;

// Like the readers below, adds the component first and passes its own initial values along with
// the field names, so the defaults stay in the component class and are not repeated here.
void ReadSpecialEnemyTwo(GameObject& go, const PrefabFields& f) {
    auto* c = go.AddComponent<SpecialEnemyTwo>();
    c->id = f.Int("id", c->id);
    f.Component("enemyAnim", c->enemyAnim);
    c->skillId = f.Int("skillId", c->skillId);
    c->enemySpeed = f.Float("enemySpeed", c->enemySpeed);
    c->barHeight = f.Float("barHeight", c->barHeight);
    c->castingShow = f.Object("castingShow");
}

void ReadKingEmission(GameObject& go, const PrefabFields& f) {
    auto* c = go.AddComponent<KingEmission>();
    f.Component("Effect", c->Effect);
}

void ReadKingMissile(GameObject& go, const PrefabFields& f) {
    auto* c = go.AddComponent<KingMissile>();
    f.Component("Anim", c->Anim);
    c->flightSeconds = f.Float("flightSeconds", c->flightSeconds);
    c->climb = f.Float("climb", c->climb);
    c->reach = f.Float("reach", c->reach);
}

void ReadHandBoomControl(GameObject& go, const PrefabFields& f) {
    auto* c = go.AddComponent<HandBoomControl>();
    c->moveSpeed = f.Float("moveSpeed", c->moveSpeed);
    c->moveSpeedFixed = f.Float("moveSpeedFixed", c->moveSpeedFixed);
    // Tested on the value as stored, so a 0 is reported whether it came from the prefab or from
    // the component's default. Only exactly 0 is reported; a negative speed passes.
    if (c->moveSpeedFixed == 0) f.Fail("moveSpeedFixed", "the throw clock divides by it; it must not be 0");
    c->jumpTime = f.Float("jumpTime", c->jumpTime);
    // Stricter than the speed check above: negative lengths are reported as well as 0.
    if (c->jumpTime <= 0) f.Fail("jumpTime", "a throw needs a length above 0");
    f.Component("boomEffect", c->boomEffect);
    f.Component("boomAnim", c->boomAnim);
    c->handBoomModel = f.Object("handBoomModel");
    c->boomVolume = f.Object("boomVolume");
    c->boomVolumeSeconds = f.Float("boomVolumeSeconds", c->boomVolumeSeconds);
}

void ReadFriendControl(GameObject& go, const PrefabFields& f) {
    auto* c = go.AddComponent<FriendControl>();
    c->friendId = f.Int("friendId", c->friendId);
    f.Component("sphereCollider", c->sphereCollider);
    f.Component("friendAnim", c->friendAnim);
    // Keeps the barrels' transforms in list order. Empty entries are skipped and the rest close
    // up, so a list of A, empty, B puts B at index 1 of gun, not 2.
    for (GameObject* barrel : f.ObjectList("gun"))
        if (barrel) c->gun.emplace_back(barrel->transform);
    f.Component("shootEffect", c->shootEffect);
    f.Component("shootBoomEffect", c->shootBoomEffect);
}

}  // namespace

// The readers are local to this file, so registration is what makes them reachable from outside. A
// new behaviour needs both a reader above and a line here; the string is the name it is registered
// under, so changing it changes the name under which the reader is found.
void RegisterBossComponents() {
    engine::ComponentRegistry::Register("SpecialEnemyTwo", ReadSpecialEnemyTwo);
    engine::ComponentRegistry::Register("KingEmission", ReadKingEmission);
    engine::ComponentRegistry::Register("KingMissile", ReadKingMissile);
    engine::ComponentRegistry::Register("HandBoomControl", ReadHandBoomControl);
    engine::ComponentRegistry::Register("FriendControl", ReadFriendControl);
}
