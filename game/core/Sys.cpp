// The global service object.
#include "game/core/Sys.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"
#include "engine/services/Clock.h"
#include "engine/services/DeviceInfo.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StrUtil.h"
#include "game/core/TemplatePaths.h"
#include "game/data/DesignTable.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"

namespace {
// Width over height of the 9:16 portrait shape, as in 1080 by 1920. Screens below this ratio are
// the tall ones that get stretched layouts.
constexpr float kNineBySixteen = 0.5625f;
// What a grid leaves free at each side of the canvas when a tall screen widens its cells.
constexpr float kGridScreenMargin = 40;
}  // namespace

std::unique_ptr<Sys>& Sys::Slot() {
    static std::unique_ptr<Sys> instance;
    return instance;
}

// Repeated calls return the same object; a new one is built only after ResetInstance has emptied
// the slot.
Sys& Sys::Create() {
    auto& slot = Slot();
    if (!slot) slot.reset(new Sys());
    instance_ = slot.get();
    return *slot;
}

void Sys::ResetInstance() {
    // Cleared before the object is deleted, so instance_ never points at a dead Sys.
    instance_ = nullptr;
    Slot().reset();
}

Sys::Sys() {
    const engine::AssetSource* assets = engine::CurrentServices().assets;
    if (!assets) {
        GameDate::ReportLoadError(game::TableFileName(Numstrs::assetPath) +
                                  ": no packaged assets to read from");
        // The object still comes into being without its suffix table; the failure is only
        // reported, here and when the table cannot be loaded.
        return;
    }
    auto loaded = game::LoadTable<Numstrs>(*assets);
    if (loaded.Ok())
        numstrs = std::move(*loaded.value);
    else
        GameDate::ReportLoadError(loaded.error);
}

// ---------------------------------------------------------------------------------------------
// Pool and panels

void PoolQueue::reserve(size_t n) {
    // Never shrinks. Waiting items are moved in queue order to the start of the new storage, which
    // is why head_ has to go back to 0 along with the swap.
    if (n <= items_.size()) return;
    std::vector<Item> grown(n);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(items_[Slot(i)]);
    items_.swap(grown);
    head_ = 0;
}

engine::GameObject* Sys::Get(FrameWork::TemplatePath path, engine::Transform* father) {
    return Get(std::string(path.key()), std::string(path.path()), father);
}

engine::GameObject* Sys::Reload(FrameWork::TemplatePath path, engine::Transform* father) {
    return Reload(std::string(path.key()), std::string(path.path()), father);
}

// Reuses an object only while at least two wait under the key, so one always stays behind: with
// three waiting, two calls reuse and the third makes a new copy. A reused object is still
// inactive, as Recycle left it, and the caller must activate it. Returns null when the template
// yields nothing.
engine::GameObject* Sys::Get(const std::string& type, const std::string& strName, engine::Transform* father) {
    auto it = recyclePool.find(type);
    if (it != recyclePool.end() && it->second.size() >= 2) {
        engine::GameObject* taken = it->second.front().get();
        it->second.pop_front();
        // Objects pooled in an earlier scene may have gone with it, or be going with the
        // parent they were recycled under: a fresh copy instead of one that vanishes.
        if (taken && !taken->destroying()) {
            // Without clearing the mark, the next Recycle of this object would take it for one
            // still waiting and refuse it.
            if (PooledMark* mark = MarkOf(taken)) *mark = {};
            taken->transform->SetParent(father);
            return taken;
        }
    }
    // A copy made now may wait under this key later: the pool makes room for it now.
    engine::GameObject* made = engine::Instantiate(strName, father);
    if (made) recyclePool.try_emplace(type).first->second.Admit();
    return made;
}

