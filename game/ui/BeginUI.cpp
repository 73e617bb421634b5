// The main menu's controller.
#include "game/ui/BeginUI.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/AudioManager.h"
#include "game/core/BackKeyTarget.h"
#include "game/core/MessageNames.h"
#include "game/core/SceneNames.h"
#include "game/core/Sys.h"
#include "game/core/TemplatePaths.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Net_http.h"

namespace {
// Drives the main menu from the saved progress in GameDate: Start fills the fight tab, picks the
// tutorial step, may offer the sign-in and places the models. A tab press goes through BarSwitch,
// or FightButtonClick for the fight tab, then ButtonClickAnim and the ButtonBeginChange routine.
// They share clickButtonBegin, a lock that refuses further presses until the widths have settled,
// and nowBigButtonNum, which names the old tab until then. Bus messages reach the same operations
// as the buttons. Scene changes first store the destination in Sys::sceneName and then load the
// beginLoading scene.
constexpr float kDragTurnFactor = -2.0f;  // degrees per second per pixel the finger is ahead
constexpr float kDragCatchUp = 3.0f;      // how fast the smoothed x follows the finger
constexpr float kBoardModelYaw = 90.0f;
constexpr auto kSignInWait = std::chrono::hours(24);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void BeginUI::Awake() {
    // The saved record has to be loaded first, because Start and the methods it calls read the
    // stage, hero and tutorial step from it.
    GameDate::Instance().LoadInfor();
    engine::Input::SetMultiTouchEnabled(false);
    engine::Time::SetTargetFrameRate(60);
}

void BeginUI::OnEnable() {
    ReportMainPage();
}

void BeginUI::Start() {
    // The animator of the starting tab is switched on here, since ButtonClickAnim touches
    // animators only when the tab changes.
    if (auto* anim = clickButtonAnim[static_cast<size_t>(nowBigButtonNum)].get()) anim->SetBool("move", true);
    if (auto* audio = AudioManager::Instance.get()) audio->PlayBgMusic();
    ShowFightTab();
    LayoutBar();
    // For tutorial steps 1 to 5 this requests another scene, yet the rest of Start still runs.
    // ShouldOfferSignIn refuses those steps, so no sign-in panel is created on the way out.
    TeacherTest();
    SignInforRead();
    if (auto* ads = AdVideoPlay::Instance()) ads->LoadInterstitial();
    bus_ = FrameWork::BusConnection(this);
    HeroModeChange();
    // The partner shown beside the hero is the last one the partner screen chose.
    FriendModeChange();
    MaterialsChange(heroMaterials);
}

// Lets other objects drive the menu without a pointer to it. The header's shop button, for
// example, posts shopOpen, which takes the same path as a press on the shop tab, lock included.
void BeginUI::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName t = message.m_type;
    if (t == FrameWork::msg::teacherSixOver) {
        if (auto* mask = teacherMask.get()) mask->SetActive(false);
    } else if (t == FrameWork::msg::modelHeroChange) {
        HeroModeChange();
    } else if (t == FrameWork::msg::modelFriendChange) {
        FriendModeChange();
    } else if (t == FrameWork::msg::InforShow) {
        InforShow();
    } else if (t == FrameWork::msg::shopOpen) {
        ShopPanelClick();
    }
}

void BeginUI::ReportMainPage() {
    if (Net_http* net = Net_http::instance()) net->SetInfo(Http_OP::UIINTERFACE, net->SetUI("MainPage"), 30);
}

void BeginUI::SetOutlineCamera(bool on) {
    if (auto* camera = outlineCamera.get()) camera->SetActive(on);
}

// ---------------------------------------------------------------------------------------------
// The fight tab

