// Stand-in battle scenes.
#include "content/screens/PlaceholderBattle.h"

#include <array>

#include "content/ui/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/core/Manager.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"

namespace content {

namespace {

using engine::GameObject;
namespace Palette = ui::Palette;
using ui::Place;

// Provides one simple screen that serves as three battle scenes. Registration gives each scene
// name its own index and the same builder, which lays out a canvas, attaches the component and
// adds the manager objects. On waking, the component loads the save through the shared GameDate
// and writes the stage and scene names into its labels. Its button records the destination in the
// shared Sys object and then loads the loading scene.
constexpr int kLoadingScene = 1;
// Index of the first entry in kBattleScenes; the others follow in array order, so fight2 gets 5
// and fight3 gets 6. The range must stay clear of kLoadingScene.
constexpr int kFirstBattleIndex = 4;
// The position in this array sets the scene index, so inserting a name at the front or in the
// middle renumbers those after it.
const std::array<const char*, 3> kBattleScenes{"fight1", "fight2", "fight3"};

// Like every battle controller it reloads the save and the tables; it names the stage being
// played and sends the player back to the main menu.
class PlaceholderBattle : public engine::Component {
  public:
    engine::Ref<engine::Text> stageNameText;
    engine::Ref<engine::Text> sceneNameText;

    void Awake() override {
        GameDate& data = GameDate::Instance();
        // Loading comes first because the level, the stage table and the language used below are
        // all read from this object.
        data.LoadInfor();
        const Stage& stage = data.stages.ClampedStage(data.date.nowLv);
        // BuildBattle assigns the labels after adding the component, so each is tested by itself
        // and an unset one is skipped. Language 2 picks the English name; every other value falls
        // back to stageName.
        if (auto* text = stageNameText.get())
            text->text = data.date.language == 2 ? stage.stageNameEng : stage.stageName;
        // An object that belongs to no scene gives an empty text.
        if (auto* text = sceneNameText.get())
            text->text = gameObject->scene() ? gameObject->scene()->name : std::string();
    }
    void BackToMenu() {
        // The destination is stored before the load is requested, so the name is in place when the
        // loading scene runs.
        Sys::Instance().sceneName = "beingUI";
        engine::SceneManager::LoadScene(kLoadingScene);
    }
    std::string TypeName() const override { return "PlaceholderBattle"; }
};

void BuildBattle(engine::World& world) {
    GameObject* canvas = ui::MakeCanvas(world, "Canvas");
    GameObject* root = ui::Fill(canvas->transform, "PlaceholderBattle");
    auto* battle = root->AddComponent<PlaceholderBattle>();
    engine::Image* backdrop = ui::MakeImage(root->transform, "backdrop", "background2", Place{});
    engine::RectTransform* rect = ui::RectOf(backdrop->gameObject);
    rect->Stretch();
    backdrop->raycastTarget = false;
    engine::Image* window = ui::MakeImage(root->transform, "window", "panel", Place{{0, 80}, {900, 620}});
    window->type = engine::ImageType::Sliced;
    battle->stageNameText = ui::Label(window->transform, "stageNameText", "", Place{{0, 150}, {800, 140}}, 84,
                                      Palette::Ink, engine::TextAnchor::MiddleCenter, false);
    battle->sceneNameText = ui::Label(window->transform, "sceneNameText", "", Place{{0, 20}, {800, 80}}, 44,
                                      Palette::Grey, engine::TextAnchor::MiddleCenter, false);
    engine::Button* back = ui::MakeButton(window->transform, "BackToMenu", "继续",
                                          Place{{0, -170}, {460, 150}}, "button_green", 60);
    back->gameObject->GetComponent<engine::Image>()->type = engine::ImageType::Sliced;
    engine::Ref<PlaceholderBattle> ref = battle;
    back->onClick.AddListener([ref] {
        if (PlaceholderBattle* b = ref.get()) b->BackToMenu();
    });
    // The managers live on an object outside the canvas, and since the builder serves all three
    // scenes, each battle gets both components.
    GameObject* managers = world.CreateGameObject("BattleManagers");
    managers->AddComponent<FrameWork::Manager>();
    managers->AddComponent<AudioManager>();
}

}  // namespace

void RegisterPlaceholderBattles(engine::World& world) {
    for (size_t i = 0; i < kBattleScenes.size(); ++i)
        world.RegisterScene(kBattleScenes[i], kFirstBattleIndex + static_cast<int>(i), BuildBattle);
}

}  // namespace content