// Puts an object to wait, inactive, under a key. It keeps its current parent, so it can be
// destroyed with that parent while it waits; Get checks for this when it takes the object out.
void Sys::Recycle(const std::string& name, engine::GameObject* ins) {
    if (!ins) return;
    if (ins->destroying()) {
        engine::Log::Warn("pool: '{}' is being destroyed and cannot wait under '{}'", ins->name, name);
        return;
    }
    // An object queued twice could be handed to two users at once, so a second entry is refused
    // whichever key it names.
    if (const std::string* waiting = PooledUnder(ins)) {
        if (*waiting == name)
            engine::Log::Warn("pool: '{}' is already waiting under '{}'; the second recycle is refused",
                              ins->name, name);
        else
            engine::Log::Warn("pool: '{}' waits under '{}' and cannot also wait under '{}'", ins->name,
                              *waiting, name);
        return;
    }
    ins->SetActive(false);
    auto queue = recyclePool.try_emplace(name).first;
    queue->second.push_back(ins);
    const uint32_t slot = ins->handle().index;
    // Marks are indexed by the object's handle slot. The table at least doubles, so rising slots
    // rarely cause a resize: a size of 100 and slot 100 give 200, while a size of 8 and slot 20
    // give 21.
    if (slot >= pooledMarks_.size()) pooledMarks_.resize(std::max<size_t>(slot + 1, pooledMarks_.size() * 2));
    // The mark points at the key stored in recyclePool instead of copying the string, so it is
    // valid only as long as that pool entry exists.
    pooledMarks_[slot] = {ins->handle().generation, &queue->first};
}

// Brings in an object that Get did not create, so room for it must be admitted here first. The
// check comes before Admit so that a refused object does not enlarge the queue's share.
void Sys::Adopt(const std::string& name, engine::GameObject* ins) {
    if (!ins || ins->destroying() || PooledUnder(ins)) {
        Recycle(name, ins);  // refused with its reason
        return;
    }
    recyclePool.try_emplace(name).first->second.Admit();
    Recycle(name, ins);
}

Sys::PooledMark* Sys::MarkOf(const engine::GameObject* ins) {
    const uint32_t slot = ins->handle().index;
    // A slot can pass to a new object after the old one dies. The generation tells them apart, so
    // a mark left by a dead object counts as no mark.
    if (slot >= pooledMarks_.size() || pooledMarks_[slot].generation != ins->handle().generation ||
        !pooledMarks_[slot].key)
        return nullptr;
    return &pooledMarks_[slot];
}

const std::string* Sys::PooledUnder(const engine::GameObject* ins) const {
    if (!ins) return nullptr;
    const PooledMark* mark = const_cast<Sys*>(this)->MarkOf(ins);
    return mark ? mark->key : nullptr;
}

// Fills the pool ahead of use: the new copy goes straight into the queue and is inactive when
// returned. The pointer refers to a waiting object that a later Get may hand out.
engine::GameObject* Sys::Reload(const std::string& type, const std::string& strName,
                                engine::Transform* father) {
    engine::GameObject* made = engine::Instantiate(strName, father);
    Adopt(type, made);
    return made;
}

void Sys::PoolClear() {
    for (auto& [key, queue] : recyclePool) queue.clear();
    recyclePool.clear();
    // The marks point at keys of recyclePool and must go together with it.
    pooledMarks_.clear();
    insPrefbs.clear();
}

void Sys::CreatePanel(const std::string& name, engine::Transform* father) {
    if (!father) return;
    // Under this parent one panel shows at a time; under other parents panels may stack.
    const bool replacesOthers = father->gameObject->name == "beginUIParent";
    auto hideSiblings = [&] {
        for (engine::Transform* child : father->children()) child->gameObject->SetActive(false);
    };
    auto cached = insPrefbs.find(name);
    // The cached reference is empty once its panel has been destroyed, for instance with its
    // scene; a new panel is then built below and replaces the entry.
    if (cached != insPrefbs.end() && cached->second) {
        engine::GameObject* panel = cached->second.get();
        if (panel->activeSelf()) return;
        // Hiding comes before activation because the panel may already be a child of father and
        // would otherwise be hidden with the rest.
        if (replacesOthers) hideSiblings();
        panel->transform->SetParent(father);
        panel->SetActive(true);
        panel->transform->SetAsLastSibling();
        return;
    }
    if (replacesOthers) hideSiblings();
    if (engine::GameObject* panel = engine::Instantiate("UI/" + name, father)) insPrefbs[name] = panel;
}

// ---------------------------------------------------------------------------------------------
// Number text and screen shape

