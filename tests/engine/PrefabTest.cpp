// Templates as data: a prefab file builds its tree, applies node fields over nested
// templates, runs component readers after the tree exists, and reports every fault with
// its file, node, component and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/linux/FolderAssetSource.h"

using namespace engine;

namespace {

// A behaviour of the kind a game registers: plain fields and references into its prefab.
class Walker : public Component {
  public:
    float speed = 1;
    std::vector<std::string> skins;
    GameObject* bar = nullptr;
    SphereCollider* body = nullptr;
    // Filled through ComponentList, which binds these in the order the file lists them.
    std::vector<Ref<SphereCollider>> parts;
    int awakes = 0;
    // Taken inside Awake, so a test can tell whether the references were bound before the
    // component woke or only afterwards.
    size_t partsOnAwake = 0;
    void Awake() override {
        ++awakes;
        partsOnAwake = parts.size();
    }
};

class PrefabTest : public ::testing::Test {
  protected:
    // Layer names, effect presets and component readers are registered through static calls and
    // outlive each World, so once per suite is enough. Templates belong to a World and are
    // registered in SetUp instead.
    static void SetUpTestSuite() {
        Layers::SetName(9, "enemy");
        ParticleParams flash;
        flash.playOnAwake = true;
        ParticlePresets::Register("test/flash", flash);
        // The reader adds the component and then copies the fields over. Float is given the
        // current value as its fallback, so a prefab that leaves out speed keeps the class default
        // of 1. Component and ComponentList are handed the destination field instead of returning
        // a value, and the type of that field decides which component the named node must have.
        ComponentRegistry::Register("Walker", [](GameObject& go, const PrefabFields& f) {
            auto* w = go.AddComponent<Walker>();
            w->speed = f.Float("speed", w->speed);
            w->skins = f.StringList("skins");
            w->bar = f.Object("bar");
            f.Component("body", w->body);
            f.ComponentList("parts", w->parts);
        });
    }
    void SetUp() override {
        // A template made in code, so that a prefab file can nest it. Its head child lets a test
        // see that the nested tree arrived whole.
        world.RegisterTemplate("Model/zombie", [](World& w, Transform* parent) {
            GameObject* root = w.CreateGameObject("zombie", parent);
            w.CreateGameObject("head", root->transform);
            return root;
        });
    }
    // Registers the text and checks it; returns the errors of both steps.
    std::vector<std::string> Load(const std::string& path, const std::string& text) {
        // One list collects the messages of both steps, and an empty list means the prefab passed.
        std::vector<std::string> errors;
        // Check looks the prefab up by its path, so it runs only once Register has accepted the
        // text.
        if (PrefabLoader::Register(world, path, text, "prefabs/" + path + ".json", errors))
            PrefabLoader::Check(world, {path}, errors);
        return errors;
    }
    World world;
};

TEST_F(PrefabTest, BuildsTreeComponentsAndReferences) {
    // The Walker covers both kinds of reference: bar names a child node by its path, while body
    // uses a single dot for the node the Walker itself sits on. The effect lies two levels down
    // under an inactive node, which keeps it asleep until the test activates that node.
    auto errors = Load("little/enemy", R"({
        "tag": "enemy", "layer": "enemy", "position": [1, 0, 2], "scale": [2, 2, 2],
        "components": [
            {"type": "SphereCollider", "radius": 0.6, "center": [0, 1, 0], "isTrigger": true},
            {"type": "Rigidbody", "mass": 3, "isKinematic": true},
            {"type": "Walker", "speed": 2.5, "skins": ["a", "b"], "bar": "hpBar", "body": "."}
        ],
        "children": [
            {"name": "body", "template": "Model/zombie", "rotation": [0, 90, 0]},
            {"name": "hpBar", "position": [0, 2.4, 0], "active": false,
             "children": [{"name": "fx", "components": [
                 {"type": "ParticleSystem", "preset": "test/flash", "playOnAwake": false}]}]}
        ]})");
    ASSERT_TRUE(errors.empty()) << errors.front();

