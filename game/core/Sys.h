// The game's global service object, kept for the whole run: the object pool, the panel
// cache, the compact number format, screen-shape adaptations, waits, local time, the
// language test, the entry for missing gold or grenades, and the battle state that screens
// and actors share.
#pragma once

#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/data/Numstrs.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

class Date;

class Sys {
  public:
    static Sys& Instance();
    // Drops the instance; for a program (or test) that starts a new world.
    static void ResetInstance();

    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> recyclePool;
    std::map<std::string, engine::Ref<engine::GameObject>> insPrefbs;

    std::string sceneName = "beingUI";
    int enemyHp = 1;
    int bulletDamage = 1;
    int averangeHp = 1;
    bool fightIsRun = false;
    int deadEnemyNum = 0;
    std::string bornEffect = "僵尸爬出土";
    int endState = 0;  // 1 lost, 2 won
    std::string showInforStr;
    std::string friendModelName = "friend1";
    int attackType = 1;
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
    // Refused, with a log line, for an object already waiting in the pool under this key or
    // another (it would be handed out twice) and for one being destroyed (it would vanish).
    void Recycle(const std::string& name, engine::GameObject* ins);
    // The key an object waits under, or nothing when it is not in the pool.
    const std::string* PooledUnder(const engine::GameObject* ins) const;
    void Reload(const std::string& type, const std::string& strName, engine::Transform* father);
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

    // A wait of value seconds of game time, remembered as the last wait made.
    engine::detail::WaitAwaiter WaitForSeconds(float value);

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
    // when the text is not such a time.
    static std::optional<std::chrono::system_clock::time_point> ParseHttpData(const std::string& text);

    // A purchase lacks gold (type 1) or grenades (type 2): offer a video, or say there are no
    // videos left today.
    void NeedMoreGoldOrHandBoom(engine::Transform* uiParent, int type);
    // Today's local date at midnight in the GetHttpData form; the daily counters' keys start with it.
    std::string GetTodayText();

  private:
    static uint64_t PoolId(const engine::GameObject* ins) {
        return (static_cast<uint64_t>(ins->handle().index) << 32) | ins->handle().generation;
    }
    // Every object waiting in the pool, by handle, and the key it waits under.
    std::unordered_map<uint64_t, std::string> pooledUnder_;
    Sys();
    static std::unique_ptr<Sys>& Slot();
    static bool ScreenNarrowerThanNineBySixteen(float& ratio);
    static int GridColumns(const engine::GridLayoutGroup& grid);
    std::tm LocalNow();
    // The offer of a video for the missing gold or grenades ("UI/needMoreAdPanel", its own screen).
    void OpenNeedMoreOfferPanel(engine::Transform* uiParent);
    void ShowInforPopup(engine::Transform* uiParent, const std::string& text);
};
