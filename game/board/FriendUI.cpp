// The partner screen: tiles, detail area, paying level steps and the partner tutorial.
#include "game/board/FriendUI.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/board/AllModelRenderControl.h"
#include "game/board/TarnisSmoothUi3DCamera.h"
#include "game/core/AudioManager.h"
#include "game/core/MessageNames.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Net_http.h"

namespace {

// Runs the partner screen from levels kept in the settings store, where the table row of a
// partner's current level gives the price, currency and looks of its next step. A press reaches
// FriendUpRequest, which notes the partner in buyRequstId and either calls UpLvSuccess at once or
// plays a video whose reward message leads there. UpLvSuccess pays, stores the level and repaints
// the tile and detail area. A partner's id doubles as its tile index, and a negative buyRequstId
// means no step is open. The tutorial waits by polling the cover of partner 0.
enum Currency { kGold = 1, kVideo = 2, kDiamond = 3 };

// Tolerates an empty reference, as SetText does, so a widget the layout lacks is simply skipped.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void Report(const std::string& propId, const std::string& propType, const std::string& propNum,
            const std::string& propSource) {
    // Without a Net_http instance the report is dropped.
    if (Net_http* net = Net_http::instance())
        Net_http::Report(Http_OP::PROP, net->SetProp(propId, propType, propNum, propSource));
}

// "Level: 12" with the label in the detail area's light blue and the value in white.
std::string DetailLine(const std::string& label, int value) {
    return "<color=#8BE9F5>" + StrUtil::GetText(label) + "</color> <color=#FFFFFF>" + std::to_string(value) +
           "</color>";
}

// The price button's bounce that goes with its "move" state.
void Punch(engine::Transform* target) {
    if (!target) return;
    // A quick second press would otherwise leave two tweens working on one scale, and the bounce
    // would start from a half-grown button.
    engine::Tweens::Kill(target);
    target->SetLocalScale(glm::vec3(1.0f));
    engine::Ref<engine::Transform> ref(target);
    // Grows to 1.12 and then shrinks back. The callback holds a handle instead of the raw pointer,
    // because the button may be gone by the time the first tween ends.
    engine::Tweens::Scale(target, 1.12f, 0.07f, engine::Ease::OutQuad).OnComplete([ref] {
        if (ref) engine::Tweens::Scale(ref.get(), 1.0f, 0.12f, engine::Ease::OutQuad);
    });
}

std::string ModelPath(const std::string& modelNum) {
    return "friendModel/" + modelNum;
}

