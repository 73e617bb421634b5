// The merge board screen. It keeps up to twelve hero tiles in slots filled from the last
// one, sells new heroes at a price that rises with every purchase, lets the player drag a
// tile onto another of the same level to merge them into the next level or onto the sell
// zone to sell it, and announces every new highest level, which becomes the battle's hero.
// On top of that: a gift that flies over the board, a video offer of three levels instead of
// one on some merges, and the board's tutorial step.
//
// The panel is created once by name and afterwards only hidden and shown: loading the board
// happens at its first start, the refresh and re-sort each time it is shown. Tiles are kept
// in two parallel lists (records and objects), always the same length and order.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"
#include "game/data/GridInfors.h"
#include "game/data/MyHeros.h"

namespace engine {
class Animator;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class HeroGrid;
class HeroManager;

class UpLvPanel : public engine::Component, public FrameWork::IMessage {
  public:
    // ---- board and purchase (layout references first)
    std::vector<engine::Ref<engine::Toggle>> grids;  // twelve slots in slot order; child 1 is the anchor
    engine::Ref<engine::RectTransform> gridFather;   // parent of every tile
    engine::Ref<engine::GridLayoutGroup> GridGroups;
    engine::Ref<engine::RectTransform> boardFrame;        // drawn behind the slots; wraps the grid
    std::vector<engine::Ref<engine::Text>> bornHeroText;  // [0] offered hero, [1] its price
    engine::Ref<engine::Image> bornButtonImage;
    engine::Ref<engine::Animator> bornAnim;  // "move" on every press of the buy button
    engine::Ref<engine::GameObject> bornButton;
    engine::Ref<engine::Image> chooseHeroShowImage;
    std::vector<engine::Ref<engine::Text>> nowInforTexts;  // five lines each
    std::vector<engine::Ref<engine::Text>> nextInforTexts;

    GridInfors gridInfors;
    std::vector<engine::Ref<engine::GameObject>> insGridList;  // parallel to gridInfors.gridList
    const HeroManager* heros = nullptr;
    MyHeros myHeros;
    int heroBornLvNum = 0;
    double heroNeedGold = 0;
    engine::Ref<engine::Toggle> bornGrid;
    int findEmptyGridNum = -1;

    // ---- drag and merge
    bool isDrag = false;
    engine::Ref<engine::GameObject> chooseHeroGrid;
    int chooseGridNum = -1;
    GridInfor chooseGridInfor;
    int minDisGridNum = -1;
    glm::vec3 handPos{0.0f};
    engine::Ref<engine::Transform> deletButton;
    engine::Ref<engine::GameObject> deleteGrid;
    engine::Ref<engine::GameObject> newHeroPanel;
    engine::Ref<engine::Animator> newPanelAnim;
    engine::Ref<engine::Image> newHeroImage;
    std::vector<engine::Ref<engine::Text>> newHeroTexts;  // level, bullets, attack interval

    // ---- flying gift
    engine::Ref<engine::Transform> flyButton;
    std::vector<engine::Ref<engine::Transform>> wayPoint;  // [0] rest, then the points of the flight
    float flyTime = 0;
    bool canFly = false;
    glm::vec3 nextPos{0.0f};
    float flyDis = 0;
    engine::Ref<engine::GameObject> luckPanel;
    std::vector<engine::Ref<engine::GameObject>> luckShow;  // [0] heroes, [1] gold or grenades
    std::vector<engine::Ref<engine::Image>> luckImage;
    std::vector<std::string> luckSprite;  // [0] gold icon, [1] grenade icon
    std::vector<engine::Ref<engine::Text>> getNumText;
    engine::Ref<engine::Transform> roundBg;
    int flyType = 0;  // 0 heroes, 1 gold, 2 grenades
    int flyGiveNum = 0;
    int flyHeroLv = 0;

