// The merge board: its records, purchases, sorting, drag and merge, selling and the new-hero
// announcement. The bonuses are in UpLvPanelBonus.cpp.
#include "game/board/UpLvPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/BoardRules.h"
#include "game/board/HeroGrid.h"
#include "game/core/AudioManager.h"
#include "game/core/MessageNames.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/TagNames.h"
#include "game/core/TemplatePaths.h"
#include "game/core/TestFaults.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/services/Net_http.h"

namespace {

// Runs the board from two parallel lists, stored records and shown tile objects, where a tile's
// list position also decides its slot. Start loads and repairs what was stored; buying, merging
// and selling then change both lists and sort the tiles into slots again. A drag spans several
// frames: the down message picks the held tile, Update moves it, and an Update in a later frame
// than the up message resolves the drop. Changes that belong together are made inside one GameDate
// batch.
constexpr float kBoardFrameBorder = 20;  // the frame's rim around the slots
constexpr float kNineBySixteenHeight = 1920;

// A number the way the board writes it: whole amounts without a fraction.
std::string NumberText(double value) {
    // Below 1e15 a double holds whole numbers exactly, so 1500.0 prints as "1500". Fractions,
    // infinities and larger amounts take the general format, which may use an exponent.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return fmt::format("{:.0f}", value);
    return fmt::format("{}", value);
}

// Heroes of this level bought so far; each one raises the next one's price.
int BoughtCount(int level) {
    // The count is kept under one key per level. Without a store it reads as 0, which gives the
    // price before any purchase.
    engine::SettingsStore* store = GameDate::Store();
    return store ? static_cast<int>(store->GetInt(KeepString::heroUpStr + std::to_string(level), 0)) : 0;
}

// Callers pass "1" for gold gained and "0" for gold spent; the amount is positive in both cases.
void ReportGold(const char* propType, double amount, const char* source) {
    if (Net_http* net = Net_http::instance())
        Net_http::Report(Http_OP::PROP, net->SetProp("Item_0", propType, NumberText(amount), source));
}

std::string InforLine(const std::string& label, int value) {
    return "<color=#8BE9F5>" + StrUtil::GetText(label) + "</color> <color=#FFFFFF>" + std::to_string(value) +
           "</color>";
}

// Null is accepted so that callers can hand over HeroAt's result unchecked; the sprite name is
// then empty.
std::string HeroSprite(const char* folder, const Hero* hero) {
    return hero ? std::string(folder) + hero->avatar : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void UpLvPanel::Awake() {
    heros = &GameDate::Instance().heroManager;
    if (GridGroups) {
        // Runs before cellSize is read, so the tile parent and the board frame are both sized from
        // whatever cell size it leaves.
        Sys::Instance().GridGroupChange(GridGroups.get());
        if (gridFather) gridFather->SetSizeDelta(GridGroups->cellSize);
        FitBoardToGrid();
    }
}

void UpLvPanel::FitBoardToGrid() {
    auto* area = dynamic_cast<engine::RectTransform*>(GridGroups->transform);
    if (!area) return;
    const glm::vec2 cell = GridGroups->cellSize, gap = GridGroups->spacing;
    // At least one column, because the count is a divisor below. Rows are rounded up: twelve slots
    // in five columns give (12 + 4) / 5 = 3 rows. Each direction has one gap fewer than it has
    // cells.
    const int columns = std::max(1, GridGroups->constraintCount);
    const int rows = (BoardRules::kSlotCount + columns - 1) / columns;
    const glm::vec2 grid{static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * gap.x,
                         static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y};
    area->SetSizeDelta(grid);
    if (engine::RectTransform* frame = boardFrame.get())
        frame->SetSizeDelta(grid + glm::vec2(kBoardFrameBorder * 2));
}

glm::vec2 UpLvPanel::HandHeightRange() const {
    // The heights hold on a 9:16 screen; a taller one gives its extra height to the board,
    // and the held tile may follow it up there.
    const float extra = std::max(0.0f, engine::Canvas::referenceSize().y - kNineBySixteenHeight);
    // A canvas 2340 high adds 2340 - 1920 = 420 to the upper limit; one lower than 1920 adds
    // nothing, so the limit does not fall below kHandMaxY.
    return {BoardRules::kHandMinY, BoardRules::kHandMaxY + extra};
}

void UpLvPanel::OnEnable() {
    // Needs heros, which Awake has set, but not a loaded board: with empty lists the sort below
    // simply hides the slots.
    ChooseHeroInforShow();
    if (Net_http* net = Net_http::instance())
        Net_http::Report(Http_OP::UIINTERFACE, net->SetUI("StrengthUI"));
    FlyButtonNew();
    GridSort(0.5f);
}

void UpLvPanel::Start() {
    ComposeInforRead();
    TeacherSixTest();
    AdThreeCanShowTest();
    bus_ = FrameWork::BusConnection(this);
}

void UpLvPanel::Update() {
    GridFollowHand();
    ButtonFly();
    if (roundBg) roundBg->Rotate({0, 0, 20.0f * static_cast<float>(engine::Time::deltaTime())});
    UpdateAdThreeCooldown(static_cast<float>(engine::Time::deltaTime()));
}

void UpLvPanel::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName type = message.m_type;
    if (type == FrameWork::msg::gridButtonDown) {
        // The handler takes no tile from the message. GridsChoose searches for the held tag
        // instead, so the tag must already be on the tile when this message is handled.
        GridDown();
        GridsChoose();
    } else if (type == FrameWork::msg::gridButtonUp) {
        GirdEndDrag();
    } else if (type == FrameWork::msg::UpThreeLvAD) {
        AdThreeUpLvSuccess();
    } else if (type == FrameWork::msg::FlyGiftGive) {
        FlyGiftGet();
    }
}

// ---------------------------------------------------------------------------------------------
// Loading, storing and the price

void UpLvPanel::ComposeInforRead() {
    GameDate& data = GameDate::Instance();
    heros = &data.heroManager;
    // Repairs made while loading (prices, tiles sold back) are saved together with their gold.
    auto batch = GameDate::BeginBatch();
    engine::SettingsStore* store = GameDate::Store();
    bool priceListReady = false;
    if (store && store->HasKey(KeepString::heroInforStr)) {
        auto stored = MyHeros::FromJson(store->GetString(KeepString::heroInforStr));
        if (stored.Ok()) {
            myHeros = std::move(*stored.value);
            priceListReady = true;
            // A hero table that grew since the list was stored gets the new levels' prices.
            const bool extended = BoardRules::ExtendPriceList(myHeros, *heros);
            const bool mended = BoardRules::MendPriceList(myHeros, *heros);
            if (mended) engine::Log::Error("stored board prices out of range were taken from the hero table");
            if (extended || mended) StorePriceList();
        } else {
            engine::Log::Warn("stored board prices unreadable ({}); built again from the hero table",
                              stored.error);
        }
    }
    if (!priceListReady) {
        myHeros = MyHeros::FromHeroTable(*heros);
        StorePriceList();
    }

    if (store && store->HasKey(KeepString::gridInforStr)) {
        std::vector<std::string> reset;
        auto stored = GridInfors::FromStoredJson(store->GetString(KeepString::gridInforStr), &reset);
        if (stored.Ok()) {
            gridInfors = std::move(*stored.value);
            gridInfors.ClampLevels(heros->MaxLevel());
            if (!reset.empty())
                engine::Log::Error(
                    "stored board: {} values could not be read and took their defaults, first {}",
                    reset.size(), reset.front());
        } else
            engine::Log::Warn("stored board unreadable ({}); the board starts empty", stored.error);
        // Tiles beyond the twelve slots are sold back at their table price, all in one change
        // and one report however many an edited record holds.
        double refund = 0;
        for (size_t j = GridInfors::maxTiles; j < gridInfors.gridList.size(); ++j)
            if (const Hero* hero = heros->HeroAt(gridInfors.gridList[j].heroLv)) refund += hero->price;
        if (gridInfors.gridList.size() > GridInfors::maxTiles) {
            gridInfors.gridList.resize(GridInfors::maxTiles);
            data.DateNumChange(0, 0, refund);
            ReportGold("1", refund, "System");
        }
        if (!gridInfors.gridList.empty()) {
            for (size_t j = 0; j < gridInfors.gridList.size(); ++j) {
                GridInfor& record = gridInfors.gridList[j];
                record.gridNum = static_cast<int>(j);
                engine::GameObject* tile =
                    Sys::Instance().Get(FrameWork::tpl::heroGrid, gridFather ? gridFather.get() : transform);
                insGridList.emplace_back(tile);
                PlaceTile(static_cast<int>(j), tile, record, false);
            }
            GridSort(0.2f);
            StoreBoard();
        }
    }
    RefreshOffer();
}

void UpLvPanel::PlaceTile(int index, engine::GameObject* tile, const GridInfor& record, bool boxShow) {
    if (!tile) return;
    tile->SetActive(true);
    auto* grid = tile->GetComponent<HeroGrid>();
    // This slot is provisional: tile 0 is born at slot 0, and the GridSort after loading hands it
    // the last slot. An index outside the slots passes null.
    engine::Toggle* slot = index >= 0 && index < static_cast<int>(grids.size())
                               ? grids[static_cast<size_t>(index)].get()
                               : nullptr;
    if (grid) grid->GridBorn(record.heroImage, record.heroLv, slot, boxShow);
}

void UpLvPanel::StoreBoard() {
    if (engine::SettingsStore* store = GameDate::Store())
        store->SetString(KeepString::gridInforStr, gridInfors.ToJson());
}

void UpLvPanel::StorePriceList() {
    if (engine::SettingsStore* store = GameDate::Store())
        store->SetString(KeepString::heroInforStr, myHeros.ToJson());
}

const MyHero* UpLvPanel::PriceEntry(int level) const {
    if (level < 0 || level >= static_cast<int>(myHeros.myHeroList.size())) return nullptr;
    return &myHeros.myHeroList[static_cast<size_t>(level)];
}

void UpLvPanel::RefreshOffer() {
    const int rows = heros ? static_cast<int>(heros->heroArray.size()) : 0;
    // The level has to be settled first, since both the purchase count and the price entry are
    // looked up by it.
    heroBornLvNum = BoardRules::OfferedLevel(GameDate::Instance().date.maxHeroLv, rows);
    const int bought = BoughtCount(heroBornLvNum);
    const MyHero* entry = PriceEntry(heroBornLvNum);
    heroNeedGold = entry ? BoardRules::HeroPrice(entry->heroPrice, entry->id, bought) : 0.0;
    UpdateBornButton();
}

void UpLvPanel::UpdateBornButton() {
    const MyHero* entry = PriceEntry(heroBornLvNum);
    // The label shows the entry's id, while the sprite below is looked up by the list position
    // heroBornLvNum.
    if (bornHeroText.size() > 0 && bornHeroText[0] && entry)
        bornHeroText[0]->text = "LV." + std::to_string(entry->id);
    if (bornHeroText.size() > 1 && bornHeroText[1])
        bornHeroText[1]->text = Sys::Instance().NumToString(NumberText(heroNeedGold));
    if (bornButtonImage && heros)
        bornButtonImage->sprite = HeroSprite("Heros/", heros->HeroAt(heroBornLvNum));
}

// ---------------------------------------------------------------------------------------------
// Buying

void UpLvPanel::HeroBorn() {
    AudioManager::ClickSound();
    if (bornAnim) bornAnim->Play("move");
    // The offer is worked out again on each press, so the gold check and the charge use the
    // current level, purchase count and price rather than what the button last showed.
    RefreshOffer();
    const int bought = BoughtCount(heroBornLvNum);
    FindEmptyGrid();
    GameDate& data = GameDate::Instance();
    if (findEmptyGridNum < 0) {
        // A full board is what the player hears about, even when gold is short too.
        ShowTip("空间不足!");
        return;
    }
    // Exactly enough gold is accepted: at a price of 100, 100 gold buys and 99 does not.
    if (data.date.goldNum < heroNeedGold) {
        Sys::Instance().NeedMoreGoldOrHandBoom(transform->parent(), 1);
        return;
    }
    const double paid = heroNeedGold;
    // The gold, the tile, the purchase count and the price list are one save.
    auto batch = GameDate::BeginBatch();
    data.DateNumChange(0, 0, -paid);
    ReportGold("0", paid, "Consume");
    HeroIns(heroBornLvNum);
    // bought was read before the purchase, so bought + 1 is both the count to store and the input
    // for the next price. The button therefore shows the raised price at once.
    if (engine::SettingsStore* store = GameDate::Store())
        store->SetInt(KeepString::heroUpStr + std::to_string(heroBornLvNum), bought + 1);
    if (const MyHero* entry = PriceEntry(heroBornLvNum))
        heroNeedGold = BoardRules::HeroPrice(entry->heroPrice, entry->id, bought + 1);
    UpdateBornButton();
    StorePriceList();
    MoneyFlashText();
}

int UpLvPanel::FindEmptyGrid() {
    // An inactive slot is a free one. GridSort fills from the end, so with three tiles slots 11,
    // 10 and 9 are active and the search returns 0. The old result is cleared first because
    // callers read -1 as a full board.
    bornGrid = nullptr;
    findEmptyGridNum = -1;
    for (size_t i = 0; i < grids.size(); ++i) {
        engine::Toggle* slot = grids[i].get();
        if (slot && !slot->gameObject->activeSelf()) {
            bornGrid = slot;
            findEmptyGridNum = static_cast<int>(i);
            break;
        }
    }
    return findEmptyGridNum;
}

void UpLvPanel::HeroIns(int level) {
    if (FindEmptyGrid() < 0) return;
    engine::GameObject* tile =
        Sys::Instance().Get(FrameWork::tpl::heroGrid, gridFather ? gridFather.get() : transform);
    if (!tile) return;
    tile->SetActive(true);
    bornGrid->gameObject->SetActive(true);
    GridInfor record{findEmptyGridNum, std::to_string(level), level};
    if (auto* grid = tile->GetComponent<HeroGrid>())
        grid->GridBorn(record.heroImage, level, bornGrid.get(), true);
    gridInfors.gridList.push_back(record);
    insGridList.emplace_back(tile);
    StoreBoard();
    GridSort(0.3f);
}

void UpLvPanel::MoneyFlashText() {
    FrameWork::cmessage_center::Post(FrameWork::msg::headInforRead);
}

void UpLvPanel::ShowTip(const std::string& text) {
    Sys::Instance().showInforStr = StrUtil::GetText(text);
    FrameWork::cmessage_center::Post(FrameWork::msg::InforShow);
}

// ---------------------------------------------------------------------------------------------
// Sorting

void UpLvPanel::GridSort(float time) {
    // Tiles fill the slots from the last one: tile 0 in slot 11, tile 1 in slot 10...
    const size_t tiles = insGridList.size();
    size_t j = 0;
    for (size_t s = grids.size(); s-- > 0;) {
        engine::Toggle* slot = grids[s].get();
        if (!slot) continue;
        if (j < tiles) {
            slot->gameObject->SetActive(true);
            if (engine::GameObject* tile = insGridList[j].get()) {
                tile->transform->SetAsFirstSibling();
                if (auto* grid = tile->GetComponent<HeroGrid>()) grid->ChangeTargetFather(slot);
            }
            ++j;
        } else {
            slot->gameObject->SetActive(false);
        }
    }
    // The delay gives the layout time to place its cells. A request never puts off a sort that
    // is already due sooner: at a brisk pace each drop would push the glide back again, and
    // tiles would stay where they were dropped, over slots that are not theirs.
    const double due = engine::Time::time() + time;
    if (sortRoutine_ && due >= sortDue_) return;
    StopRoutine(sortRoutine_);
    sortDue_ = due;
    sortRoutine_ = StartRoutine(DelayedSort(time));
}

engine::Routine UpLvPanel::DelayedSort(float time) {
    co_await engine::Wait(time);
    sortRoutine_ = {};
    FrameWork::cmessage_center::Post(FrameWork::msg::GridBeginSort);
}

void UpLvPanel::ChooseHeroInforShow() {
    if (!heros || heros->heroArray.empty()) return;
    const int rows = static_cast<int>(heros->heroArray.size());
    const int c = std::clamp(GameDate::Instance().date.chooseHeroLvNum, 0, rows - 1);
    const int n = std::clamp(c + 1, 0, rows - 1);
    if (chooseHeroShowImage) chooseHeroShowImage->sprite = HeroSprite("Heros/", heros->HeroAt(c));
    auto fill = [](std::vector<engine::Ref<engine::Text>>& lines, const Hero& hero) {
        // The fifth line sums the other numbers up: a new gun may fire fewer, slower bullets
        // and still deal more.
        const std::string texts[] = {InforLine("等级:", hero.level), InforLine("子弹数:", hero.bulletNum),
                                     InforLine("攻击间隔:", hero.coolDown), InforLine("攻击力:", hero.attack),
                                     InforLine("每秒伤害:", hero.DamagePerSecond())};
        for (size_t i = 0; i < lines.size() && i < std::size(texts); ++i)
            if (lines[i]) lines[i]->text = texts[i];
    };
    fill(nowInforTexts, *heros->HeroAt(c));
    fill(nextInforTexts, *heros->HeroAt(n));
}

// ---------------------------------------------------------------------------------------------
// Drag and merge

int UpLvPanel::IndexOfTile(const engine::GameObject* tile) const {
    // Null is turned away first, since it would otherwise match the first entry whose object is
    // gone.
    if (!tile) return -1;
    for (size_t i = 0; i < insGridList.size(); ++i)
        if (insGridList[i].get() == tile) return static_cast<int>(i);
    return -1;
}

HeroGrid* UpLvPanel::TileAt(int index) const {
    if (index < 0 || index >= static_cast<int>(insGridList.size())) return nullptr;
    engine::GameObject* tile = insGridList[static_cast<size_t>(index)].get();
    return tile ? tile->GetComponent<HeroGrid>() : nullptr;
}

void UpLvPanel::GridDown() {
    isDrag = true;
    AudioManager::ClickSound();
}

void UpLvPanel::GridsChoose() {
    if (chooseHeroGrid) return;
    for (size_t i = 0; i < insGridList.size(); ++i) {
        engine::GameObject* tile = insGridList[i].get();
        if (tile && tile->CompareTag(FrameWork::tag::fishGrid)) {
            chooseGridNum = static_cast<int>(i);
            chooseHeroGrid = tile;
            chooseGridInfor = gridInfors.gridList[i];
            tile->transform->SetAsLastSibling();  // drawn above every other tile
            pressPlaces_.clear();
            for (const auto& other : insGridList)
                if (other) pressPlaces_.emplace_back(other, glm::vec2(other->transform->position()));
            return;
        }
    }
}

void UpLvPanel::GirdEndDrag() {
    isDrag = false;
    // A release in frame 100 is resolved from frame 101 on, so a GirdDeleteUP in the release frame
    // runs before GridHandFire looks at the tile.
    releaseFrame_ = engine::Time::frameCount();
    GridSort(2.0f);
}

void UpLvPanel::GridFollowHand() {
    engine::GameObject* held = chooseHeroGrid.get();
    if (isDrag) {
        if (!held) return;
        glm::vec2 pointer = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                            : glm::vec2(engine::Input::mousePosition());
        // The board lies flat in the canvas, so the held tile keeps depth 0.
        const glm::vec2 heights = HandHeightRange();
        // handPos outlives the drag: a sale starts its flying coins from the last held position.
        handPos = {pointer.x, std::clamp(pointer.y, heights.x, heights.y), 0.0f};
        held->transform->SetPosition(handPos);
        return;
    }
    if (!held) {
        // Drops a reference whose object was destroyed, for example by a finished sale.
        chooseHeroGrid = nullptr;
        return;
    }
    if (engine::Time::frameCount() <= releaseFrame_) return;  // resolved in the frame after the release
    GridHandFire();
    chooseHeroGrid = nullptr;
}

void UpLvPanel::GridHandFire() {
    engine::GameObject* held = chooseHeroGrid.get();
    if (!held) return;
    if (deletButton && BoardRules::PlaneDistance(held->transform->position(), deletButton->position()) <
                           BoardRules::kDropReach) {
        // The sell zone decides drops near it; a hero it keeps goes straight back.
        if (IndexOfTile(held) >= 0) GridSort(0);
        return;
    }
    // The held tile is found again by identity: a sale removed in between may have moved it.
    chooseGridNum = IndexOfTile(held);
    if (chooseGridNum < 0) return;
    chooseGridInfor = gridInfors.gridList[static_cast<size_t>(chooseGridNum)];
    // A hero counts where it is or where the player saw it when the drag began, whichever is
    // nearer the drop: at a brisk pace the sort may glide the aimed-at hero away mid-drag.
    const glm::vec2 drop(held->transform->position());
    std::vector<glm::vec2> places;
    places.reserve(insGridList.size());
    for (const auto& tile : insGridList) {
        if (!tile) {
            places.emplace_back(1e9f);
            continue;
        }
        glm::vec2 place(tile->transform->position());
        for (const auto& [seen, at] : pressPlaces_)
            if (seen == tile && tile.get() != held && glm::distance(at, drop) < glm::distance(place, drop))
                place = at;
        places.push_back(place);
    }
    const glm::vec2 origin = gridFather ? glm::vec2(gridFather->position()) : glm::vec2(0.0f);
    std::vector<int> levels;
    levels.reserve(gridInfors.gridList.size());
    for (const GridInfor& record : gridInfors.gridList) levels.push_back(record.heroLv);
    minDisGridNum = BoardRules::FindDropTarget(places, chooseGridNum, origin, levels);
    if (minDisGridNum < 0) return;

    const int level = chooseGridInfor.heroLv;
    const int top = heros ? heros->MaxLevel() : 0;
    const GridInfor target = gridInfors.gridList[static_cast<size_t>(minDisGridNum)];
    if (target.heroLv != level || level >= top) {
        if (target.heroLv == level) ShowTip("敬请期待!");
        // Left lying on another hero it would hide that one, and catch the next drop meant for
        // it: it goes back at once instead of with the release's sort.
        GridSort(0);
        return;
    }
    engine::Ref<engine::GameObject> targetTile = insGridList[static_cast<size_t>(minDisGridNum)];
    // The merged board and a new highest hero are one save.
    auto batch = GameDate::BeginBatch();
    engine::Destroy(held);
    RemoveTileAt(chooseGridNum);
    AdThreeLevelUp(target.heroLv, IndexOfTile(targetTile.get()));
    GridSort(2.0f);
    const int targetIndex = IndexOfTile(targetTile.get());
    if (targetIndex >= 0) RaiseHighestIfNew(gridInfors.gridList[static_cast<size_t>(targetIndex)].heroLv);
    ChooseHeroInforShow();
    TestFaults::Reached(TestFaults::Site::Merge);
}

void UpLvPanel::RemoveTileAt(int index) {
    if (index < 0 || index >= static_cast<int>(insGridList.size())) return;
    // The last hero takes the freed place, so it alone moves (into the gap); closing the gap by
    // shifting every later hero one slot on would send them all gliding across the board.
    const auto at = static_cast<size_t>(index);
    insGridList[at] = insGridList.back();
    gridInfors.gridList[at] = gridInfors.gridList.back();
    insGridList.pop_back();
    gridInfors.gridList.pop_back();
}

void UpLvPanel::AdThreeLevelUp(int nowLv, int targetIndex) {
    if (targetIndex < 0) return;
    const int maxHeroLv = GameDate::Instance().date.maxHeroLv;
    const bool mayOffer = nowLv <= maxHeroLv - BoardRules::kBelowHighestForOffer;
    // The draw is made only when the level is far enough below the highest; a result under 6 gives
    // the plain one-level merge.
    if (!mayOffer || engine::Random::Range(0, 10) < 6) {
        ApplyLevelRise(targetIndex, 1);
        return;
    }
    // The player chooses: three levels for a video, or one without. Nothing is stored until then.
    adThreeHeroGrid = insGridList[static_cast<size_t>(targetIndex)];
    if (heros) {
        if (adThreeImages.size() > 1) {
            // For nowLv 5 the sprites are those of levels 5 and 8, while the labels below read 6
            // and 9: they run one above the table index.
            if (adThreeImages[0]) adThreeImages[0]->sprite = HeroSprite("Heros/", heros->HeroAt(nowLv));
            if (adThreeImages[1]) adThreeImages[1]->sprite = HeroSprite("Heros/", heros->HeroAt(nowLv + 3));
        }
    }
    if (adThreeTexts.size() > 1) {
        if (adThreeTexts[0]) adThreeTexts[0]->text = std::to_string(nowLv + 1);
        if (adThreeTexts[1]) adThreeTexts[1]->text = std::to_string(nowLv + 4);
    }
    if (adThreePanel) {
        adThreePanel->transform->SetAsLastSibling();  // above the tiles, which join the board later
        adThreePanel->SetActive(true);
    }
}

void UpLvPanel::ApplyLevelRise(int targetIndex, int levels) {
    if (targetIndex < 0 || targetIndex >= static_cast<int>(gridInfors.gridList.size())) return;
    GridInfor& record = gridInfors.gridList[static_cast<size_t>(targetIndex)];
    // The image name is the level number, so both change together before the tile is told. The new
    // level is not checked against the table here; GridHandFire refuses top-level tiles before a
    // one-level rise.
    record.heroLv += levels;
    record.heroImage = std::to_string(record.heroLv);
    if (HeroGrid* grid = TileAt(targetIndex)) grid->Compose(record.heroImage, record.heroLv);
    StoreBoard();
}

void UpLvPanel::RaiseHighestIfNew(int level) {
    GameDate& data = GameDate::Instance();
    if (level <= data.date.maxHeroLv) return;
    // Set before RefreshOffer, which derives the offered level from it. Since equal levels return
    // above, each new highest level is announced once.
    data.date.maxHeroLv = level;
    data.date.chooseHeroLvNum = level;
    data.SaveInfor();
    // The offer is worked out again only when it has fallen too far behind the new highest level;
    // otherwise the button keeps its hero and price.
    if (heroBornLvNum < level - BoardRules::kBelowHighestOffered) RefreshOffer();
    NewHeroShow(level);
    FrameWork::cmessage_center::Post(FrameWork::msg::headInforRead);
}

void UpLvPanel::NewHeroShow(int id) {
    if (Net_http* net = Net_http::instance())
        Net_http::Report(Http_OP::LEVEL, net->SetLevel(id, Sys::Instance().GetHttpData()));
    ShowAnnouncement(id);
    FrameWork::cmessage_center::Post(FrameWork::msg::modelHeroChange);
}

void UpLvPanel::ShowAnnouncement(int id) {
    const Hero* hero = heros ? heros->HeroAt(id) : nullptr;
    if (newHeroImage) newHeroImage->sprite = HeroSprite("Heros/", hero);
    if (hero) {
        const std::string texts[3] = {StrUtil::GetText("等级:") + " " + std::to_string(hero->level),
                                      StrUtil::GetText("子弹数:") + " " + std::to_string(hero->bulletNum),
                                      StrUtil::GetText("攻击间隔:") + " " + std::to_string(hero->coolDown)};
        for (size_t i = 0; i < newHeroTexts.size() && i < 3; ++i)
            if (newHeroTexts[i]) newHeroTexts[i]->text = texts[i];
    }
    if (newHeroPanel) {
        newHeroPanel->transform->SetAsLastSibling();
        newHeroPanel->SetActive(true);
        RaiseTutorial();
    }
    if (newPanelAnim) newPanelAnim->Play("move");
}

void UpLvPanel::NewHeroPaneClose() {
    AudioManager::ClickSound();
    FrameWork::s_message effect(FrameWork::msg::FightEffect);
    // The effect is placed where the panel stands; without a panel the message keeps its default
    // position.
    if (newHeroPanel) effect.m_pos = newHeroPanel->transform->position();
    if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(effect));
    if (newHeroPanel) newHeroPanel->SetActive(false);
}