void BeginUI::ShowFightTab() {
    // Reads the stage through ClampedStage, while the numbers on the map are clamped separately
    // below.
    const GameDate& data = GameDate::Instance();
    const int maxLv = data.date.maxLv;
    const Stage& stage = data.stages.ClampedStage(maxLv);
    if (auto* map = mapImage.get()) map->sprite = spriteAtlas + stage.chapterId;
    const int stageCount = static_cast<int>(data.stages.stageArray.size());
    for (size_t i = 0; i < lvText.size(); ++i) {
        auto* text = lvText[i].get();
        if (!text) continue;
        // The labels show consecutive numbers from maxLv, held within the stage table. With maxLv
        // 4 they read 4, 5, 6; with maxLv 10 of 10 stages all three read 10; with maxLv 0 the
        // first is hidden and the others read 1 and 2.
        const int shown = std::clamp(maxLv + static_cast<int>(i), 0, stageCount);
        text->text = std::to_string(shown);
        // Before the first stage is cleared there is no stage "0" to show.
        text->gameObject->SetActive(shown > 0);
    }
    if (auto* backdrop = bgMaterial.get()) {
        const int n = stage.backGroundNum;
        // A stage whose backdrop number lies outside bgSprites leaves the picture already on the
        // image.
        if (n >= 0 && n < static_cast<int>(bgSprites.size()))
            backdrop->sprite = bgSprites[static_cast<size_t>(n)];
    }
}

void BeginUI::BeginButtonClick() {
    if (auto* audio = AudioManager::Instance.get()) audio->StopBgMusci();
    AudioManager::ClickSound();
    GameDate& data = GameDate::Instance();
    // The battle is started at the highest stage reached, whatever nowLv held before. It is saved
    // before the scene load is requested.
    data.date.nowLv = data.date.maxLv;
    data.SaveInfor();
    Sys::Instance().sceneName = data.stages.ClampedStage(data.date.maxLv).stageMap;
    engine::SceneManager::LoadScene(FrameWork::scene::beginLoading.index);
}

void BeginUI::HeroRoundButtonDown() {
    BeginMove = true;
    // Starting the smoothed x at the finger makes the first gap zero, so the turntable does not
    // jump when a drag begins.
    nowX = engine::Input::mousePosition().x;
}

void BeginUI::HeroButtonUp() {
    BeginMove = false;
}

void BeginUI::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    // One key press does one thing: if a panel took it, the tab stays. During a bar animation
    // nowBigButtonNum is still the old tab, and FightButtonClick refuses while the lock is held.
    if (BackKeyTarget::CloseTopmost(world()) != BackKeyTarget::Outcome::NothingOpen) return;
    if (nowBigButtonNum != kFightTab) FightButtonClick();
}

// Turns the hero by how far the finger is ahead of nowX, which trails behind it, so the turn eases
// out when the finger stops. With the finger 100 pixels ahead and a step of 0.02 s, changeNowx is
// -200, the model turns -4 degrees and nowX moves 6 pixels closer.
void BeginUI::FixedUpdate() {
    engine::Transform* turntable = player.get();
    if (!BeginMove || !turntable) return;
    const float touchX = engine::Input::mousePosition().x;
    const float step = static_cast<float>(engine::Time::deltaTime());
    changeNowx = (touchX - nowX) * kDragTurnFactor;
    turntable->Rotate({0, changeNowx * step, 0});
    nowX = engine::Mathf::Lerp(nowX, touchX, kDragCatchUp * step);
}

// ---------------------------------------------------------------------------------------------
// The bar

bool BeginUI::BarSwitch(int id, const std::string& panelName) {
    if (clickButtonBegin) return false;
    SetOutlineCamera(false);
    clickButtonBegin = true;
    if (auto* parent = uiParent.get()) {
        parent->SetActive(true);
        Sys::Instance().CreatePanel(panelName, parent->transform);
    }
    // Must follow the setting of the lock: for the tab already selected it releases the lock at
    // once, otherwise the routine does so at the end.
    ButtonClickAnim(id);
    AudioManager::ClickSound();
    return true;
}

void BeginUI::FriendButtonClick() {
    // Posted only when the switch was accepted, and after CreatePanel has been called for the
    // panel.
    if (BarSwitch(0, "friendPanel")) FrameWork::cmessage_center::Post(FrameWork::msg::friendPanelOpen);
}