    // ---- video offer of three levels
    engine::Ref<engine::GameObject> adThreePanel;
    std::vector<engine::Ref<engine::Image>> adThreeImages;
    std::vector<engine::Ref<engine::Text>> adThreeTexts;
    // The waiting merge target, held by its tile: entries may shift while the offer is open.
    engine::Ref<engine::GameObject> adThreeHeroGrid;
    bool adThreeCanShow = true;
    float adThreeCountTime = 0;
    float adThreeCountTimeLine = 60;

    // ---- board tutorial (step 6)
    std::vector<engine::Ref<engine::GameObject>> teacherPanelSix;
    engine::Ref<engine::Transform> teacherMergeHand;  // glides from one hero to the other
    engine::Ref<engine::Transform> teacherMergeTip;   // under the row the two heroes are in

    // Board and purchase.
    void ComposeInforRead();
    void HeroBorn();
    void HeroIns(int heroBornLvNum);
    int FindEmptyGrid();
    void GridSort(float time);
    void ChooseHeroInforShow();
    void MoneyFlashText();
    // The offered level, its price and the buy button, from the highest level reached.
    void RefreshOffer();

    // Drag and merge.
    void GridDown();
    void GridsChoose();
    void GirdEndDrag();
    void GridFollowHand();
    void GridHandFire();
    void AdThreeLevelUp(int nowLv, int targetIndex);
    void GirdDeleteIn();
    void GirdDeleteUP();
    void NewHeroShow(int id);
    // The announcement's window for a hero level, without the report that a level was reached.
    void ShowAnnouncement(int id);
    void NewHeroPaneClose();
    void BeginShowModel();
    void EndShowModel();

    // Bonuses.
    void FlyButtonNew();
    void ShowGiftWhileAnyLeft();
    void ButtonFly();
    void FlyButtonClick();
    void FlyGiftRequest();
    void FlyGiftGet();
    void FlyNoGet();
    void AdThreeLvRequest();
    void AdThreeUpLvSuccess();
    void AdThreeCancel();
    void AdThreeCanShowTest();
    void TeacherSixTest();
    void TeacherFishBorn();
    void TeacherPanelNewHeroClick();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "UpLvPanel"; }

    // The price-list entry and hero row of a level, or null.
    const MyHero* PriceEntry(int level) const;
    // The list position of a tile object, or −1 when it is no longer on the board.
    int IndexOfTile(const engine::GameObject* tile) const;
    HeroGrid* TileAt(int index) const;

  private:
    FrameWork::BusConnection bus_;
    void PlaceTile(int index, engine::GameObject* tile, const GridInfor& record, bool boxShow);
    void StoreBoard();
    void StorePriceList();
    void ShowTip(const std::string& text);
    void UpdateBornButton();
    void RemoveTileAt(int index);
    void ApplyLevelRise(int targetIndex, int levels);
    void RaiseHighestIfNew(int level);
    void UpdateAdThreeCooldown(float dt);
    void ShowOnly(size_t teacherPanel);
    void RaiseTutorial();
    // Gives the gold the tutorial's next purchase lacks.
    void PayTutorialShortfall();
    void FitBoardToGrid();
    // The heights a held tile stays between.
    glm::vec2 HandHeightRange() const;
    engine::Routine DelayedSort(float time);
    engine::Routine RemoveSoldTile(engine::Ref<engine::GameObject> tile);
    engine::Routine TeachPanleSixTwo();
    // While the merge prompt shows: the hand drags from the first hero onto the second.
    engine::Routine GuideMergeHand();
    void PlaceMergeTip();

    void FinishSale(const engine::Ref<engine::GameObject>& tile);

    engine::RoutineHandle sortRoutine_;  // the pending sort, empty once it has fired
    double sortDue_ = 0;                 // when it fires, in game time
    // Sold tiles waiting for their removal; finished at once if the board is hidden first.
    std::vector<engine::Ref<engine::GameObject>> pendingSales_;
    // Where each hero lay when the held one was picked up.
    std::vector<std::pair<engine::Ref<engine::GameObject>, glm::vec2>> pressPlaces_;
    long long releaseFrame_ = -1;  // the drop is resolved in a later frame than its release
};
