// The battle's content against its rules, over every template, gun and stage, so that a new
// enemy, gun or stage is checked the day it is added: every enemy can be hit by every shot at
// the height it flies, every hit-point bar sits on its model, and every stage draws no empty
// wave and can end.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/enemies/EnemyBorn.h"
#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/FightManager.h"
#include "game/battle/enemies/SpecialEnemyTwo.h"
#include "game/battle/player/FriendControl.h"
#include "game/battle/player/Gun.h"
#include "game/battle/player/HandBoomControl.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"
#include "tests/game/MenuFixture.h"

namespace {

// Every template the spawner or a boss releases: the common enemy and every look of every
// special group and boss in the kind tables, so a kind is checked the day it is written down.
std::vector<std::string> EnemyTemplates() {
    const KindTableSet& kinds = GameDate::Instance().kinds;
    std::vector<std::string> paths{"little/enemy"};
    for (const SpecialKind& k : kinds.specials.specialArray) {
        paths.push_back(k.templatePath);
        if (k.otherFromRoll > 0) paths.push_back(k.otherTemplatePath);
    }
    for (const BossKind& k : kinds.bosses.bossArray) paths.push_back(k.templatePath);
    return paths;
}

// A hit-point bar floats at most this far over the top of its model (world units): further up,
// in a swarm nobody can tell whose bar it is.
constexpr float kBarAboveModelAtMost = 1.0f;

// The vertical reach of a contact volume in the world.
struct Band {
    std::string what;
    float low, high;
};

bool Overlap(const Band& a, const Band& b) {
    return a.low < b.high && b.low < a.high;
}

// The volumes under root whose objects carry one of the tags.
std::vector<Band> VolumesOf(engine::GameObject* root, const std::string& name,
                            const std::set<std::string>& tags) {
    std::vector<Band> out;
    for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true)) {
        if (!tags.count(c->gameObject->tag)) continue;
        const auto box = c->bounds();
        out.push_back({name + "/" + c->gameObject->name, box.min.y, box.max.y});
    }
    return out;
}

// The highest point of the model parts shown under root, the bar's own parts left out.
float ModelTop(engine::GameObject* root, const engine::GameObject* bar) {
    float top = -1e9f;
    for (engine::MeshRenderer* part : root->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (bar && part->transform->IsChildOf(bar->transform)) continue;
        // The engine's primitives fill a unit cube, but the round ones are two units tall.
        const bool tall = part->shape == engine::PrimitiveShape::Cylinder ||
                          part->shape == engine::PrimitiveShape::Capsule ||
                          part->shape == engine::PrimitiveShape::Cone;
        const glm::vec3 half{0.5f, tall ? 1.0f : 0.5f, 0.5f};
        const glm::mat4 toWorld = part->transform->localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                  corner & 4 ? half.z : -half.z};
            top = std::max(top, glm::vec3(toWorld * glm::vec4(local, 1)).y);
        }
    }
    return top;
}

class ContentRules : public MenuFixture {
  protected:
    // Opens a battle with the hero of that level and every partner owned, before the fight.
    void OpenBattle(int heroLevel) {
        date().maxHeroLv = heroLevel;
        GameDate::Instance().SaveInfor();
        for (const Partner& p : GameDate::Instance().partners.partnerArray)
            store->SetInt(p.partnerNameEng, 1);
        if (!registered_) RegisterContent();
        registered_ = true;
        world->LoadScene("fight1");
        Frames(2);
        holder_ = nullptr;                   // went with the last scene
        Sys::Instance().fightIsRun = false;  // nothing walks, nobody fires
        if (engine::GameObject* born = Named("EnemyBorn")) born->SetActive(false);
    }
    // A template built where it stands in the battle, under an inactive holder so nothing wakes.
    engine::GameObject* Build(const std::string& path, glm::vec3 at) {
        if (!holder_) {
            holder_ = world->CreateGameObject("holder");
            holder_->SetActive(false);
        }
        engine::GameObject* made = world->Instantiate(path, holder_->transform);
        EXPECT_NE(made, nullptr) << path;
        if (made) made->transform->SetPosition(at);
        return made;
    }
    // The sub-bullets of a shot fired from a barrel.
    std::vector<Band> ShotFrom(const std::string& path, engine::Transform& barrel, const std::string& who) {
        engine::GameObject* shot = Build(path, barrel.position());
        if (!shot) return {};
        shot->transform->SetRotation(barrel.rotation());
        std::vector<Band> sons = VolumesOf(shot, who, {"bulletSon", "firebullet", "lightbullet"});
        for (Band& son : sons) son.what = who + " " + path;  // its sub-bullets fly side by side
        return sons;
    }

    engine::GameObject* holder_ = nullptr;
    bool registered_ = false;
};