    GameObject* e = world.Instantiate("Little/enemy");  // folder names match case-blind
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "enemy");  // the file's name is the root's name, the pool key
    EXPECT_EQ(e->tag, "enemy");
    EXPECT_EQ(e->layer, 9);
    EXPECT_EQ(e->transform->localPosition(), glm::vec3(1, 0, 2));
    EXPECT_EQ(e->transform->localScale(), glm::vec3(2));
    auto* collider = e->GetComponent<SphereCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->radius, 0.6f);
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_EQ(collider->center, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(e->GetComponent<Rigidbody>()->mass, 3);
    EXPECT_TRUE(e->GetComponent<Rigidbody>()->isKinematic);

    auto* walker = e->GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->speed, 2.5f);
    EXPECT_EQ(walker->skins, (std::vector<std::string>{"a", "b"}));
    // Comparing pointers shows that the name was resolved to the node inside this very copy, not
    // merely to some node called hpBar.
    EXPECT_EQ(walker->bar, e->transform->Find("hpBar")->gameObject);
    // The dot led back to the root, and the field's type picked out its SphereCollider from among
    // the components there.
    EXPECT_EQ(walker->body, collider);
    EXPECT_EQ(walker->awakes, 1);

    // The nested template keeps its own tree, under the node's name and rotation.
    Transform* body = e->transform->Find("body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->Find("head"), nullptr);
    EXPECT_NEAR(body->localEulerAngles().y, 90, 1e-3);

    // The file sets only hpBar inactive and says nothing about fx, so fx is inactive in the
    // hierarchy through its parent alone.
    GameObject* fx = e->transform->Find("hpBar/fx")->gameObject;
    EXPECT_FALSE(fx->activeInHierarchy());
    // Fields set over a preset survive the effect's waking.
    fx->transform->parent()->gameObject->SetActive(true);
    // The preset test/flash says playOnAwake is true and the node's field says false. Had waking
    // applied the preset again over the fields, the flag would be true and the effect would be
    // playing.
    auto* ps = fx->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->params.playOnAwake);
    EXPECT_FALSE(ps->isPlaying());

    // Every copy is fresh.
    GameObject* other = world.Instantiate("little/enemy");
    EXPECT_NE(other, e);
    // The second copy must point at its own hpBar. A reference resolved once and shared between
    // copies would lead into the first tree.
    EXPECT_EQ(other->GetComponent<Walker>()->bar, other->transform->Find("hpBar")->gameObject);
}

TEST_F(PrefabTest, ARootNamesComponentsOfItsChildrenAndOfLaterNodes) {
    // Paths count from the root of the prefab, not from the node that holds the field: the Walker
    // on a reaches its sibling as plain b, and the root reaches the nested node as a/inner. Each
    // Walker also names a collider that stands later in the file, so binding cannot depend on the
    // order of the nodes.
    auto errors = Load("little/group", R"({
        "components": [{"type": "Walker", "body": "a/inner", "parts": ["b", "a/inner", "b"]}],
        "children": [
            {"name": "a", "components": [{"type": "Walker", "body": "b"}],
             "children": [{"name": "inner", "components": [{"type": "SphereCollider", "radius": 1}]}]},
            {"name": "b", "components": [{"type": "SphereCollider", "radius": 2}]}
        ]})");
    ASSERT_TRUE(errors.empty()) << errors.front();

    GameObject* g = world.Instantiate("little/group");
    // The expected colliders are fetched through the tree itself, independently of the references
    // under test.
    auto* inner = g->transform->Find("a/inner")->gameObject->GetComponent<SphereCollider>();
    auto* b = g->transform->Find("b")->gameObject->GetComponent<SphereCollider>();
    auto* root = g->GetComponent<Walker>();
    EXPECT_EQ(root->body, inner);
    // A fatal assertion, because the lines below index the list.
    ASSERT_EQ(root->parts.size(), 3u);  // in the list's order, repeats kept
    EXPECT_EQ(root->parts[0], b);
    EXPECT_EQ(root->parts[1], inner);
    EXPECT_EQ(root->parts[2], b);
    EXPECT_EQ(g->transform->Find("a")->gameObject->GetComponent<Walker>()->body, b);
    // Bound before any behaviour wakes.
    EXPECT_EQ(root->partsOnAwake, 3u);
}