// Whether an object of the screen shows once the screen does. While the screen's own OnEnable
// runs, its children are not yet marked active in the hierarchy, so their own flags decide.
bool ShownWithScreen(const engine::GameObject& object, const engine::GameObject& screen) {
    if (object.activeInHierarchy()) return true;
    // Walks up from the object: an inactive flag on the way hides it, and reaching the screen
    // hands the answer to the screen's own state. An object outside the screen counts as hidden.
    for (const engine::Transform* t = object.transform; t; t = t->parent()) {
        if (!t->gameObject->activeSelf()) return false;
        if (t->gameObject == &screen) return screen.activeInHierarchy();
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Table and store

const Partner& FriendUI::PartnerReturn(int id, int lv) {
    return GameDate::Instance().partners.PartnerReturn(id, lv);
}

int FriendUI::PartnerCount() {
    return GameDate::Instance().partners.PartnerCount();
}

// The English name in the level 0 row is the storage key, so renaming a partner in the table cuts
// it off from its stored level.
std::string FriendUI::LevelKey(int id) {
    return PartnerReturn(id, 0).partnerNameEng;
}

// Each level step counts its own videos: a partner named "Cat" at level 3 uses "Cat3".
std::string FriendUI::VideoKey(int id, int level) {
    return LevelKey(id) + std::to_string(level);
}

// A level of 0 means locked. The optional flag tells a stored 0 from a missing key; with no store
// the result is 0 and the flag false.
int FriendUI::StoredLevel(int id, bool* stored) {
    engine::SettingsStore* store = GameDate::Store();
    const std::string key = LevelKey(id);
    const bool has = store && store->HasKey(key);
    if (stored) *stored = has;
    return has ? static_cast<int>(store->GetInt(key)) : 0;
}

// Bounded by the tiles found, not by the partner table, so a partner without a tile gives null and
// callers must check.
FriendGridInfor* FriendUI::Tile(int id) {
    if (id < 0 || id >= static_cast<int>(friendGridList.size())) return nullptr;
    return &friendGridList[static_cast<size_t>(id)];
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void FriendUI::OnEnable() {
    ShowFriendInfor(chooseShowFriendId);
    if (Net_http* net = Net_http::instance()) Net_http::Report(Http_OP::UIINTERFACE, net->SetUI("FriendUI"));
    // A tutorial left waiting when the panel was hidden picks up where it was.
    if (waitingForUnlock_) StartRoutine(WaitForFirstUnlock());
}

void FriendUI::Start() {
    // Has to come first: until the list is filled, Tile gives null and the calls below would paint
    // nothing.
    LoadGridInfor();
    GridInforGive();
    TeacherSevenTest();
    if (friendGridGroups) Sys::Instance().GridGroupChange(friendGridGroups.get());
    // Have the advertising components up (and listening) before the first video is asked for.
    AdVideoPlay::Instance();
    // Connected last, so the tiles are already loaded when messages arrive over this connection.
    bus_ = FrameWork::BusConnection(this);
}

void FriendUI::OnDisable() {
    // A hidden screen's model is not drawn every frame; showing the screen asks for it again.
    if (friendModelImage)
        if (AllModelRenderControl* renderer = AllModelRenderControl::Existing())
            renderer->RemoveRener(friendModelImage.get());
}

void FriendUI::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName type = message.m_type;
    if (type == FrameWork::msg::friendPanelOpen) {
        GridInforGive();
    } else if (type == FrameWork::msg::FriendUIAD) {
        // The video reward ends in the same place as a direct purchase. It does nothing if no
        // request is open.
        UpLvSuccess();
    }
}

// ---------------------------------------------------------------------------------------------
// Tiles

void FriendUI::LoadGridInfor() {
    friendGridList.clear();
    // One entry per grid, in order, because the position in the list is the partner's id.
    for (const auto& grid : friendGrids) friendGridList.push_back(FriendGridInfor::FromTile(grid.get()));
}

void FriendUI::GridInforGive() {
    const int count = PartnerCount();
    for (int id = 0; id < count; ++id) GridInforGiveById(id);
}

// The three numbers index buyIcons, so nothing is set until the list holds the full kBuyIconCount
// entries.
void FriendUI::SetButtonIcons(FriendGridInfor& tile, int icon, int iconBg, int button) {
    if (buyIcons.size() < kBuyIconCount) return;
    if (tile.goldImage) tile.goldImage->sprite = buyIcons[static_cast<size_t>(icon)];
    if (tile.goldImageBg) tile.goldImageBg->sprite = buyIcons[static_cast<size_t>(iconBg)];
    if (engine::Image* image = tile.upLvButtonImage()) image->sprite = buyIcons[static_cast<size_t>(button)];
}

// Repaints one tile from the store and the table, so it can be called again at any time. With
// starNum 2, stars 3 and 4 of 0 to 4 light up.
void FriendUI::GridInforGiveById(int id) {
    FriendGridInfor* tile = Tile(id);
    if (!tile) return;
    SetActive(tile->upLvButton, true);
    SetActive(tile->maskText, false);
    bool stored = false;
    const int lv = StoredLevel(id, &stored);
    if (stored && lv != 0) SetActive(tile->mask, false);  // never covered again
    // The row of the current level, whose upgradeCost is the price of going one level up.
    const Partner& p = PartnerReturn(id, lv);

    // The last starNum of the five stars stay lit. A partner whose star count grew since the
    // tile was last shown gets its new stars back.
    for (int i = 0; i < FriendGridInfor::kStarCount; ++i)
        if (engine::GameObject* star = tile->Star(i))
            star->SetActive(i >= FriendGridInfor::kStarCount - p.starNum);

    SetText(tile->friendLvText, std::to_string(lv));
    if (tile->friendImage) tile->friendImage->sprite = "friends/" + p.avatar;

    engine::Button* button = tile->upLvButtonComponent();
    // There is no further step to price, so this branch returns before the currency is looked at
    // and has to clear the diamond mark itself.
    if (lv >= kMaxLevel) {
        SetButtonIcons(*tile, kIconPlain, kIconBgPlain, kButtonPlain);
        SetText(tile->upLvNumText, "MAX");
        SetActive(tile->diamondMark, false);
        if (button) button->interactable = false;
        return;
    }
    if (button) button->interactable = true;
    SetActive(tile->diamondMark, p.currencyType == kDiamond);
    if (p.currencyType == kVideo) {
        engine::SettingsStore* store = GameDate::Store();
        // Shown against the number needed, such as "2/5". Without a store the count reads 0.
        const int64_t watched = store ? store->GetInt(VideoKey(id, lv), 0) : 0;
        SetText(tile->upLvNumText, fmt::format("{}/{}", watched, p.upgradeCost));
        SetButtonIcons(*tile, kIconVideo, kIconBgVideo, kButtonVideo);
        return;
    }
    SetText(tile->upLvNumText, Sys::Instance().NumToString(std::to_string(p.upgradeCost)));
    // Gold decides the look for diamond-priced steps too.
    if (GameDate::Instance().date.goldNum >= p.upgradeCost)
        SetButtonIcons(*tile, kIconAffordable, kIconBgAffordable, kButtonAffordable);
    else
        SetButtonIcons(*tile, kIconPlain, kIconBgPlain, kButtonPlain);
}

// ---------------------------------------------------------------------------------------------
// Detail area

void FriendUI::ShowFriendInfor(int friendId) {
    // The detail area always reads the stored level afresh, so it must be called again after a
    // level changes.
    const int lv = StoredLevel(friendId);
    const Partner& p = PartnerReturn(friendId, lv);
    const bool chinese = GameDate::Instance().date.language == 1;
    if (friendShowImage) friendShowImage->sprite = "friends/" + p.avatar;
    auto text = [this](size_t i) {
        // A layout with fewer lines gets an empty reference for the missing ones, which SetText
        // ignores.
        return i < friendShowTexts.size() ? friendShowTexts[i] : engine::Ref<engine::Text>();
    };
    SetText(text(0), chinese ? p.partnerName : p.partnerNameEng);
    SetText(text(1), DetailLine("等级:", lv));
    SetText(text(2), DetailLine("攻击力:", p.attack));
    SetText(text(3), DetailLine("攻击间隔:", p.coolDown));
    if (lv != 0) {
        SetText(text(4), "<color=#47FF00>" + StrUtil::GetText("已解锁") + "</color>");
    } else {
        // For a locked partner the currency of the first step names the way to unlock it. An
        // unknown currency gives null and leaves the line as it was.
        const char* how = p.currencyType == kGold      ? "金币解锁"
                          : p.currencyType == kVideo   ? "广告解锁"
                          : p.currencyType == kDiamond ? "钻石解锁"
                                                       : nullptr;
        if (how) SetText(text(4), "<color=#FF4800>" + StrUtil::GetText(how) + "</color>");
    }
    SetText(text(5), chinese ? p.dec : p.decEng);
    // Here the first starNum stars light up, while on the tiles it is the last ones.
    for (size_t i = 0; i < friendStars.size(); ++i)
        SetActive(friendStars[i], static_cast<int>(i) < p.starNum);
    ShowModel(p.modelNum);
}

void FriendUI::ShowModel(const std::string& modelNum) {
    // Set before the message goes out, so a listener that reads the name gets the new one. Both
    // happen even when no preview is drawn below.
    Sys::Instance().friendModelName = modelNum;
    FrameWork::cmessage_center::Post(FrameWork::msg::modelFriendChange);
    // Keeps a hidden screen from registering the widget that OnDisable has taken out of the
    // renderer.
    if (modelNum.empty() || !friendModelImage || !ShownWithScreen(*friendModelImage->gameObject, *gameObject))
        return;
    AllModelRenderControl& renderer = AllModelRenderControl::Instance();
    renderer.RequestRender(friendModelImage.get(), ModelPath(modelNum));
    // Models are shared per path, so another partner means another instance and the turner has to
    // be pointed at it after the request.
    if (modelTurner)
        if (engine::GameObject* model = renderer.ModelFor(ModelPath(modelNum)))
            modelTurner->player = model->transform;
}

void FriendUI::MoveRing(int friendId) {
    // The old ring goes off before the new one comes on, so choosing the same tile again still
    // ends with its ring lit.
    if (FriendGridInfor* old = Tile(rounBgNum)) SetActive(old->roundBg, false);
    if (FriendGridInfor* chosen = Tile(friendId)) SetActive(chosen->roundBg, true);
    rounBgNum = friendId;
}

// Selects a partner only if its tile exists and its price button is active; otherwise the ring and
// detail area stay as they are.
void FriendUI::ClickShowFriendInfor(int friendId) {
    FriendGridInfor* tile = Tile(friendId);
    if (!tile || !tile->upLvButton || !tile->upLvButton->activeSelf()) return;
    AudioManager::ClickSound();
    MoveRing(friendId);
    chooseShowFriendId = friendId;
    ShowFriendInfor(friendId);
}

void FriendUI::LastFriendShow() {
    AudioManager::ClickSound();
    const int count = PartnerCount();
    // Wraps around: with 6 partners, going back from 0 leads to 5.
    if (--chooseShowFriendId < 0) chooseShowFriendId = count - 1;
    ClickShowFriendInfor(chooseShowFriendId);
}

void FriendUI::NextFriendShow() {
    AudioManager::ClickSound();
    const int count = PartnerCount();
    if (++chooseShowFriendId >= count) chooseShowFriendId = 0;
    ClickShowFriendInfor(chooseShowFriendId);
}

void FriendUI::BeginShowModel() {
    FrameWork::cmessage_center::Post(FrameWork::msg::BeginShowFriendModel);
}

void FriendUI::EndShowModel() {
    FrameWork::cmessage_center::Post(FrameWork::msg::EndShowFriendModel);
}

// ---------------------------------------------------------------------------------------------
// Level steps

void FriendUI::FriendUpRequest(int id) {
    if (FriendGridInfor* tile = Tile(id)) {
        if (tile->buttonAnim) tile->buttonAnim->Play("move");
        if (tile->upLvButton) Punch(tile->upLvButton->transform);
    }
    // A step also selects its partner, so the detail area shows the one being paid for.
    ClickShowFriendInfor(id);
    // The calls above cope with a bad id because Tile gives null, but from here on the id picks a
    // table row and a store key.
    if (id < 0 || id >= PartnerCount()) return;
    bool stored = false;
    const int lv = StoredLevel(id, &stored);
    if (stored && lv != 0)
        if (FriendGridInfor* tile = Tile(id)) SetActive(tile->mask, false);
    if (lv >= kMaxLevel) return;  // its button no longer reacts; nothing is sold past MAX
    const Partner& p = PartnerReturn(id, lv);
    const Date& date = GameDate::Instance().date;
    switch (p.currencyType) {
        case kDiamond:
        case kGold: {
            // The balance must be greater than the price; an equal balance opens the offer.
            const double balance = p.currencyType == kDiamond ? date.diamondNum : date.goldNum;
            if (balance > p.upgradeCost) {
                // UpLvSuccess takes no argument and finds the partner only through this field, so
                // it must be set first.
                buyRequstId = id;
                UpLvSuccess();
            } else {
                Sys::Instance().NeedMoreGoldOrHandBoom(transform->parent(), 1);
            }
            break;
        }
        case kVideo:
            // Stays set while the video plays, so that the reward message can be matched to the
            // partner.
            buyRequstId = id;
            if (AdVideoPlay* ads = AdVideoPlay::Instance()) {
                ads->adNum = AdPlacement::Friend;
                ads->PlayAdVideo();  // the reward comes back as "FriendUIAD"
            }
            break;
        default:
            break;
    }
}

void FriendUI::SelectUnlocked(int id) {
    chooseShowFriendId = id;
    MoveRing(id);  // the ring follows the partner shown in the detail area
}

// The item number is the id plus 3, so partner 0 is reported as "Item_3".
void FriendUI::ReportLevelGained(int id) {
    Report("Item_" + std::to_string(id + 3), "1", "1", "System");
}

// The effect is placed at the tile's price button; without a tile or its animator m_pos keeps its
// default.
void FriendUI::PostFightEffect(int id) {
    FrameWork::s_message effect(FrameWork::msg::FightEffect);
    if (FriendGridInfor* tile = Tile(id))
        if (tile->buttonAnim) effect.m_pos = tile->buttonAnim->transform->position();
    if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(effect));
}

// The new level must be in the store before this call, since both repaints read it from there. The
// request is cleared last because the lines above still need the id.
void FriendUI::FinishStep() {
    GridInforGiveById(buyRequstId);
    if (chooseShowFriendId == buyRequstId) ShowFriendInfor(buyRequstId);
    buyRequstId = -1;
}

// Carries out the step noted in buyRequstId, whether it was bought or earned by a video. The
// balance is not checked here; FriendUpRequest does that before calling.
void FriendUI::UpLvSuccess() {
    if (buyRequstId < 0) return;
    if (upLvAnim) upLvAnim->SetTrigger("move");
    const int id = buyRequstId;
    const int lv = StoredLevel(id);
    if (lv >= kMaxLevel) {
        // A late reward for a partner that reached MAX meanwhile pays nothing.
        buyRequstId = -1;
        GridInforGive();
        return;
    }
    const Partner& p = PartnerReturn(id, lv);
    // At level 3 the price comes from row 3 and the level stored is 4.
    const int next = lv + 1;
    // Worked out before anything is stored, because StoredLevel would no longer give 0 once the
    // step is saved.
    const bool unlock = lv == 0;
    const std::string key = LevelKey(id);
    engine::SettingsStore* store = GameDate::Store();
    GameDate& data = GameDate::Instance();
    // The price, the level and the video count of a step are one save.
    auto batch = GameDate::BeginBatch();

    if (!unlock) {
        if (FriendGridInfor* tile = Tile(id)) SetActive(tile->mask, false);
    } else if (p.currencyType != kVideo) {
        NewHeroShow(id);  // gold and diamond unlocks are announced at once
        // Makes this partner the selected one before FinishStep compares the two ids, so the
        // detail area is redrawn with the new level.
        SelectUnlocked(id);
    }
    switch (p.currencyType) {
        case kDiamond:
            // The first argument picks the balance: 2 here for diamonds, 0 in the gold branch.
            data.DateNumChange(2, 0, -p.upgradeCost);
            if (store) store->SetInt(key, next);
            ReportLevelGained(id);
            FinishStep();
            break;
        case kGold:
            data.DateNumChange(0, 0, -p.upgradeCost);
            Report("Item_0", "0", std::to_string(p.upgradeCost), "Consume");
            if (store) store->SetInt(key, next);
            ReportLevelGained(id);
            // The first step has its own announcement panel, so the effect is kept for steps from
            // level 1 upwards.
            if (next > 1) PostFightEffect(id);
            FinishStep();
            break;
        case kVideo: {
            const std::string videoKey = VideoKey(id, lv);
            const int64_t watched = (store ? store->GetInt(videoKey, 0) : 0) + 1;
            if (store) store->SetInt(videoKey, watched);
            // With a cost of 3, the first two videos only raise the count and the third stores the
            // level. The count needs no reset, because the next level uses another key.
            if (watched >= p.upgradeCost) {
                if (store) store->SetInt(key, next);
                ReportLevelGained(id);
                if (unlock) {
                    NewHeroShow(id);  // a video unlock is announced by the video that completes it
                    SelectUnlocked(id);
                }
                if (next > 1) PostFightEffect(id);
            }
            // Runs after each video, even an unfinished step's, so every further video needs a
            // request of its own.
            FinishStep();
            break;
        }
        default:
            break;  // an unknown currency pays nothing and keeps the request
    }
    FrameWork::cmessage_center::Post(FrameWork::msg::headInforRead);
    // Paying changes the gold balance, which decides the icons of the other tiles as well, so all
    // of them are repainted.
    GridInforGive();
}

// ---------------------------------------------------------------------------------------------
// Unlock announcement

void FriendUI::NewHeroShow(int id) {
    if (newHeroImage) newHeroImage->sprite = "friends/" + std::to_string(id);
    const Partner& first = PartnerReturn(id, 0);
    const std::string texts[3] = {StrUtil::GetText("等级:") + " 1",
                                  StrUtil::GetText("攻击力:") + " " + std::to_string(first.attack),
                                  StrUtil::GetText("攻击间隔:") + " " + std::to_string(first.coolDown)};
    // Stops at the shorter of the layout's list and the three texts.
    for (size_t i = 0; i < newHeroTexts.size() && i < 3; ++i) SetText(newHeroTexts[i], texts[i]);
    SetActive(newHeroPanel, true);
    if (newPanelAnim) newPanelAnim->Play("move");
}

void FriendUI::NewHeroPaneClose() {
    AudioManager::ClickSound();
    SetActive(newHeroPanel, false);
}

// ---------------------------------------------------------------------------------------------
// Partner tutorial (step 7)

bool FriendUI::PartnerZeroUnlocked() {
    // The cover on the tile decides when there is one, and the stored level only when there is
    // not. The cover goes down when the tile is repainted with a stored level above 0.
    if (FriendGridInfor* tile = Tile(0))
        if (tile->mask) return !tile->mask->activeSelf();
    return StoredLevel(0) != 0;
}

// Depends on the tiles having been painted first, as Start does, because the check reads partner
// 0's cover. It does nothing on another tutorial step or below the minimum stage.
void FriendUI::TeacherSevenTest() {
    const Date& date = GameDate::Instance().date;
    if (date.newHandTeacherNum != kTutorialStep || date.maxLv < kTutorialMinStage) return;
    if (PartnerZeroUnlocked()) {
        TeacherSevenButtonClick();
        return;
    }
    if (!teacherSevenPanel.empty()) SetActive(teacherSevenPanel[0], true);
    // Lets OnEnable start the routine again if the screen is hidden before the unlock.
    waitingForUnlock_ = true;
    StartRoutine(WaitForFirstUnlock());
}

// Lays the tutorial's button over its target, then looks every 0.1 seconds whether partner 0 is
// unlocked. Once it is, the second panel replaces the first and the tutorial step is cleared and
// saved.
engine::Routine FriendUI::WaitForFirstUnlock() {
    co_await engine::Wait(0.1);
    if (newTeacherButton && targetButton) {
        newTeacherButton->SetPosition(targetButton->position());
        if (targetSize) newTeacherButton->SetLocalScale(targetSize->localScale());
    }
    while (!PartnerZeroUnlocked()) co_await engine::Wait(0.1);
    // Cleared as soon as the wait ends, so showing the screen later does not run the routine
    // again.
    waitingForUnlock_ = false;
    if (teacherSevenPanel.size() > 1) SetActive(teacherSevenPanel[1], true);
    if (!teacherSevenPanel.empty()) SetActive(teacherSevenPanel[0], false);
    GameDate& data = GameDate::Instance();
    data.date.newHandTeacherNum = 0;
    data.SaveInfor();
}

void FriendUI::TeacherFriendUnlock() {
    auto batch = GameDate::BeginBatch();  // the free step and the gift are one save
    // The same partner that PartnerZeroUnlocked watches: once its level is stored, FinishStep
    // repaints the tile and the waiting routine can go on.
    buyRequstId = 0;
    UpLvSuccess();  // partner 0's first step, paid like a request but without the balance check
    GameDate::Instance().DateNumChange(0, 0, kTutorialGift);
}

// Ends the tutorial: closes the announcement and the second panel, tells listeners through the two
// messages, and saves the cleared step. TeacherSevenTest calls it directly when partner 0 is
// already unlocked, so it must work with neither panel open.
void FriendUI::TeacherSevenButtonClick() {
    NewHeroPaneClose();
    if (teacherSevenPanel.size() > 1) SetActive(teacherSevenPanel[1], false);
    FrameWork::cmessage_center::Post(FrameWork::msg::teacherSixOver);
    FrameWork::cmessage_center::Post(FrameWork::msg::shopCanOpen);
    GameDate& data = GameDate::Instance();
    data.date.newHandTeacherNum = 0;
    data.SaveInfor();
}
