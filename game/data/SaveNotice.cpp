// The save notice: a persistent holder that shows waiting notices through the popup pool.
#include "game/data/SaveNotice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Manager.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/TemplatePaths.h"
#include "game/data/GameDate.h"

// Queues notice texts and shows them one at a time. Post adds a text and creates the component
// whose Update drains the queue from the front through ShowOnCurrentCanvas. The queue is static,
// so it can fill before a holder exists and outlives one that is destroyed.
std::vector<std::string>& SaveNotice::Waiting() {
    static std::vector<std::string> waiting;
    return waiting;
}

void SaveNotice::Post(const std::string& text) {
    auto& waiting = Waiting();
    // Only waiting texts are compared, so one already shown can be queued again.
    if (std::find(waiting.begin(), waiting.end(), text) == waiting.end()) waiting.push_back(text);
    // The text is queued by now, so returning here does not lose it.
    if (!engine::HasCurrentWorld() || FrameWork::Manager::applicationQuit ||
        engine::FindObjectOfType<SaveNotice>(true))
        return;
    FrameWork::Manager::CreateManager<SaveNotice>("SaveNotice");
}

void SaveNotice::Reset() {
    // An existing holder keeps its quietUntil_.
    Waiting().clear();
}

void SaveNotice::Update() {
    auto& waiting = Waiting();
    if (waiting.empty() || engine::Time::unscaledTime() < quietUntil_) return;
    // Without a canvas or popup the text stays at the front and the next Update tries again.
    if (!ShowOnCurrentCanvas(waiting.front())) return;
    waiting.erase(waiting.begin());
    // Unscaled time ignores the game's time scale: after a notice at 10.0 s the next waits until
    // 12.0 s.
    quietUntil_ = engine::Time::unscaledTime() + kSecondsApart;
}

bool SaveNotice::ShowOnCurrentCanvas(const std::string& text) {
    engine::Canvas* canvas = engine::FindObjectOfType<engine::Canvas>();
    if (!canvas) return false;
    Sys& sys = Sys::Instance();
    GameDate::Instance().EnsureTranslations();
    sys.showInforStr = StrUtil::GetText(text);
    engine::GameObject* popup = sys.Get(FrameWork::tpl::inforShow, canvas->transform);
    if (!popup) return false;
    // In the middle of the screen, above whatever panel is open.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(popup->transform)) {
        rect->SetAnchors({0.5f, 0.5f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    } else {
        popup->transform->SetLocalPosition(glm::vec3(0.0f));
    }
    popup->transform->SetAsLastSibling();
    popup->SetActive(true);
    return true;
}
