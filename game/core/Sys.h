// The game's global service object, kept for the whole run: the object pool, the panel
// cache, the compact number format, screen-shape adaptations, waits, local time, the
// language test, the entry for missing gold or grenades, and the battle state that screens
// and actors share.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/SceneNames.h"
#include "game/core/TemplatePath.h"
#include "game/data/AttackKinds.h"
#include "game/data/Numstrs.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

class Date;

// A first-in-first-out queue of pooled objects in a ring buffer. The buffer has room for
// every object the pool knows it owns (those made for it by Get, Reload and Adopt), so
// taking and putting back never allocate, however many of them come back at once; an
// object made elsewhere and put in widens it when it is full.
class PoolQueue {
  public:
    using Item = engine::Ref<engine::GameObject>;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // How many may wait before the buffer must grow.
    size_t capacity() const { return items_.size(); }
    Item& front() { return items_[head_]; }
    const Item& front() const { return items_[head_]; }
    Item& back() { return items_[Slot(count_ - 1)]; }
    void pop_front() {
        items_[head_].reset();
        head_ = Slot(1);
        if (--count_ == 0) head_ = 0;
    }
    void push_back(Item item) {
        if (count_ == items_.size()) reserve(std::max<size_t>(8, items_.size() * 2));
        items_[Slot(count_)] = std::move(item);
        ++count_;
    }
    // Makes room for n objects waiting at once.
    void reserve(size_t n);
    // Counts one more object made for this pool and makes room for all of them.
    void Admit() { reserve(++owned_); }
    size_t owned() const { return owned_; }
    void clear() {
        items_.clear();
        head_ = count_ = owned_ = 0;
    }

  private:
    // The buffer index of the entry fromHead places behind the front (fromHead < capacity).
    size_t Slot(size_t fromHead) const {
        const size_t i = head_ + fromHead;
        return i >= items_.size() ? i - items_.size() : i;
    }
    std::vector<Item> items_;
    size_t head_ = 0;
    size_t count_ = 0;
    size_t owned_ = 0;
};

class Sys {
  public:
    // Asked for by every pooled shot and effect: the made instance is read without a guard.
    static Sys& Instance() { return instance_ ? *instance_ : Create(); }
    // Drops the instance; for a program (or test) that starts a new world.
    static void ResetInstance();

    std::map<std::string, PoolQueue> recyclePool;
    std::map<std::string, engine::Ref<engine::GameObject>> insPrefbs;

    std::string sceneName{FrameWork::scene::beingUI.name};
    int enemyHp = 1;
    int bulletDamage = 1;
    int averangeHp = 1;
    bool fightIsRun = false;
    int deadEnemyNum = 0;
    std::string bornEffect = "僵尸爬出土";
    int endState = 0;  // 1 lost, 2 won
    std::string showInforStr;
    std::string friendModelName = "friend1";
    int attackType = game::AttackNumber(game::GunnerAttack::MachineGun);
    int needMoreType = 0;  // 1 gold, 2 grenades
    int numStrLenth = 0;
    int threeNum = 0;
    std::string lastWord;
    Numstrs numstrs;

    static inline float waitTime = 0.1f;
    engine::detail::WaitAwaiter forSeconds = engine::Wait(0.1);

    // Pool. Get hands out the oldest waiting object (inactive) once two or more wait under
    // the key, else a fresh copy of the template at strName; the last one never leaves. A
    // pooled object destroyed meanwhile (or being destroyed with its old parent) is dropped
    // and a fresh copy made instead.
    engine::GameObject* Get(const std::string& type, const std::string& strName, engine::Transform* father);
    // The same, pooled under the path's last segment.
    engine::GameObject* Get(FrameWork::TemplatePath path, engine::Transform* father);
    // Refused, with a log line, for an object already waiting in the pool under this key or
    // another (it would be handed out twice) and for one being destroyed (it would vanish).
    void Recycle(const std::string& name, engine::GameObject* ins);
    // Under the pool key of the template the object was made from.
    void Recycle(FrameWork::TemplatePath path, engine::GameObject* ins) {
        Recycle(std::string(path.key()), ins);
    }
    // The key an object waits under, or nothing when it is not in the pool.
    const std::string* PooledUnder(const engine::GameObject* ins) const;
    // Fills the pool: a fresh copy of the template at strName waits under type (returned;
    // null when there is no such template).
    engine::GameObject* Reload(const std::string& type, const std::string& strName,
                               engine::Transform* father);
    engine::GameObject* Reload(FrameWork::TemplatePath path, engine::Transform* father);
    // Puts a fresh object made for the pool under name in it, and counts it as the pool's own.
    void Adopt(const std::string& name, engine::GameObject* ins);
    // Forgets every pooled object and cached panel (destroys nothing).
    void PoolClear();

    // Shows the panel "UI/<name>" under father, creating it on first use. Under the main
    // menu's "beginUIParent" the panels replace one another.
    void CreatePanel(const std::string& name, engine::Transform* father);

    // "12345" -> "12.3" + the suffix of the thousands group.
    std::string NumToString(const std::string& numStr);

    // Adapt a panel's height, or a grid's cells, to screens narrower than 9:16. A grid's cells
    // grow in height with the screen; in width only as far as the grid stays on the screen.
    void HeighChange(engine::RectTransform* ui);
    void GridGroupChange(engine::GridLayoutGroup* grid);

    // Sets the record's language from the system language (1 Chinese, 2 English); no save.
    void NationTest();
    void NationTest(Date& date);
    static int LanguageFor(const std::string& systemLanguage);

    int GetYear();
    int GetMonth();
    int GetDay();
    int GetHour();
    // Local time as "yyyy-MM-dd HH:mm:ss".
    std::string GetHttpData();
    // Reads a time written by GetHttpData (or the slashed form some devices write); nothing
    // when the text is not such a time, or its year lies outside the readable years. The clock
    // counts nanoseconds and covers only 1678 to 2262, and the game subtracts stored times from
    // now: a stored year far from any real clock reads as no time at all.
    static constexpr int kEarliestReadableYear = 1900;
    static constexpr int kLatestReadableYear = 2199;
    static std::optional<std::chrono::system_clock::time_point> ParseHttpData(const std::string& text);
    // Now on the current world's clock (scripted runs move it with the frames); the system clock
    // when there is no world or it has no clock.
    static std::chrono::system_clock::time_point Now();

    // A purchase lacks gold (type 1) or grenades (type 2): offer a video, or say there are no
    // videos left today.
    void NeedMoreGoldOrHandBoom(engine::Transform* uiParent, int type);
    // Today's local date at midnight in the GetHttpData form; the daily counters' keys start with it.
    std::string GetTodayText();

  private:
    // Which objects wait in the pool: by handle slot, the handle's generation and the key
    // (the pool's own copy). Kept flat so recycling allocates nothing once it has grown.
    struct PooledMark {
        uint32_t generation = 0;
        const std::string* key = nullptr;
    };
    PooledMark* MarkOf(const engine::GameObject* ins);
    std::vector<PooledMark> pooledMarks_;
    Sys();
    static std::unique_ptr<Sys>& Slot();
    static Sys& Create();
    static inline Sys* instance_ = nullptr;  // what Slot holds
    static bool ScreenNarrowerThanNineBySixteen(float& ratio);
    static int GridColumns(const engine::GridLayoutGroup& grid);
    std::tm LocalNow();
    // The offer of a video for the missing gold or grenades ("UI/needMoreAdPanel", its own screen).
    void OpenNeedMoreOfferPanel(engine::Transform* uiParent);
    void ShowInforPopup(engine::Transform* uiParent, const std::string& text);
};