TEST_F(PrefabTest, UiNodesGetTheirRectangleImageAndText) {
    // 4 by 4 pixels of 4 bytes each, all 255. The sprite has to exist before Load, since the check
    // reports an Image whose sprite name is unknown.
    ASSERT_TRUE(SpriteAtlas::Register("test/panel", std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4));
    auto errors = Load("UI/bar", R"({
        "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                        "sizeDelta": [300, 80], "anchoredPosition": [20, -30]},
                       {"type": "Image", "sprite": "test/panel", "imageType": "filled", "fillAmount": 0.25,
                        "color": "#FF000080", "raycastTarget": false}],
        "children": [{"name": "label", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 60]},
            {"type": "Text", "text": "<color=#FFFF00>99</color>", "fontSize": 48, "alignment": "middleLeft"}]}]
    })");
    ASSERT_TRUE(errors.empty()) << errors.front();

    GameObject* bar = world.Instantiate("UI/bar");
    // A UI node has its RectTransform in place of a plain transform, so the cast is made on the
    // transform pointer and no component is looked up.
    auto* rect = dynamic_cast<RectTransform*>(bar->transform);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin, glm::vec2(0, 1));
    EXPECT_EQ(rect->pivot, glm::vec2(0, 1));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(300, 80));
    // Read through a method, unlike the anchors and the size, which are plain fields.
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(20, -30));
    auto* image = bar->GetComponent<Image>();
    EXPECT_EQ(image->sprite, "test/panel");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6);
    EXPECT_FALSE(image->raycastTarget);

    GameObject* label = bar->transform->Find("label")->gameObject;
    ASSERT_NE(dynamic_cast<RectTransform*>(label->transform), nullptr);
    // The label gives only a sizeDelta, so its position has to come out at the default of zero.
    EXPECT_EQ(dynamic_cast<RectTransform*>(label->transform)->anchoredPosition(), glm::vec2(0, 0));
    auto* text = label->GetComponent<Text>();
    // The text in the file carries a colour tag; plainText gives what remains once the markup is
    // taken out.
    EXPECT_EQ(text->plainText(), "99");
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleLeft);
    // The atlas is reached through static calls and outlives this test's World, so the sprite is
    // taken out by hand.
    SpriteAtlas::Remove("test/panel");
}

TEST_F(PrefabTest, CheckingWakesNothingAndLeavesNothing) {
    // Counted before Load, because Load also runs the check; objects that the check built and left
    // behind would raise the second count.
    size_t before = world.objectCount();
    auto errors = Load("little/walker", R"({"components": [{"type": "Walker"}]})");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(PrefabTest, FaultsNameFileNodeComponentAndField) {
    // The expected text is a fragment of the message, which leaves a case free to pin down only
    // the part it is about, with or without the file name.
    struct Case {
        std::string text;
        const char* expected;
    };
    // 300000 arrays inside one another. A reader that recursed once per level could run out of
    // stack here, so the depth limit has to act before any such descent.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    // Each round wraps the text in one object and one array. Twenty rounds add 40 levels to the
    // innermost object, and the case below adds two more, which makes 43 against a limit of 32.
    std::string deepChildren = "{}";
    for (int i = 0; i < 20; ++i) deepChildren = R"({"name": "a", "children": [)" + deepChildren + "]}";
    // Some values are chosen for their range. 1e300 is a valid double but far above the largest
    // float, about 3.4e38. The layer 4294967296 is 2 to the power 32, which would turn into 0, a
    // valid layer, if it were cut to 32 bits before the range check. The misspelt sped and colour
    // show that unknown names are reported and not skipped.
    const Case cases[] = {
        {R"({"components": [{"type": 5}]})",
         "prefabs/little/bad.json: (root): components[0] needs a \"type\""},
        {R"({"children": [{"name": ["a"]}]})", "prefabs/little/bad.json: ?: 'name' must be a text"},
        {R"({"components": [{"type": "Walker", "speed": 1e300}]})",
         "prefabs/little/bad.json: (root): Walker.speed: must be a number a float can hold"},
        {R"({"layer": 4294967296})", "(root): 'layer' must name a layer or be a number from 0 to 31"},
        {R"({"components": [{"type": "Walker", "speed": )" + deep + "}]}",
         "prefabs/little/bad.json: nested more than 32 levels deep"},
        {R"({"children": [)" + deepChildren + "]}",
         "prefabs/little/bad.json: nested more than 32 levels deep"},
        {R"({"components": [{"type": "Flyer"}]})",
         "prefabs/little/bad.json: (root): unknown component type 'Flyer'"},
        {R"({"components": [{"type": "Walker", "speed": "fast"}]})",
         "prefabs/little/bad.json: (root): Walker.speed: must be a number"},
        {R"({"components": [{"type": "Walker", "sped": 2}]})", "(root): Walker.sped: unknown field"},
        {R"({"children": [{"name": "a", "components": [{"type": "Walker", "bar": "nowhere"}]}]})",
         "prefabs/little/bad.json: a: Walker.bar: no node at 'nowhere'"},
        {R"({"components": [{"type": "Walker", "body": "a"}], "children": [{"name": "a"}]})",
         "prefabs/little/bad.json: (root): Walker.body: the node 'a' has no such component"},
        {R"({"children": [{"name": "a", "components": [{"type": "Walker", "parts": ["a", "a/b"]}],
                           "children": [{"name": "b"}]}]})",
         "prefabs/little/bad.json: a: Walker.parts: the node 'b' has no such component"},
        {R"({"components": [{"type": "Image"}]})",
         "prefabs/little/bad.json: (root): Image.type: a UI widget needs a UI node"},
        {R"({"components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "nope"}]})",
         "(root): Image.sprite: no sprite is named 'nope'"},
        {R"({"components": [{"type": "RectTransform"}, {"type": "Text", "alignment": "centre"}]})",
         "(root): Text.alignment: must be one of upperLeft, upperCenter"},
        {R"({"children": [{"name": "m", "template": "Model/plain", "components": [{"type": "RectTransform"}]}]})",
         "m: RectTransform.type: the node's template made it a plain node"},
        {R"({"components": [{"type": "ParticleSystem", "preset": "noSuchEffect"}]})",
         "ParticleSystem.preset: no effect preset is named 'noSuchEffect'"},
        {R"({"children": [{"name": "m", "template": "Model/none"}]})",
         "m: no template is registered at 'Model/none'"},
        {R"({"children": [{"name": "me", "template": "little/bad"}]})",
         "prefabs/little/bad.json: the prefab contains itself"},
        {R"({"layer": "sky"})", "(root): 'layer' must name a layer"},
        {R"({"position": [1, 2]})", "(root): 'position' must be an array of three numbers"},
        {R"({"colour": "red"})", "(root): unknown node field 'colour'"},
        {R"({"children": [{"tag": "x"}]})", "a child node needs a name"},
        {R"({"name": "x",)", "prefabs/little/bad.json: not valid JSON ([json.exception.parse_error"},
        {R"([1, 2])", "prefabs/little/bad.json: a prefab must be one object"},
    };
    // Every case registers at little/bad, and a path can hold only one definition, so each one
    // gets a World of its own.
    for (const Case& c : cases) {
        World fresh;
        // Needed by the case that asks for a RectTransform on a nested template: the template must
        // exist and make a plain node for that fault to be reached.
        fresh.RegisterTemplate(
            "Model/plain", [](World& w, Transform* parent) { return w.CreateGameObject("plain", parent); });
        std::vector<std::string> errors;
        // A fault may come from either step. Whichever finds it, the message lands in the same
        // list.
        if (PrefabLoader::Register(fresh, "little/bad", c.text, "prefabs/little/bad.json", errors))
            PrefabLoader::Check(fresh, {"little/bad"}, errors);
        // The messages are joined so that the expected fragment may stand in any of them; a single
        // text can give rise to several. On failure only the first 80 characters of the case are
        // printed, which keeps the deeply nested ones out of the output.
        std::string all;
        for (auto& e : errors) all += e + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.text.substr(0, 80) << "\ngave:\n" << all;
    }
}