void UpLvPanel::BeginShowModel() {
    FrameWork::cmessage_center::Post(FrameWork::msg::BeginShowModel);
}

void UpLvPanel::EndShowModel() {
    FrameWork::cmessage_center::Post(FrameWork::msg::EndShowModel);
}

// ---------------------------------------------------------------------------------------------
// Selling

namespace {
int LevelFromName(const engine::GameObject& tile) {
    // Reads the digits at the start of the object's name: "12" and "12 x" both give 12. A name
    // without leading digits, or with a number too large for int, gives 0. Selling therefore
    // depends on tiles being named by their level.
    int level = 0;
    auto [end, ec] = std::from_chars(tile.name.data(), tile.name.data() + tile.name.size(), level);
    (void)end;
    return ec == std::errc{} ? level : 0;
}
}  // namespace

void UpLvPanel::GirdDeleteIn() {
    AudioManager::ClickSound();
    engine::GameObject* held = chooseHeroGrid.get();
    // This step only marks the tile, and GirdDeleteUP sells it. Clearing the mark when nothing is
    // held keeps an old one from being sold by a later release.
    if (!held) {
        deleteGrid = nullptr;
        return;
    }
    // The highest hero reached is never sold; an earlier mark then stays as it was.
    if (LevelFromName(*held) < GameDate::Instance().date.maxHeroLv) deleteGrid = held;
}