std::string Sys::NumToString(const std::string& numStr) {
    // Expects plain digits, since the length alone picks the suffix. "12345" gives threeNum 1 and
    // numStrLenth 2, so the result is "12.3" plus the suffix of row 1. Further digits are cut, not
    // rounded: "1999" starts with "1.9". Row 0 is never used, as shorter numbers return unchanged.
    const int length = static_cast<int>(numStr.size());
    if (length < 4) return numStr;
    threeNum = (length - 1) / 3;
    numStrLenth = length - 3 * threeNum;
    const auto& rows = numstrs.numStrArray;
    // A number past the last suffix row keeps its digits rather than showing a wrong suffix.
    if (threeNum >= static_cast<int>(rows.size())) return numStr;
    lastWord = rows[static_cast<size_t>(threeNum)].numString;
    const auto k = static_cast<size_t>(numStrLenth);
    return numStr.substr(0, k) + "." + numStr.substr(k, 1) + lastWord;
}

bool Sys::ScreenNarrowerThanNineBySixteen(float& ratio) {
    glm::vec2 screen = engine::Canvas::referenceSize();
    // A canvas without height counts as exactly 9:16, which avoids dividing by zero and leaves
    // layouts alone.
    ratio = screen.y > 0 ? screen.x / screen.y : kNineBySixteen;
    return ratio < kNineBySixteen;
}

void Sys::HeighChange(engine::RectTransform* ui) {
    float r = 0;
    if (!ui || !ScreenNarrowerThanNineBySixteen(r)) return;
    // On a 1080 by 2400 canvas r is 0.45 and the factor 1.25, so a height of 400 becomes 500. It
    // scales the present height, so a second call would stretch it again.
    ui->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, ui->size().y * kNineBySixteen / r);
}

void Sys::GridGroupChange(engine::GridLayoutGroup* grid) {
    float r = 0;
    if (!grid || !ScreenNarrowerThanNineBySixteen(r)) return;
    const float d = kNineBySixteen / r;
    const glm::vec2 cell = grid->cellSize;
    // Horizontal gaps shrink by the fourth power of d while vertical ones grow by d: at d = 1.25,
    // gaps of 20 by 20 become about 8.2 by 25. This must precede the width calculation below,
    // which uses the new horizontal gap.
    grid->spacing = {grid->spacing.x / (d * d * d * d), d * grid->spacing.y};
    // A tall screen gives room in height only: the canvas stays 1080 wide, so the cells widen
    // only while the whole row still fits inside it with a margin on each side (and never
    // narrow below what was authored).
    const int columns = GridColumns(*grid);
    const float across = engine::Canvas::referenceSize().x - 2 * kGridScreenMargin - grid->padding.left -
                         grid->padding.right - static_cast<float>(columns - 1) * grid->spacing.x;
    // With a 1080 canvas, three columns, no padding and a gap of 8, across is 984 and each cell
    // may reach 328. A cell 300 wide would grow to 375 at d = 1.25, so it stops at 328.
    const float widest = std::max(cell.x, across / static_cast<float>(columns));
    grid->cellSize = {std::min(d * cell.x, widest), d * cell.y + 10};
}

int Sys::GridColumns(const engine::GridLayoutGroup& grid) {
    // A fixed column count is taken as set; otherwise the grid is asked for its layout. At least 1
    // is returned because the caller divides by it.
    if (grid.constraint == engine::GridLayoutGroup::Constraint::FixedColumnCount)
        return std::max(1, grid.constraintCount);
    return std::max(1, grid.GridSize().x);
}

// ---------------------------------------------------------------------------------------------
// Language and local time

int Sys::LanguageFor(const std::string& systemLanguage) {
    // The platform may answer with a language name or with an ISO code ("zh", "zh_CN").
    if (systemLanguage == "ChineseSimplified" || systemLanguage == "ChineseTraditional" ||
        systemLanguage == "Chinese")
        return 1;
    // Matches only at the start of the text, so "zh_CN" counts and a "zh" further in does not.
    if (systemLanguage.rfind("zh", 0) == 0) return 1;
    // Any other answer, including the empty one used when there is no device service, gives 2,
    // which StrUtil::GetText treats as English.
    return 2;
}

void Sys::NationTest() {
    NationTest(GameDate::Instance().date);
}

void Sys::NationTest(Date& date) {
    engine::IDeviceInfo* device = engine::CurrentServices().device;
    date.language = LanguageFor(device ? device->SystemLanguage() : std::string());
}

// The local time readings below all come through here, so a clock service moves them together.
std::chrono::system_clock::time_point Sys::Now() {
    engine::IClock* clock = engine::CurrentServices().clock;
    return clock ? clock->Now() : std::chrono::system_clock::now();
}