void BeginUI::UpLvButtonClick() {
    if (!BarSwitch(1, "UpLvPanel")) return;
    if (auto* display = upPanelShowModel.get()) display->SetEulerAngles({0, kBoardModelYaw, 0});
}

// Does not use BarSwitch because the fight tab has no panel of its own: it hides the shared parent
// and turns the model camera back on.
void BeginUI::FightButtonClick() {
    if (clickButtonBegin) return;
    SetOutlineCamera(true);
    clickButtonBegin = true;
    if (auto* parent = uiParent.get()) {
        // Tested before the parent is hidden, so the main page is reported only when a panel area
        // was really being left.
        if (parent->activeSelf()) ReportMainPage();
        parent->SetActive(false);
    }
    ButtonClickAnim(kFightTab);
    AudioManager::ClickSound();
}

void BeginUI::StagePanelClick() {
    BarSwitch(3, "StageChoosePanel");
}

void BeginUI::ShopPanelClick() {
    BarSwitch(4, "shopPanel");
}

void BeginUI::SetPanelClick() {
    // The settings panel is not a tab, so it respects the lock but never takes it and leaves
    // nowBigButtonNum alone.
    if (clickButtonBegin) return;
    if (auto* parent = uiParent.get()) parent->SetActive(false);
    Sys::Instance().CreatePanel("setPanel", transform);
    AudioManager::ClickSound();
}

void BeginUI::ButtonClickAnim(int id) {
    // There is no width to animate for the same tab. Without this release the lock would stay set
    // and the bar would refuse every later press.
    if (id == nowBigButtonNum) {
        clickButtonBegin = false;
        return;
    }
    auto look = [&](int index, bool selected) {
        auto i = static_cast<size_t>(index);
        if (auto* rect = clickButtons[i].get())
            if (auto* image = rect->gameObject->GetComponent<engine::Image>())
                image->sprite = buttonSprite[selected ? 1 : 0];
        if (auto* anim = clickButtonAnim[i].get()) anim->SetBool("move", selected);
    };
    // Sprites and animators change at once, old tab first, while nowBigButtonNum still holds the
    // old index that the routine needs to find the shrinking button.
    look(nowBigButtonNum, false);
    look(id, true);
    StartRoutine(ButtonBeginChange(id));
}

// Moves width from the old button to the new one, one step per frame, keeping their sum constant.
// From 320 and 190 in steps of 10 it takes 13 frames to reach 190 and 320. The selected index and
// the lock change only at the end.
engine::Routine BeginUI::ButtonBeginChange(int id) {
    engine::RectTransform* oldButton = clickButtons[static_cast<size_t>(nowBigButtonNum)].get();
    engine::RectTransform* newButton = clickButtons[static_cast<size_t>(id)].get();
    // With either button missing there is nothing to animate, but the tab must still change and
    // the lock must still be released.
    if (!oldButton || !newButton) {
        nowBigButtonNum = id;
        clickButtonBegin = false;
        co_return;
    }
    // The routine sleeps between frames and a button may be destroyed meanwhile, so handles are
    // kept and tested again after each wait.
    engine::Ref<engine::RectTransform> oldRef = oldButton, newRef = newButton;
    auto width = [](engine::RectTransform* r) { return r->sizeDelta.x; };
    auto setWidth = [](engine::RectTransform* r, float w) { r->SetSizeDelta({w, r->sizeDelta.y}); };
    while (oldRef && newRef && width(oldRef.get()) > kNarrowWidth) {
        setWidth(oldRef.get(), width(oldRef.get()) - kWidthStep);
        setWidth(newRef.get(), width(newRef.get()) + kWidthStep);
        LayoutBar();
        co_await engine::NextFrame();
    }
    // Sets the exact final widths, whatever widths the buttons started from.
    if (oldRef) setWidth(oldRef.get(), kNarrowWidth);
    if (newRef) setWidth(newRef.get(), kWideWidth);
    LayoutBar();
    clickButtonBegin = false;
    nowBigButtonNum = id;
}

