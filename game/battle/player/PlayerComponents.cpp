// Prefab readers of the gunner's side.
#include "game/battle/player/PlayerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabFields.h"
#include "engine/core/GameObject.h"
#include "game/battle/player/Bullet.h"
#include "game/battle/player/BulletSon.h"
#include "game/battle/player/LightingBulletSon.h"

// Teaches the component registry to build the bullet root and its two kinds of sub-bullet from
// prefab data. Each callback adds its component to the given object, and the bullet's callback
// then also copies the prefab's fields into it. Registration has to come before the first prefab
// that uses these type names is read.
void RegisterPlayerComponents() {
    engine::ComponentRegistry::Register("Bullet", [](engine::GameObject& go, const engine::PrefabFields& f) {
        auto* bullet = go.AddComponent<Bullet>();
        // The value the new component already holds is passed as the fallback, so a field the
        // prefab leaves out keeps the class default.
        bullet->bulletSpeed = f.Float("bulletSpeed", bullet->bulletSpeed);
        bullet->flyTime = f.Float("flyTime", bullet->flyTime);
        bullet->recycleStr = f.String("recycleStr", bullet->recycleStr);
        bullet->canAnim = f.Bool("canAnim", bullet->canAnim);
        f.Component("bulletAnim", bullet->bulletAnim);
        for (engine::GameObject* son : f.ObjectList("bulletSons")) {
            // Enemies read the damage from a sub-bullet's parent, so only direct children carry it.
            if (son->transform->parent() != go.transform)
                f.Fail("bulletSons", "'" + son->name + "' is not a direct child of the bullet's root");
            // Sub-bullets go in after the fields above, in the order the prefab lists them.
            bullet->bulletSons.emplace_back(son);
        }
    });
    engine::ComponentRegistry::Register("BulletSon", [](engine::GameObject& go, const engine::PrefabFields&) {
        go.AddComponent<BulletSon>();
    });
    engine::ComponentRegistry::Register(
        "LightingBulletSon",
        [](engine::GameObject& go, const engine::PrefabFields&) { go.AddComponent<LightingBulletSon>(); });
}
