// The partner screen: one tile per partner (picture, level, stars, lock cover, price button)
// and a detail area for the chosen partner with its model. Each press of a price button pays
// one level step in the currency of the partner's current level: gold or diamonds at once
// (the balance must be greater than the price, else the missing-gold offer opens), or a
// rewarded video per press, the step completing on the video that reaches the level's count.
// Levels are stored per partner under its English name, video counts under the name plus the
// level; a partner is locked at 0 and reads "MAX" at 99. Also the partner tutorial (step 7).
//
// The panel "friendPanel" is created once by the main menu and then hidden and shown; the
// tiles are refreshed when it starts, on "friendPanelOpen" and after every step.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/board/FriendGridInfor.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

namespace engine {
class Animator;
class GameObject;
class GridLayoutGroup;
class Image;
class RawImage;
class Text;
class Transform;
}  // namespace engine

class Partner;
class TarnisSmoothUi3DCamera;

class FriendUI : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kMaxLevel = 99;
    static constexpr int kTutorialStep = 7;
    static constexpr int kTutorialMinStage = 2;  // the step waits for the player to reach stage 3
    static constexpr double kTutorialGift = 2000;

    // Indices into buyIcons.
    enum BuyIcon {
        kButtonPlain = 0,  // the button when it cannot be paid (or is at MAX)
        kButtonVideo = 1,
        kButtonAffordable = 2,
        kIconDiamond = 3,  // the diamond mark of diamond-priced steps
        kIconVideo = 4,
        kIconPlain = 5,
        kIconAffordable = 6,
        kIconBgVideo = 7,
        kIconBgAffordable = 8,
        kIconBgPlain = 9,
        kBuyIconCount = 10
    };

    // ---- layout references
    std::vector<engine::Ref<engine::GameObject>> friendGrids;  // one tile per partner, id order
    std::vector<FriendGridInfor> friendGridList;               // built from friendGrids at start
    int chooseShowFriendId = 0;
    int rounBgNum = 0;
    int buyRequstId = -1;  // partner whose step is being paid; −1 when none
    engine::Ref<engine::Image> friendShowImage;
    // name, level, attack, attack interval, unlock state, description
    std::vector<engine::Ref<engine::Text>> friendShowTexts;
    std::vector<engine::Ref<engine::GameObject>> friendStars;
    std::vector<std::string> buyIcons;  // ten sprites, see BuyIcon
    engine::Ref<engine::Animator> upLvAnim;
    engine::Ref<engine::GameObject> newHeroPanel;
    engine::Ref<engine::Animator> newPanelAnim;
    engine::Ref<engine::Image> newHeroImage;
    std::vector<engine::Ref<engine::Text>> newHeroTexts;  // level, attack, attack interval
    // [0] until partner 0 is unlocked, [1] afterwards
    std::vector<engine::Ref<engine::GameObject>> teacherSevenPanel;
    engine::Ref<engine::Transform> newTeacherButton;  // the tutorial's pointer
    engine::Ref<engine::Transform> targetButton;
    engine::Ref<engine::Transform> targetSize;
    engine::Ref<engine::GridLayoutGroup> friendGridGroups;
    // The chosen partner's model, drawn by the model renderer, and the drag that turns it.
    engine::Ref<engine::RawImage> friendModelImage;
    engine::Ref<TarnisSmoothUi3DCamera> modelTurner;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "FriendUI"; }

    void LoadGridInfor();
    void GridInforGive();
    void GridInforGiveById(int id);
    void ShowFriendInfor(int friendId);

    // Bound in the layout.
    void ClickShowFriendInfor(int friendId);
    void LastFriendShow();
    void NextFriendShow();
    void FriendUpRequest(int id);
    void NewHeroPaneClose();
    void TeacherFriendUnlock();
    void TeacherSevenButtonClick();
    void BeginShowModel();
    void EndShowModel();

    void UpLvSuccess();
    void NewHeroShow(int id);
    void TeacherSevenTest();

    // The stored level of a partner (0 when absent) and whether one is stored at all.
    static int StoredLevel(int id, bool* stored = nullptr);
    // The key of a partner's level (its level-0 row's English name) and of the video count
    // toward the step from level.
    static std::string LevelKey(int id);
    static std::string VideoKey(int id, int level);
    static int PartnerCount();
    static const Partner& PartnerReturn(int id, int lv);

  private:
    FriendGridInfor* Tile(int id);
    void SetButtonIcons(FriendGridInfor& tile, int icon, int iconBg, int button);
    void MoveRing(int friendId);
    void SelectUnlocked(int id);
    void ShowModel(const std::string& modelNum);
    void PostFightEffect(int id);
    void ReportLevelGained(int id);
    // The common end of a paid step: refresh the tile and, when shown, the detail area.
    void FinishStep();
    engine::Routine WaitForFirstUnlock();
    bool PartnerZeroUnlocked();
    FrameWork::BusConnection bus_;
    bool waitingForUnlock_ = false;  // the tutorial waits for partner 0's first level
};
