// The content kit: every model description builds, every hero, partner, enemy and arena the
// tables name has a template, every sprite the screens name is registered at its size, every
// clip number the game plays sounds, and the poser moves the pivots differently per state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/kit/Effects.h"
#include "content/kit/Kit.h"
#include "content/kit/ModelLibrary.h"
#include "content/kit/ModelPoser.h"
#include "content/kit/Sounds.h"
#include "content/kit/Sprites.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "game/core/SoundBank.h"
#include "game/data/DesignTable.h"
#include "game/data/Enemys.h"
#include "game/data/HeroManager.h"
#include "game/data/Partners.h"
#include "game/data/Stages.h"
#include "tests/game/GameFixture.h"

namespace {

using content::kit::ModelKind;
using FrameWork::SoundClip;

// Registers the kit in a world with an empty scene, so a test meets what the kit supplies and what
// it instantiates itself. The model tests go from JSON text through ParseModel to a built template
// and compare the tree with its description. The animation tests drive the Animator and read back
// its state name or the pivots that ModelPoser moves. The sprite and sound tests hold the atlas
// and the bank against the kit's own specs and synthesis. Atlas and bank are reached through
// static calls and outlive a single test, which is why the on-demand test clears both before and
// after its work.
class ContentKit : public GameFixture {
  protected:
    // The scene's build function does nothing; it is there so that objects have a loaded scene to
    // live in and frames can run.
    ContentKit() {
        content::kit::Register(*world);
        world->RegisterScene("kitTest", 0, [](engine::World&) {});
        world->LoadScene("kitTest");
        Frames(1);
    }
    template <class C>
    C Table() {
        // A table that fails to load marks the test as failed but hands back a default-built one,
        // so the caller goes on without touching a missing value.
        auto result = game::LoadTable<C>(assets);
        EXPECT_TRUE(result.Ok()) << result.error;
        return result.value.value_or(C{});
    }
    // Searches depth first, t itself before its children, and returns the first object of that
    // name, or null when the tree has none.
    static engine::Transform* Find(engine::Transform* t, const std::string& name) {
        if (t->gameObject->name == name) return t;
        for (engine::Transform* child : t->children())
            if (auto* found = Find(child, name)) return found;
        return nullptr;
    }
};

// ---------------------------------------------------------------- models

TEST_F(ContentKit, EveryListedModelBuildsWithPartsAnimatorAndShadow) {
    auto index = nlohmann::json::parse(*assets.ReadText("models/index.json"));
    std::set<std::string> templates;
    for (const auto& file : index["models"]) {
        auto text = assets.ReadText("models/" + file.get<std::string>());
        ASSERT_TRUE(text) << file;
        std::string error;
        auto desc = content::kit::ParseModel(*text, &error);
        // The description is dereferenced from here on, so a refused file ends the test with the
        // parser's reason.
        ASSERT_TRUE(desc) << file << ": " << error;
        // The insert reports false when an earlier file already took the path, which catches two
        // models registered under one name.
        EXPECT_TRUE(templates.insert(desc->templatePath).second) << "two models claim " << desc->templatePath;
        ASSERT_TRUE(world->HasTemplate(desc->templatePath)) << desc->templatePath;

        engine::GameObject* model = world->Instantiate(desc->templatePath);
        ASSERT_NE(model, nullptr);
        auto meshes = model->GetComponentsInChildren<engine::MeshRenderer>(true);
        // Equality catches both a part that was dropped and a mesh that the description does not
        // count.
        EXPECT_EQ(static_cast<int>(meshes.size()), desc->partCount()) << desc->name;
        EXPECT_GE(meshes.size(), 8u) << desc->name << " is too plain";
        EXPECT_LE(meshes.size(), 160u) << desc->name << " is too heavy for software rendering";
        for (auto* mesh : meshes) {
            // The smallest of the three axes is tested, so one zero scale, which flattens the
            // part, or one negative scale, which mirrors it, is enough to fail.
            glm::vec3 s = mesh->transform->localScale();
            EXPECT_GT(std::min({s.x, s.y, s.z}), 0.0f) << desc->name << "/" << mesh->gameObject->name;
        }
        // Scenery does not have to move, so the shadow, animator and poser are required of the
        // other kinds alone.
        if (desc->kind == ModelKind::Scenery) continue;
        EXPECT_NE(Find(model->transform, "shadows"), nullptr) << desc->name;
        auto* animator = model->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << desc->name;
        auto* poser = model->GetComponent<content::kit::ModelPoser>();
        ASSERT_NE(poser, nullptr) << desc->name;
        EXPECT_GE(poser->pivotCount(), 3) << desc->name;
    }
    // At least 49 distinct template paths are needed; a path claimed twice counts once, since the
    // set keeps a single copy.
    EXPECT_GE(templates.size(), 36u + 6u + 4u + 3u);
}

TEST_F(ContentKit, EveryTableEntryHasItsModelAndPortrait) {
    auto heroes = Table<HeroManager>().heroArray;
    // An empty table, including the default one returned after a failed load, must not pass by
    // leaving the loop nothing to do.
    ASSERT_FALSE(heroes.empty());
    for (const Hero& h : heroes) {
        // The board asks by level, the battle by the table's model: both must name one template.
        EXPECT_EQ("HeroModel/" + h.model, "HeroModel/hero" + std::to_string(h.level));
        EXPECT_TRUE(world->HasTemplate("HeroModel/" + h.model)) << h.model;
        EXPECT_TRUE(engine::SpriteAtlas::Has("Heros/" + h.avatar)) << h.avatar;
        // The same portrait must be found under both spellings of the folder, so dropping either
        // registration fails here.
        EXPECT_TRUE(engine::SpriteAtlas::Has("heros/" + h.avatar)) << h.avatar;
    }
    auto partners = Table<Partners>();
    for (const Partner& p : partners.partnerArray) {
        EXPECT_TRUE(world->HasTemplate("friendModel/" + p.modelNum)) << p.modelNum;
        EXPECT_TRUE(engine::SpriteAtlas::Has("friends/" + p.avatar)) << p.avatar;
    }
    for (const auto& e : Table<Enemys>().enemyArray)
        EXPECT_TRUE(world->HasTemplate("EnemyModel/enemy" + std::to_string(e.id))) << e.id;
    // Named by hand because the loop above builds names from a numeric id alone and cannot produce
    // the suffix.
    EXPECT_TRUE(world->HasTemplate("EnemyModel/enemy103_2"));
    for (int skin = 1; skin <= 4; ++skin)
        EXPECT_TRUE(world->HasTemplate("EnemyModel/zombie" + std::to_string(skin))) << skin;
    for (const auto& s : Table<Stages>().stageArray)
        EXPECT_TRUE(world->HasTemplate("ArenaModel/" + s.stageMap)) << s.stageMap;
}

// Each text goes straight to the parser, without a world. It must be refused, and the error must
// contain the expected fragment, so a refusal for some other reason fails as well.
TEST(ModelParsing, MalformedDescriptionsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::string json;
        const char* mentions;
    };
    // A few cases turn on a limit. A parent must stand earlier in the list than its child, so a
    // naming the later b is refused. Only pivots, nodes without a shape, may be parents. The value
    // 1e300 is valid as a double but far above the largest float, about 3.4e38, and gets the same
    // message as a vector with too few numbers. The 300000 nested brackets must end in an error at
    // the limit of 32 levels, not in an exhausted stack.
    const Case cases[] = {
        {"not JSON", R"({"name": "x", )", "parse"},
        {"no template", R"({"name":"x","kind":"hero","nodes":[]})", "template"},
        {"unknown kind", R"({"name":"x","kind":"tree","template":"T/x","nodes":[]})", "kind"},
        {"unknown shape",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a","shape":"torus"}]})", "torus"},
        {"parent defined later",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a","parent":"b"},{"name":"b"}]})",
         "'b'"},
        {"shape node as parent",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a","shape":"box"},{"name":"b","parent":"a"}]})",
         "pivot"},
        {"repeated name",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a"},{"name":"a"}]})", "twice"},
        {"bad colour",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a","shape":"box","color":"#12GG45"}]})",
         "hex"},
        {"short vector", R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a","pos":[1,2]}]})",
         "three"},
        {"name not a text", R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":7}]})",
         "nodes[0]: name: must be a text"},
        {"role not a text",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a","role":[1]}]})",
         "a: role: must be a text"},
        {"nodes not a list", R"({"name":"x","kind":"hero","template":"T/x","nodes":{"a":{}}})",
         "(model): nodes: must be an array"},
        {"number beyond a float",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":[{"name":"a","pos":[1e300,0,0]}]})", "three"},
        {"deep nesting",
         R"({"name":"x","kind":"hero","template":"T/x","nodes":)" + std::string(300000, '[') +
             std::string(300000, ']') + "}",
         "nested more than 32 levels deep"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the message of one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(content::kit::ParseModel(c.json, &error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

// The pivot p is node 0 and the cylinder c is node 1, so the checks below read the child.
TEST(ModelParsing, SizesAreRealExtentsAndColoursCarryAlpha) {
    auto desc = content::kit::ParseModel(
        R"({"name":"x","kind":"scenery","template":"T/x","nodes":[
            {"name":"p","pos":[0,1,0]},
            {"name":"c","parent":"p","shape":"cylinder","size":[0.4,3,0.4],"color":"#FF000080","outline":false}]})");
    ASSERT_TRUE(desc);
    ASSERT_EQ(desc->nodes.size(), 2u);
    const auto& c = desc->nodes[1];
    // The parent's name has been resolved to an index into nodes, here that of p.
    EXPECT_EQ(c.parent, 0);
    EXPECT_FALSE(c.outline);
    // The last two colour digits are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(c.color.a, 128 / 255.0f, 1e-4);
    // The engine's cylinder is two units tall: three units of height is a scale of 1.5.
    EXPECT_EQ(content::kit::PrimitiveScale(c.shape, c.size), glm::vec3(0.4f, 1.5f, 0.4f));
    // A box is one unit along each axis, so its size is its scale unchanged.
    EXPECT_EQ(content::kit::PrimitiveScale(engine::PrimitiveShape::Box, c.size), c.size);
}

// ---------------------------------------------------------------- animation

TEST_F(ContentKit, HeroStateMachineFollowsTheGunnersParameters) {
    engine::GameObject* hero = world->Instantiate("HeroModel/hero1");
    Frames(1);
    auto* anim = hero->GetComponent<engine::Animator>();
    // State names are compared as text, so this spelling has to match the animator's exactly.
    EXPECT_EQ(anim->currentState(), "idel");
    anim->SetBool("attack", true);
    // The parameter is acted on while frames run, so the state is read after stepping and not
    // straight after the setter.
    Frames(2);
    EXPECT_EQ(anim->currentState(), "attack");
    anim->SetBool("attack", false);
    Frames(2);
    EXPECT_EQ(anim->currentState(), "idel");
    anim->SetTrigger("win");
    Frames(2);
    EXPECT_EQ(anim->currentState(), "win");
    // Set while the hero is still in its win state, so the machine must have a way from there to
    // die.
    anim->SetBool("dead", true);
    Frames(2);
    EXPECT_EQ(anim->currentState(), "die");
}

TEST_F(ContentKit, ZombieStandsOnArrivalThenWalksOnMove) {
    engine::GameObject* zombie = world->Instantiate("EnemyModel/zombie2");
    Frames(1);
    auto* anim = zombie->GetComponent<engine::Animator>();
    // Play puts the zombie into its standing state directly, and the trigger is set before any
    // frame has run in it.
    anim->Play("m_weapon_idle_A");
    anim->SetTrigger("move");
    // The zombie must still stand after 30 frames and walk after 70, so the change has to fall in
    // between. The trigger is set once and must not be lost during the wait.
    Frames(30);
    EXPECT_EQ(anim->currentState(), "m_weapon_idle_A") << "an arriving zombie stands for a moment";
    Frames(40);
    EXPECT_EQ(anim->currentState(), "ZombieA_walk");
    // The flinch is entered by Play, and no parameter is set afterwards; the way back to walking
    // has to come from the state machine itself.
    anim->Play("ZombieA_hited");
    Frames(40);
    EXPECT_EQ(anim->currentState(), "ZombieA_walk") << "a flinch returns to walking";
}

TEST_F(ContentKit, PosingMovesThePivotsDifferentlyPerState) {
    engine::GameObject* hero = world->Instantiate("HeroModel/hero13");
    Frames(1);
    auto* anim = hero->GetComponent<engine::Animator>();
    engine::Transform* hips = Find(hero->transform, "hips");
    engine::Transform* legL = Find(hero->transform, "legL");
    engine::Transform* gun = Find(hero->transform, "gun");
    ASSERT_TRUE(hips && legL && gun);
    // The height one frame after the build is the yardstick for the fall, the jump and the return
    // to idle below.
    const float restHips = hips->localPosition().y;

    // Holds copies, since all samples come from the same pivots and a later pose overwrites the
    // earlier one.
    struct Pose {
        glm::quat leg, gun;
        glm::vec3 hips;
    };
    // Enters a state, moves the animator on by the given time and poses once. No world frame runs
    // in between, so the sample belongs to exactly that moment.
    auto poseIn = [&](const char* state, float seconds) {
        anim->Play(state);
        anim->Advance(seconds);
        hero->GetComponent<content::kit::ModelPoser>()->Pose();
        return Pose{legL->localRotation(), gun->localRotation(), hips->localPosition()};
    };
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign is dropped because q and -q are the same rotation. Below 0.9995 means the two
    // differ by more than about 3.6 degrees.
    auto differs = [](const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) < 0.9995f; };

    Pose walk = poseIn("walk", 0.2f);
    Pose idle = poseIn("idel", 0.2f);
    anim->SetBool("attack", true);  // the gunner holds the flag while it fires
    Pose attack = poseIn("attack", 0.01f);
    // Lowered again so that the fall and the jump are sampled without the firing flag.
    anim->SetBool("attack", false);
    Pose die = poseIn("die", 2.0f);
    Pose win = poseIn("win", 0.25f);
    EXPECT_TRUE(differs(walk.leg, idle.leg)) << "walking swings the legs";
    EXPECT_TRUE(differs(attack.gun, idle.gun)) << "a shot kicks the gun";
    EXPECT_LT(die.hips.y, restHips * 0.5f) << "the fallen hero lies on the ground";
    EXPECT_GT(win.hips.y, restHips + 0.2f) << "the winner jumps";
    // Back to idle puts the pivots back near their rest pose.
    Pose again = poseIn("idel", 0.0f);
    // The hips have been through the fall and the jump by now. Returning within 0.03 shows that a
    // pose does not pile up on the one before it.
    EXPECT_NEAR(again.hips.y, restHips, 0.03f);
}

TEST(PoseKinds, GameStateNamesMapOntoPoseFamilies) {
    using content::kit::PoseKind;
    // Short and long state names share a family, and a name that is not known falls back to Idle
    // instead of failing.
    const std::pair<const char*, PoseKind> cases[] = {
        {"idel", PoseKind::Idle},
        {"m_weapon_idle_A", PoseKind::Idle},
        {"ZombieA_walk", PoseKind::Walk},
        {"walk", PoseKind::Walk},
        {"ZombieA_hited", PoseKind::Hit},
        {"hit", PoseKind::Hit},
        {"attack", PoseKind::Attack},
        {"die", PoseKind::Die},
        {"win", PoseKind::Win},
        {"skill", PoseKind::Skill},
        {"somethingElse", PoseKind::Idle},
    };
    for (auto [state, kind] : cases) EXPECT_EQ(content::kit::PoseKindOf(state), kind) << state;
}

// ---------------------------------------------------------------- sprites

TEST_F(ContentKit, EverySpriteTheScreensNameIsRegisteredAtItsSize) {
    std::vector<std::string> names = {"button_green",
                                      "button_yellow",
                                      "button_blue",
                                      "button_red",
                                      "button_grey",
                                      "button_close",
                                      "button_round",
                                      "panel",
                                      "panel_dark",
                                      "ribbon",
                                      "tab",
                                      "tab_selected",
                                      "bar_bottom",
                                      "header_bg",
                                      "slot",
                                      "tile",
                                      "sell_zone",
                                      "progress_bg",
                                      "progress_fill",
                                      "star",
                                      "star_empty",
                                      "lock",
                                      "mask_circle",
                                      "hand",
                                      "arrow_left",
                                      "arrow_right",
                                      "check",
                                      "toggle_on",
                                      "toggle_off",
                                      "joystick_base",
                                      "joystick_knob",
                                      "gift",
                                      "glow",
                                      "day_card",
                                      "day_card_done",
                                      "white",
                                      "coin",
                                      "grenade",
                                      "power",
                                      "diamond",
                                      "video",
                                      "music",
                                      "sound",
                                      "language",
                                      "settings",
                                      "shop",
                                      "partner",
                                      "map",
                                      "fight",
                                      "board",
                                      "stagePic_normal",
                                      "stagePic_special",
                                      "stagePic_boss"};
    for (int i = 1; i <= 36; ++i) names.push_back("Heros/hero" + std::to_string(i));
    // Friends and backgrounds count from 0, heroes and chapters from 1.
    for (int i = 0; i < 6; ++i) names.push_back("friends/" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) names.push_back("chapter" + std::to_string(i));
    for (int i = 0; i < 3; ++i) names.push_back("background" + std::to_string(i));

    std::map<std::string, content::kit::SpriteSpec> specs;
    // Keyed by name for the size checks below; of two specs with one name the later would stay.
    for (auto& s : content::kit::SpriteSpecs()) specs[s.name] = s;
    for (const std::string& name : names) {
        const engine::SpriteImage* image = engine::SpriteAtlas::Find(name);
        ASSERT_NE(image, nullptr) << name;
        // Asked before the specs[name] reads below, because operator[] would quietly insert an
        // empty spec for a name that is not there.
        ASSERT_TRUE(specs.count(name)) << name;
        EXPECT_EQ(image->width, specs[name].width) << name;
        EXPECT_EQ(image->height, specs[name].height) << name;
        EXPECT_GE(std::min(image->width, image->height), 16) << name;
        // Nine-slice borders leave a middle to stretch.
        EXPECT_LT(image->border.x + image->border.z, image->width) << name;
        // The x and z borders take from the width, y and w from the height. The comparison is
        // strict, since borders that add up to the full size would leave nothing to stretch.
        EXPECT_LT(image->border.y + image->border.w, image->height) << name;
        if (name == "glow") continue;  // a soft halo, see-through by design
        const std::vector<uint8_t> rgba = image->Pixels();
        int opaque = 0;
        // Pixels are four bytes, red, green, blue and alpha, so starting at 3 and stepping by 4
        // reads the alphas. A comparison adds 1 when true.
        for (size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] > 200;
        // More than a twentieth of the area must be nearly solid: for the coin, 128 by 128, that
        // is over 819 of 16384 pixels.
        EXPECT_GT(opaque, image->width * image->height / 20) << name << " is almost empty";
    }
    // Icons stay inside their square: the corners are see-through.
    for (const char* icon : {"coin", "grenade", "diamond", "star", "lock", "button_close"}) {
        // Byte 3 is the alpha of the first pixel, which lies in a corner of the image.
        EXPECT_LT(engine::SpriteAtlas::Pixels(icon)[3], 10) << icon;
    }
    // Portraits are drawn in their models' colours, so no two heroes look alike.
    std::set<std::vector<uint8_t>> portraits;
    for (int i = 1; i <= 36; ++i)
        portraits.insert(engine::SpriteAtlas::Pixels("Heros/hero" + std::to_string(i)));
    // Equal pixel buffers collapse into one entry of the set, so 36 remain only when no two
    // portraits are identical.
    EXPECT_EQ(portraits.size(), 36u);
}

// ---------------------------------------------------------------- sounds and effects

TEST_F(ContentKit, EveryClipTheGamePlaysIsRegisteredAndAudible) {
    // Every clip the game plays (the coin chime is made but not played).
    for (SoundClip n : FrameWork::kAllSoundClips) {
        if (n == SoundClip::Coin) continue;
        auto clip = SoundBank::Get(n);
        ASSERT_NE(clip, nullptr) << FrameWork::ClipNumber(n);
        EXPECT_EQ(clip->sampleRate, 44100) << FrameWork::ClipNumber(n);
        EXPECT_EQ(clip->channels, 1) << FrameWork::ClipNumber(n);
        // At 44100 samples a second the two limits stand for 1323 and 529200 frames.
        EXPECT_GT(clip->length(), 0.03f) << FrameWork::ClipNumber(n);
        EXPECT_LT(clip->length(), 12.0f) << FrameWork::ClipNumber(n);
        float peak = 0;
        // Summed as a double, because a long clip adds up hundreds of thousands of small squares
        // and a float would lose part of them.
        double energy = 0;
        for (float s : clip->samples()) {
            // Needed ahead of the peak: std::max keeps its first argument when compared with a
            // NaN, so a broken sample would go unnoticed there.
            ASSERT_TRUE(std::isfinite(s)) << FrameWork::ClipNumber(n);
            peak = std::max(peak, std::abs(s));
            energy += double(s) * s;
        }
        EXPECT_GT(peak, 0.1f) << FrameWork::ClipNumber(n) << " is too quiet";
        EXPECT_LE(peak, 1.0f) << FrameWork::ClipNumber(n) << " clips";
        // The root of the mean square catches a clip that is silent but for a click. One sample of
        // 1.0 in a second of silence passes the peak test but gives about 0.0048 here and fails.
        EXPECT_GT(std::sqrt(energy / clip->samples().size()), 0.005) << FrameWork::ClipNumber(n);
    }
    // The two music loops play together, so they must be exactly as long as each other.
    EXPECT_EQ(SoundBank::Get(SoundClip::BgDrums)->samples().size(),
              SoundBank::Get(SoundClip::BgMelody)->samples().size());
    // Firing loops join their end to their start without a click.
    for (SoundClip n : {SoundClip::MachineGunLoop, SoundClip::FlameLoop}) {
        const auto& s = SoundBank::Get(n)->samples();
        // The step from the last sample to the first is what is heard at the seam; 0.25 is an
        // eighth of the range from -1 to 1.
        EXPECT_LT(std::abs(s.front() - s.back()), 0.25f) << FrameWork::ClipNumber(n);
    }
}

TEST(ContentKitSounds, SynthesisIsRepeatableAndAsLongAsTheClipSaysBeforehand) {
    for (SoundClip n : FrameWork::kAllSoundClips) {
        // The clip is synthesized twice and compared sample by sample, so any noise in it has to
        // come out the same on each run.
        auto a = content::kit::SynthesizeClip(n), b = content::kit::SynthesizeClip(n);
        ASSERT_TRUE(a && b) << FrameWork::ClipNumber(n);
        EXPECT_EQ(a->samples(), b->samples()) << FrameWork::ClipNumber(n);
        // A silent run times its sounds by the length counted without synthesis.
        EXPECT_EQ(a->frames(), content::kit::ClipFrames(n)) << FrameWork::ClipNumber(n);
    }
}

// Booting the game without a window or a sound device draws no sprite and makes no sound,
// yet the layouts' sprite sizes and the clips' lengths are all there.
TEST(ContentKitOnDemand, NothingIsDrawnOrSynthesizedUntilAskedFor) {
    // Starts from an empty atlas and bank, so nothing that an earlier test registered, painted or
    // synthesized can blur the result.
    engine::SpriteAtlas::Clear();
    SoundBank::Clear();
    // The counter is compared with this value and not with zero, so earlier painting does not
    // matter.
    const uint64_t paintsBefore = engine::SpriteAtlas::paintCount();
    ASSERT_GT(content::kit::RegisterSprites(), 0);
    ASSERT_GT(content::kit::RegisterSounds(), 0);
    EXPECT_EQ(engine::SpriteAtlas::paintCount(), paintsBefore);
    const engine::SpriteImage* coin = engine::SpriteAtlas::Find("coin");
    ASSERT_NE(coin, nullptr);
    // The width is known although the paint count has not moved: the size comes with the
    // registration, not from the pixels.
    EXPECT_EQ(coin->width, 128);
    for (SoundClip n : FrameWork::kAllSoundClips) {
        auto clip = SoundBank::Get(n);
        ASSERT_NE(clip, nullptr) << FrameWork::ClipNumber(n);
        // The clip object exists and tells its length while its samples are still unmade. Reading
        // samples() here would defeat the check.
        EXPECT_FALSE(clip->loaded()) << FrameWork::ClipNumber(n);
        EXPECT_EQ(clip->frames(), content::kit::ClipFrames(n)) << FrameWork::ClipNumber(n);
    }
    // Asked for, the pixels and samples are the ones the kit draws and synthesizes.
    EXPECT_EQ(engine::SpriteAtlas::Pixels("coin").size(), 128u * 128u * 4u);
    // Asking for the coin's pixels painted one sprite, so the others are still waiting.
    EXPECT_EQ(engine::SpriteAtlas::paintCount(), paintsBefore + 1);
    EXPECT_EQ(SoundBank::Get(SoundClip::Click)->samples(),
              content::kit::SynthesizeClip(SoundClip::Click)->samples());
    // Both stores are emptied again so that later tests do not lean on what was registered here.
    engine::SpriteAtlas::Clear();
    SoundBank::Clear();
}

// The effect names the battle's templates use are checked by TemplateNamesTest, from the
// templates themselves; here the authored presets behave as their files say.
TEST_F(ContentKit, EffectPresetsPlayAsAuthored) {
    EXPECT_FALSE(engine::ParticlePresets::Names().empty());
    // A one-shot burst runs out; the flame keeps going.
    engine::GameObject* g = world->CreateGameObject("fx");
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ASSERT_TRUE(ps->ApplyPreset("explosion"));
    ps->Play();
    // One short step is enough for the burst to be in the air. The 100 steps after it cover five
    // more seconds, by which time the last particle must be gone.
    ps->Simulate(0.05f);
    EXPECT_GT(ps->particleCount(), 10);
    for (int i = 0; i < 100; ++i) ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 0);
    // The same component takes the second preset. Its count has just reached zero, so the
    // particles counted at the end belong to the fire.
    ASSERT_TRUE(ps->ApplyPreset("fire"));
    ps->Play();
    // The flame runs for the same five seconds that emptied the burst, and must still hold more
    // than 5 particles.
    for (int i = 0; i < 100; ++i) ps->Simulate(0.05f);
    EXPECT_GT(ps->particleCount(), 5);
}

}  // namespace