TEST(PrefabFiles, TemplatesInsideTemplatesCannotMultiplyWithoutEnd) {
    // Three files of 200 copies of the next: eight million objects, were it built.
    World world;
    std::string leaf = R"({"children": [)";
    // Names run from n0 to n199, with a comma before each child but the first, since JSON allows
    // no trailing comma.
    for (int i = 0; i < 200; ++i)
        leaf += std::string(i ? "," : "") + R"({"name": "n)" + std::to_string(i) + "\"}";
    leaf += "]}";
    // Builds a prefab of 200 nodes that each nest the given template. The template's root becomes
    // the node itself, so nesting adds no extra object per copy.
    auto copies = [](const char* of) {
        std::string text = R"({"children": [)";
        for (int i = 0; i < 200; ++i) text += std::string(i ? "," : "") + R"({"template": ")" + of + "\"}";
        return text + "]}";
    };
    std::vector<std::string> errors;
    // Registering builds no copies, so all three files are accepted here and the size can only
    // come out in the check.
    ASSERT_TRUE(PrefabLoader::Register(world, "bomb/leaf", leaf, "prefabs/bomb/leaf.json", errors));
    ASSERT_TRUE(PrefabLoader::Register(world, "bomb/middle", copies("bomb/leaf"), "prefabs/bomb/middle.json",
                                       errors));
    ASSERT_TRUE(
        PrefabLoader::Register(world, "bomb/top", copies("bomb/middle"), "prefabs/bomb/top.json", errors));
    // A leaf makes 201 objects, its root and 200 children. The middle file makes 1 + 200 * 201 =
    // 40201, which is already over the limit of 20000, and the top would reach 1 + 200 * 40201 =
    // 8040201. The check has to give up while counting, and with one message instead of one for
    // each copy.
    PrefabLoader::Check(world, {"bomb/top"}, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("makes more than 20000 objects"), std::string::npos) << errors[0];
    // The ordinary files stay whole.
    errors.clear();
    // Run in the same World after the refusal, to show that the count starts anew for each check:
    // 201 objects are well within the limit.
    PrefabLoader::Check(world, {"bomb/leaf"}, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(world.Instantiate("bomb/leaf")->transform->childCount(), 200);
}

