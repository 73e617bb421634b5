// The persistent set of battle parents ("Allparent" with "EnemyParent", "EffectParent" and
// "BulletParent") under which pooled enemies, effects and bullets hang.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

class GameParentManager : public engine::Component {
  public:
    static engine::Ref<engine::Transform> enemyParent;
    static engine::Ref<engine::Transform> effectParent;
    static engine::Ref<engine::Transform> bulletParent;

    // Creates "Allparent" from its template under parent, unless one exists anywhere.
    static void Init(engine::Transform* parent);
    // Destroys every object under the three parents (at the end of the frame).
    static void DestroyChildren();
    static void DestroyNodeChildren(engine::Transform* node);

    void Awake() override;
    std::string TypeName() const override { return "GameParentManager"; }
};