std::tm Sys::LocalNow() {
    std::time_t seconds = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

int Sys::GetYear() {
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections here and in GetMonth.
    return LocalNow().tm_year + 1900;
}
int Sys::GetMonth() {
    return LocalNow().tm_mon + 1;
}
int Sys::GetDay() {
    return LocalNow().tm_mday;
}
int Sys::GetHour() {
    return LocalNow().tm_hour;
}

std::string Sys::GetHttpData() {
    // One clock reading supplies all six fields, so they belong to the same second. ParseHttpData
    // reads this form back with its first format.
    std::tm t = LocalNow();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       t.tm_hour, t.tm_min, t.tm_sec);
}

std::optional<std::chrono::system_clock::time_point> Sys::ParseHttpData(const std::string& text) {
    // Each format starts with fresh parts and a fresh stream, so a failed attempt leaves nothing
    // behind for the next.
    for (const char* format : {"%Y-%m-%d %H:%M:%S", "%Y/%m/%d %H:%M:%S"}) {
        std::tm parts{};
        std::istringstream in(text);
        in >> std::get_time(&parts, format);
        if (in.fail()) continue;
        const int year = parts.tm_year + 1900;
        // A year out of range ends the search at once, without trying the other format.
        if (year < kEarliestReadableYear || year > kLatestReadableYear) return std::nullopt;
        parts.tm_isdst = -1;  // let the calendar decide summer time, as the writer's local time did
        const std::time_t seconds = std::mktime(&parts);
        if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
        return std::chrono::system_clock::from_time_t(seconds);
    }
    return std::nullopt;
}

std::string Sys::GetTodayText() {
    std::tm t = LocalNow();
    // The time is fixed at midnight, so the text stays the same all day and can serve as a daily
    // key.
    return fmt::format("{:04}-{:02}-{:02} 00:00:00", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

// ---------------------------------------------------------------------------------------------
// Missing gold or grenades

void Sys::NeedMoreGoldOrHandBoom(engine::Transform* uiParent, int type) {
    // Stored even when the type is neither 1 (gold) nor 2 (grenades) and nothing is shown.
    needMoreType = type;
    size_t shopRow = 0;
    std::string refusal;
    if (type == 1) {
        shopRow = 0;
        refusal = "金币不足！";
    } else if (type == 2) {
        shopRow = 1;
        refusal = "手雷不足！";
    } else {
        return;
    }
    const auto& shops = GameDate::Instance().shops.shopArray;
    if (shopRow >= shops.size()) {
        engine::Log::Warn("no shop row {} for the missing-resource offer", shopRow);
        return;
    }
    // The key starts with today's date, so a count stored under it applies to this day and shop
    // row only; tomorrow's key is a different one.
    const std::string key = GetTodayText() + KeepString::shopStr + std::to_string(shops[shopRow].id);
    engine::SettingsStore* store = engine::CurrentServices().settings;
    // Counts up to 4 still open the offer, and 5 or more show the refusal. A missing store or key
    // counts as none used.
    const bool noVideosLeft = store && store->HasKey(key) && store->GetInt(key) > 4;
    if (noVideosLeft)
        ShowInforPopup(uiParent, StrUtil::GetText(refusal));
    else
        OpenNeedMoreOfferPanel(uiParent);
}

void Sys::ShowInforPopup(engine::Transform* uiParent, const std::string& text) {
    // Set before the popup is activated, so whatever runs on activation finds the new text.
    showInforStr = text;
    engine::GameObject* popup = Get(FrameWork::tpl::inforShow, uiParent);
    if (!popup) return;
    glm::vec3 centre = uiParent ? uiParent->position() : glm::vec3(0.0f);
    // A UI parent's position is its pivot, which need not be its middle, so the centre of its
    // canvas rectangle is used instead.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(uiParent))
        centre = glm::vec3(rect->CanvasRect().center(), 0);
    popup->transform->SetPosition(centre);
    popup->SetActive(true);
}

void Sys::OpenNeedMoreOfferPanel(engine::Transform* uiParent) {
    engine::GameObject* panel = Get(FrameWork::tpl::needMoreAdPanel, uiParent);
    if (!panel) {
        engine::Log::Warn("the offer panel UI/needMoreAdPanel is not authored yet");
        return;
    }
    // Needed for a panel reused from the pool, which comes back inactive.
    panel->SetActive(true);
}
