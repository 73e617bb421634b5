// The main menu's controller ("beingUI"): the five-tab bar (partners, merge board, fight,
// stage choice, shop) with its width animation, the fight tab's chapter map, stage numbers,
// backdrop and turntable models, the start and settings buttons, the hand-offs of the
// tutorial, and the daily sign-in offer.
//
// Panels open through Sys::CreatePanel: the four tab panels inside "beginUIParent" (they
// replace one another), the settings and sign-in panels over everything, under this node.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class BeginUI : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kBarCount = 5;
    static constexpr float kNarrowWidth = 190;
    static constexpr float kWideWidth = 320;
    static constexpr float kWidthStep = 10;  // per frame of the bar animation
    static constexpr int kFightTab = 2;

    engine::Ref<engine::GameObject> outlineCamera;    // draws the fight tab's models; on with that tab only
    engine::Ref<engine::Image> mapImage;              // the current chapter's picture
    std::array<engine::Ref<engine::Text>, 3> lvText;  // stage numbers on the map
    std::string spriteAtlas;                          // folder of the chapter pictures ("" = shared atlas)
    engine::Ref<engine::Image> bgMaterial;            // the fight tab's backdrop
    std::vector<std::string> bgSprites{"background0", "background1", "background2"};
    engine::Ref<engine::GameObject> uiParent;  // "beginUIParent"
    engine::Ref<engine::Transform> player;     // the hero turntable, turned by dragging
    bool BeginMove = false;
    float nowX = 0;
    float changeNowx = 0;
    engine::Ref<engine::Transform> upPanelShowModel;  // faced sideways when the merge board opens
    std::array<engine::Ref<engine::RectTransform>, kBarCount> clickButtons;
    std::array<std::string, 2> buttonSprite{"tab", "tab_selected"};
    std::array<engine::Ref<engine::Animator>, kBarCount> clickButtonAnim;  // bool "move" = selected
    bool clickButtonBegin = false;
    int nowBigButtonNum = kFightTab;
    engine::Ref<engine::GameObject> teacherPanelSix;
    engine::Ref<engine::GameObject> teacherPanelSeven;
    engine::Ref<engine::GameObject> teacherMask;
    std::vector<engine::Ref<engine::Transform>> heroModelFather;
    std::vector<engine::Ref<engine::GameObject>> heroModels;
    std::vector<engine::Ref<engine::Transform>> friendModelFather;
    std::vector<engine::Ref<engine::GameObject>> friendModels;
    std::vector<engine::Ref<engine::MeshRenderer>> heroMaterials;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    // The back key: the topmost panel closes; with none open, a tab goes back to the fight tab.
    void Update() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "BeginUI"; }

    // Bound operations.
    void FriendButtonClick();
    void UpLvButtonClick();
    void FightButtonClick();
    void StagePanelClick();
    void ShopPanelClick();
    void SetPanelClick();
    void BeginButtonClick();
    void HeroRoundButtonDown();
    void HeroButtonUp();
    void TeacherSixButtonClick();
    void TeacherSevenButtonClick();

    void ButtonClickAnim(int id);
    void TeacherTest();
    void SignInforRead();
    void HeroModeChange();
    void FriendModeChange();
    void MaterialsChange(const std::vector<engine::Ref<engine::MeshRenderer>>& materials);
    void InforShow();

    // What the tutorial step asks of the main menu when it starts.
    enum class TeacherRoute { None, BattleTutorial, PromptSix, PromptSeven };
    static TeacherRoute RouteFor(int newHandTeacherNum, int maxLv);
    // Whether the sign-in panel opens by itself: signNum is the claimed-days key (absent =
    // never claimed), lastClaim the stored claim time (nullopt when absent or unreadable).
    static bool ShouldOfferSignIn(int newHandTeacherNum, std::optional<int64_t> signNum,
                                  const std::string& lastClaimText,
                                  std::chrono::system_clock::time_point now);

  private:
    bool BarSwitch(int id, const std::string& panelName);
    engine::Routine ButtonBeginChange(int id);
    // Lays the bar's buttons left to right by their current widths.
    void LayoutBar();
    void ShowFightTab();
    void SetOutlineCamera(bool on);
    void ReportMainPage();
    static void HideChild(engine::GameObject* model, const char* childName);
    static void SwitchOffBehaviours(engine::GameObject* model);
    FrameWork::BusConnection bus_;
};