TEST(PrefabFiles, IndexListsThePrefabsAndEffectsLoadFromFiles) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "ringfire-prefab-test";
    // An earlier run that stopped halfway may have left files here, and they would change what the
    // loaders find.
    fs::remove_all(root);
    fs::create_directories(root / "prefabs/little");
    fs::create_directories(root / "effects");
    // The stream is a temporary, so the file is closed at the end of the statement and complete
    // before the loaders read it. The folders are made first because an ofstream does not create
    // them.
    auto write = [&](const char* file, const char* text) { std::ofstream(root / file) << text; };
    // One entry for each outcome: a good file, a file that is never written, a name without the
    // extension, and a path that code has already taken.
    write("prefabs/index.json",
          R"({"prefabs": ["little/puff.json", "little/missing.json", "little/noext", "little/coded.json"]})");
    write("prefabs/little/coded.json", R"({"name": "fromFile"})");
    write("prefabs/little/puff.json",
          R"({"components": [{"type": "ParticleSystem", "preset": "test/puff"}]})");
    write("effects/index.json", R"({"effects": ["puff.json", "broken.json"]})");
    // Two names share one file. A burst is a pair of time and count, here six particles at the
    // start.
    write("effects/puff.json", R"({"names": ["test/puff", "test/puff2"], "loop": false, "bursts": [[0, 6]],
                                   "lifetime": [0.2, 0.4], "colorStart": "#FF000080", "shape": "sphere"})");
    write("effects/broken.json", R"({"names": ["test/broken"], "shape": "cube"})");

    platform::FolderAssetSource assets(root);
    // Effects are loaded ahead of the prefabs because puff.json names the preset test/puff, and
    // the prefab check reports presets it cannot find.
    auto effectErrors = ParticlePresets::LoadAll(assets);
    ASSERT_EQ(effectErrors.size(), 1u);
    EXPECT_EQ(effectErrors[0], "effects/broken.json: 'shape' must be \"cone\" or \"sphere\"");
    // Looked up by the second name, which shows that each entry in names leads to the effect.
    const ParticleParams* puff = ParticlePresets::Find("test/puff2");
    ASSERT_NE(puff, nullptr);
    EXPECT_FALSE(puff->loop);
    EXPECT_EQ(puff->bursts.size(), 1u);
    EXPECT_FLOAT_EQ(puff->lifetimeMax, 0.4f);
    EXPECT_NEAR(puff->colorStart.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(puff->shape, ParticleShape::Sphere);
    // A file with a fault registers nothing, not even a preset holding the fields that could be
    // read.
    EXPECT_FALSE(ParticlePresets::Has("test/broken"));

    World world;
    // Registered before LoadAll, which makes the file the second definition, the one that is
    // refused.
    world.RegisterTemplate(
        "little/coded", [](World& w, Transform* parent) { return w.CreateGameObject("fromCode", parent); });
    auto report = PrefabLoader::LoadAll(world, assets);
    // Only what was loaded from files is listed; the template made in code does not appear.
    EXPECT_EQ(report.templates, std::vector<std::string>{"little/puff"});
    // The errors come in the order of the index, and a bad entry does not keep the later ones from
    // being read.
    ASSERT_EQ(report.errors.size(), 3u);
    EXPECT_EQ(report.errors[0], "prefabs/little/missing.json: cannot be read");
    EXPECT_NE(report.errors[1].find("\"little/noext\" is not a .json file name"), std::string::npos);
    EXPECT_EQ(report.errors[2],
              "prefabs/little/coded.json: a template is already registered at 'little/coded' (in code or by "
              "another file); keep one definition");
    // The file would have named its root fromFile, so this name proves that the definition in code
    // was kept.
    EXPECT_EQ(world.Instantiate("little/coded")->name, "fromCode");
    GameObject* g = world.Instantiate("little/puff");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetComponent<ParticleSystem>()->preset, "test/puff");
    fs::remove_all(root);
}

}  // namespace