// Each button's position is the sum of the widths before it plus its own pivot offset. Widths 190,
// 190, 320, 190, 190 with pivot 0.5 give x 95, 285, 540, 795, 985. A missing button takes no room.
void BeginUI::LayoutBar() {
    float x = 0;
    for (auto& ref : clickButtons) {
        engine::RectTransform* button = ref.get();
        if (!button) continue;
        // Buttons hang from the bar's left edge by their left side.
        button->SetAnchoredPosition(
            {x + button->sizeDelta.x * button->pivot.x, button->anchoredPosition().y});
        x += button->sizeDelta.x;
    }
}

// ---------------------------------------------------------------------------------------------
// Tutorial and sign-in

BeginUI::TeacherRoute BeginUI::RouteFor(int newHandTeacherNum, int maxLv) {
    if (newHandTeacherNum >= 1 && newHandTeacherNum <= 5) return TeacherRoute::BattleTutorial;
    if (newHandTeacherNum == 6) return TeacherRoute::PromptSix;
    if (newHandTeacherNum == 7 && maxLv >= 2) return TeacherRoute::PromptSeven;
    return TeacherRoute::None;
}

void BeginUI::TeacherTest() {
    const Date& date = GameDate::Instance().date;
    switch (RouteFor(date.newHandTeacherNum, date.maxLv)) {
        case TeacherRoute::BattleTutorial:
            // The destination must be in sceneName before the loading scene is requested, as in
            // BeginButtonClick.
            Sys::Instance().sceneName = FrameWork::scene::teacher.copy();
            engine::SceneManager::LoadScene(FrameWork::scene::beginLoading.index);
            break;
        case TeacherRoute::PromptSix:
            if (auto* prompt = teacherPanelSix.get()) prompt->SetActive(true);
            // Clears canOpenShop in the header, so its shop button cannot pull the player away
            // from the prompt.
            FrameWork::cmessage_center::Post(FrameWork::msg::shopNotOpen);
            break;
        case TeacherRoute::PromptSeven:
            if (auto* prompt = teacherPanelSeven.get()) prompt->SetActive(true);
            FrameWork::cmessage_center::Post(FrameWork::msg::shopNotOpen);
            break;
        case TeacherRoute::None:
            break;
    }
}

void BeginUI::TeacherSixButtonClick() {
    if (auto* prompt = teacherPanelSix.get()) prompt->SetActive(false);
    // The mask stays up while the merge board is used; the teacherSixOver message takes it down.
    if (auto* mask = teacherMask.get()) mask->SetActive(true);
    UpLvButtonClick();
}

void BeginUI::TeacherSevenButtonClick() {
    if (auto* prompt = teacherPanelSeven.get()) prompt->SetActive(false);
    if (auto* mask = teacherMask.get()) mask->SetActive(true);
    FriendButtonClick();
}

bool BeginUI::ShouldOfferSignIn(int newHandTeacherNum, std::optional<int64_t> signNum,
                                const std::string& lastClaimText, std::chrono::system_clock::time_point now) {
    // Offers only at tutorial steps 0 and 7, so the panel does not cover the step 6 prompt or the
    // battle tutorial.
    if (newHandTeacherNum != 0 && newHandTeacherNum != 7) return false;
    if (!signNum) return true;
    // Counts 0 to 6 can still claim; from 7 on the panel no longer opens by itself.
    if (*signNum > 6) return false;
    auto lastClaim = Sys::ParseHttpData(lastClaimText);
    // An unreadable claim time must not lock the calendar for good: offer it.
    if (!lastClaim) return true;
    // Measures elapsed time, not calendar dates: the gap is floored to whole hours and divided by
    // 24 hours. After 23 h 59 min it is 0 and nothing is offered; after 24 h it is 1. A claim time
    // in the future gives 0 or less, so it is refused too.
    const auto wholeDays = std::chrono::floor<std::chrono::hours>(now - *lastClaim) / kSignInWait;
    return wholeDays >= 1;
}