TEST_F(ContentRules, EveryEnemyCanBeHitByEveryShotAtTheHeightItFlies) {
    std::vector<Band> shots;
    const auto heroes = GameDate::Instance().heroManager.heroArray;  // a battle reloads the tables
    std::set<std::string> modelsSeen;
    for (size_t level = 0; level < heroes.size(); ++level) {
        const Hero& hero = heroes[level];
        if (!Gun::KindOf(hero.attackType)) continue;
        if (!modelsSeen.insert(hero.model + "/" + std::to_string(hero.attackType * 100 + hero.bulletNum))
                 .second)
            continue;
        OpenBattle(static_cast<int>(level));
        std::vector<Gun*> guns = world->FindObjectsOfType<Gun>();
        ASSERT_EQ(guns.size(), 1u) << hero.model;
        const std::string path = Gun::ShotOf(hero.attackType, hero.bulletNum).bulletPath;
        for (const Band& b : ShotFrom(path, *guns[0]->transform, "hero " + hero.model)) shots.push_back(b);
        // Partners fire from their own barrels, lower than the gunner's gun.
        for (FriendControl* partner : world->FindObjectsOfType<FriendControl>(true)) {
            const Partner row = GameDate::Instance().partners.PartnerReturn(partner->friendId, 1);
            const std::string who = "partner " + row.partnerNameEng;
            const PartnerKind* kind = GameDate::Instance().kinds.partners.Find(row.attackType);
            ASSERT_NE(kind, nullptr) << who;
            if (kind->Throws()) {
                engine::GameObject* grenade = Build(HandBoomControl::kTemplatePath, glm::vec3(0.0f));
                for (const Band& b : VolumesOf(grenade, who + " grenade", {"bulletSon"})) shots.push_back(b);
                continue;
            }
            std::set<int> bulletNums;
            for (const Partner& p : GameDate::Instance().partners.partnerArray)
                if (p.partnerNameEng == row.partnerNameEng) bulletNums.insert(p.bulletNum);
            for (int n : bulletNums) {
                const std::string shot = FriendControl::ShotPathOf(row.attackType, n);
                ASSERT_FALSE(shot.empty()) << who << " fires nothing";
                for (auto& barrel : partner->gun)
                    if (barrel)
                        for (const Band& b : ShotFrom(shot, *barrel, who)) shots.push_back(b);
            }
        }
    }
    const auto partnerShots = std::count_if(shots.begin(), shots.end(),
                                            [](const Band& b) { return b.what.rfind("partner", 0) == 0; });
    ASSERT_GT(partnerShots, 0);
    ASSERT_GT(shots.size(), static_cast<size_t>(partnerShots));
    std::vector<Band> targets;
    for (const std::string& path : EnemyTemplates())
        if (engine::GameObject* enemy = Build(path, glm::vec3(0.0f)))
            for (const Band& b : VolumesOf(enemy, path, {"enemy"})) targets.push_back(b);
    ASSERT_FALSE(targets.empty());
    std::set<std::string> faults;
    for (const Band& target : targets)
        for (const Band& shot : shots)
            if (!Overlap(target, shot))
                faults.insert(
                    fmt::format("{} (y {:.2f} to {:.2f}) is out of reach of {} (y {:.2f} to {:.2f})",
                                target.what, target.low, target.high, shot.what, shot.low, shot.high));
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(ContentRules, EveryBarSitsJustAboveItsModel) {
    OpenBattle(0);
    Sys::Instance().enemyHp = 100;
    float x = 0;
    std::vector<std::pair<std::string, engine::GameObject*>> made;
    const std::vector<std::string> templates = EnemyTemplates();
    ASSERT_GT(templates.size(), 1u);
    for (const std::string& path : templates) {
        engine::GameObject* enemy = engine::Instantiate(path, GameParentManager::enemyParent.get());
        ASSERT_NE(enemy, nullptr) << path;
        enemy->transform->SetPosition({x += 40, 0, 0});
        enemy->SetActive(true);
        made.emplace_back(path, enemy);
    }
    Frames(2);  // each takes its bar when it starts
    int bars = 0;
    for (const auto& entry : made) {
        const std::string& path = entry.first;
        engine::GameObject* enemy = entry.second;
        auto check = [&](engine::GameObject* body, engine::GameObject* bar) {
            ASSERT_NE(bar, nullptr) << path << "/" << body->name << " has no bar";
            ++bars;
            const float top = ModelTop(body, bar), height = bar->transform->position().y;
            EXPECT_GE(height, top) << path << "/" << body->name << ": the bar cuts into the model";
            EXPECT_LE(height, top + kBarAboveModelAtMost)
                << path << "/" << body->name << ": the bar floats " << height - top << " above the model";
        };
        for (EnemyMove* e : enemy->GetComponentsInChildren<EnemyMove>(false))
            check(e->gameObject, e->bloodShowObj.get());
        for (SpecialEnemyTwo* e : enemy->GetComponentsInChildren<SpecialEnemyTwo>(false))
            check(e->gameObject, e->bloodShowObj.get());
    }
    EXPECT_GT(bars, static_cast<int>(templates.size()));
}

TEST_F(ContentRules, EveryTemplateTheKindTablesNameExists) {
    RegisterContent();
    const KindTableSet& kinds = GameDate::Instance().kinds;
    std::vector<std::string> faults;
    auto need = [&](const std::string& table, int id, const std::string& path) {
        if (!path.empty() && !world->HasTemplate(path))
            faults.push_back(fmt::format("{} {} names the missing template '{}'", table, id, path));
    };
    for (const SpecialKind& k : kinds.specials.specialArray) {
        for (const std::string* path :
             {&k.templatePath, &k.memberTemplate, &k.otherTemplatePath, &k.otherMemberTemplate})
            need("specials", k.id, *path);
        EXPECT_GT(k.members, 0) << "special " << k.id;
    }
    for (const BossKind& k : kinds.bosses.bossArray)
        for (const std::string* path : {&k.templatePath, &k.entranceEffect, &k.deathEffect, &k.reachEffect})
            need("bosses", k.id, *path);
    for (const GunKind& k : kinds.guns.gunArray) {
        for (const std::string* path : {&k.muzzleEffect, &k.flameEffect, &k.chainEffect})
            need("guns", k.id, *path);
        for (const Hero& h : GameDate::Instance().heroManager.heroArray)
            if (h.attackType == k.id) need("guns", k.id, k.BulletPath(h.bulletNum));
    }
    for (const BulletKind& k : kinds.guns.bulletArray)
        for (const std::string* path : {&k.hitEffect, &k.deathEffect})
            if (!world->HasTemplate(*path))
                faults.push_back(fmt::format("bullet {} names the missing template '{}'", k.tag, *path));
    for (const PartnerKind& k : kinds.partners.partnerKindArray) {
        for (const std::string* path : {&k.muzzleEffect, &k.flameEffect}) need("partners", k.id, *path);
        for (const Partner& p : GameDate::Instance().partners.partnerArray)
            if (p.attackType == k.id && !k.Throws()) need("partners", k.id, k.ShotPath(p.bulletNum));
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The enemies know a shot by the tag of its hit volumes: each volume of a gun's or a partner's
// shot carries the tag of the bullet kind its row names.
TEST_F(ContentRules, EveryShotHitsAsTheBulletKindItsRowNames) {
    RegisterContent();
    const KindTableSet& kinds = GameDate::Instance().kinds;
    auto check = [&](const std::string& path, const std::string& who, const std::string& bullet) {
        engine::GameObject* shot = Build(path, glm::vec3(0.0f));
        if (!shot) return;
        int volumes = 0;
        for (engine::Collider* c : shot->GetComponentsInChildren<engine::Collider>(true)) {
            const std::string& tag = c->gameObject->tag;
            ++volumes;
            EXPECT_EQ(tag, bullet) << who << " " << path;
        }
        EXPECT_GT(volumes, 0) << who << " " << path << " hits nothing";
    };
    for (const Hero& h : GameDate::Instance().heroManager.heroArray)
        if (const GunKind* gun = kinds.guns.Find(h.attackType))
            check(gun->BulletPath(h.bulletNum), fmt::format("gun {}", gun->id), gun->bullet);
    for (const Partner& p : GameDate::Instance().partners.partnerArray)
        if (const PartnerKind* kind = kinds.partners.Find(p.attackType); kind && !kind->Throws())
            check(kind->ShotPath(p.bulletNum), fmt::format("partner kind {}", kind->id), kind->bullet);
}

TEST_F(ContentRules, EveryStageDrawsNoEmptyWaveAndCanEnd) {
    const auto& stages = GameDate::Instance().stages.stageArray;
    ASSERT_FALSE(stages.empty());
    for (size_t i = 0; i < stages.size(); ++i) {
        const Stage& s = stages[i];
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<int> waves = EnemyBorn::GetEnemyNumList(s.enemyNum, s.enemyWave, 2);
            EXPECT_EQ(std::count(waves.begin(), waves.end(), 0), 0) << "stage " << i << " seed " << seed;
        }
        // Whatever the random split: no wave starts below one enemy.
        EXPECT_GE(s.enemyNum, s.enemyWave) << "stage " << i;
        EXPECT_GT(FightManager::TotalEnemiesOf(s), 0) << "stage " << i << " has nothing to kill";
        for (int id : s.specialId)
            EXPECT_GT(FightManager::SpecialMembers(id), 0) << "stage " << i << ": " << id;
    }
}

}  // namespace