void UpLvPanel::GirdDeleteUP() {
    engine::GameObject* sold = deleteGrid.get();
    if (!sold) return;
    const int level = LevelFromName(*sold);
    GameDate& data = GameDate::Instance();
    if (level >= data.date.maxHeroLv) {
        ShowTip("不可删除!");
        return;
    }
    engine::Log::Info("sold a hero of level {}", level);
    const Hero* hero = heros ? heros->HeroAt(level) : nullptr;
    const double price = hero ? hero->price : 0.0;
    {
        // The tile leaves the board in the same save that pays for it, so a sale is never
        // stored half done; only the object lingers for the coins to fly.
        auto batch = GameDate::BeginBatch();
        data.DateNumChange(0, 0, price);
        ReportGold("1", price, "System");
        // A tile that is not in the list gives -1, which RemoveTileAt ignores.
        RemoveTileAt(IndexOfTile(sold));
        StoreBoard();
    }
    sold->SetActive(false);
    // The waiting list lets either the delayed routine or OnDisable finish the sale, whichever
    // comes first.
    pendingSales_.emplace_back(sold);
    StartRoutine(RemoveSoldTile(engine::Ref<engine::GameObject>(sold)));
    deleteGrid = nullptr;
    FrameWork::s_message coins(FrameWork::msg::CoinFlyEffect);
    coins.m_pos = handPos;
    if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(coins));
}

engine::Routine UpLvPanel::RemoveSoldTile(engine::Ref<engine::GameObject> tile) {
    co_await engine::Wait(0.2);
    FinishSale(tile);
}

void UpLvPanel::FinishSale(const engine::Ref<engine::GameObject>& tile) {
    auto pending = std::find(pendingSales_.begin(), pendingSales_.end(), tile);
    // The entry in the waiting list is the permission to finish: the first caller erases it, so a
    // second call for the same tile returns here and cannot destroy it twice.
    if (pending == pendingSales_.end()) return;
    pendingSales_.erase(pending);
    if (engine::GameObject* object = tile.get()) engine::Destroy(object);
    // No sort routine is started on a hidden board; OnEnable sorts when it is shown again.
    if (isActiveAndEnabled()) GridSort(0.8f);
}

void UpLvPanel::OnDisable() {
    sortRoutine_ = {};  // hiding stopped it
    // Hiding the board stops its routines; a sale already paid must still leave the board.
    const auto sales = pendingSales_;
    for (const auto& tile : sales) FinishSale(tile);
}