void BeginUI::SignInforRead() {
    const engine::SettingsStore* store = engine::CurrentServices().settings;
    // Stays empty when there is no store or no key, which ShouldOfferSignIn treats as never
    // claimed; a stored 0 is a different case and has its claim time checked.
    std::optional<int64_t> signNum;
    std::string lastClaim;
    if (store && store->HasKey(KeepString::signNumStr)) {
        signNum = store->GetInt(KeepString::signNumStr);
        lastClaim = store->GetString(KeepString::signTimeStr);
    }
    if (ShouldOfferSignIn(GameDate::Instance().date.newHandTeacherNum, signNum, lastClaim, Sys::Now()))
        Sys::Instance().CreatePanel("signPanel", transform);
}

// ---------------------------------------------------------------------------------------------
// Models and popups

void BeginUI::HideChild(engine::GameObject* model, const char* childName) {
    if (engine::Transform* child = model->transform->Find(childName)) child->gameObject->SetActive(false);
}

void BeginUI::SwitchOffBehaviours(engine::GameObject* model) {
    // A partner model must not fight in the menu: only what draws and animates it stays on.
    for (auto* component : model->GetComponentsInChildren<engine::Component>(true)) {
        // The casts also accept classes derived from these four, so such components stay enabled.
        if (dynamic_cast<engine::Transform*>(component) || dynamic_cast<engine::Animator*>(component) ||
            dynamic_cast<engine::MeshRenderer*>(component) ||
            dynamic_cast<engine::ParticleSystem*>(component))
            continue;
        component->SetEnabled(false);
    }
}

namespace {
// Creates a model under the slot and clears its local offset and turn, so it stands exactly where
// the slot does; the quaternion is the identity, w first. Returns null when nothing could be
// created.
engine::GameObject* PlaceModel(const std::string& path, engine::Transform* slot) {
    engine::GameObject* model = engine::Instantiate(path, slot);
    if (!model) return nullptr;
    model->transform->SetLocalPosition(glm::vec3(0.0f));
    model->transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    model->SetActive(true);
    return model;
}
}  // namespace

void BeginUI::HeroModeChange() {
    const GameDate& data = GameDate::Instance();
    const Hero* hero = data.heroManager.HeroAt(data.date.maxHeroLv);
    // Keeps one handle per slot, so index i means the same place in both lists.
    heroModels.resize(heroModelFather.size());
    for (size_t i = 0; i < heroModelFather.size(); ++i) {
        // The old model goes before any check, so a missing hero or failed creation leaves an
        // empty slot and no stale handle.
        if (auto* old = heroModels[i].get()) engine::Destroy(old);
        heroModels[i].reset();
        engine::Transform* slot = heroModelFather[i].get();
        if (!slot || !hero) continue;
        if (engine::GameObject* model = PlaceModel("HeroModel/" + hero->model, slot)) {
            HideChild(model, "shadows");
            heroModels[i] = model;
        }
    }
}

void BeginUI::FriendModeChange() {
    friendModels.resize(friendModelFather.size());
    for (size_t i = 0; i < friendModelFather.size(); ++i) {
        if (auto* old = friendModels[i].get()) engine::Destroy(old);
        friendModels[i].reset();
        engine::Transform* slot = friendModelFather[i].get();
        if (!slot) continue;
        // The name is read from Sys at the moment of the call, so whoever changes the partner must
        // set it before posting modelFriendChange.
        if (engine::GameObject* model = PlaceModel("friendModel/" + Sys::Instance().friendModelName, slot)) {
            SwitchOffBehaviours(model);
            friendModels[i] = model;
        }
    }
}

// Changes only the renderers passed in; Start calls it once, so models placed later keep their own
// shaders.
void BeginUI::MaterialsChange(const std::vector<engine::Ref<engine::MeshRenderer>>& materials) {
    for (const auto& ref : materials)
        if (auto* material = ref.get()) material->shader = "Toon/Basic";
}

void BeginUI::InforShow() {
    engine::GameObject* popup = Sys::Instance().Get(FrameWork::tpl::inforShow, transform);
    // Without a popup object the request is dropped.
    if (!popup) return;
    popup->transform->SetLocalPosition(glm::vec3(0.0f));
    popup->SetActive(true);
}
