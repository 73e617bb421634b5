// The loading screen's gate.
#include "game/core/Loading.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"

namespace {
constexpr float kFillPerSecond = 0.5f;
}

void Loading::Start() {
    operation = engine::SceneManager::LoadSceneAsync(Sys::Instance().sceneName);
    progress = 0;
    ShowProgress();
    // Each loading screen shows the next tip. Not drawn from the game's random source, which
    // the battles' seeded runs depend on.
    static size_t shown = 0;
    if (engine::Text* tip = tipText.get(); tip && !tips.empty())
        tip->text = StrUtil::GetText(tips[shown++ % tips.size()]);
}

void Loading::Update() {
    if (!operation) return;
    operation->allowSceneActivation = false;
    progress += kFillPerSecond * static_cast<float>(engine::Time::deltaTime());
    ShowProgress();
    const bool loaded = operation->isDone || operation->progress >= 0.9f;
    if (loaded && progress >= 1.0f) {
        operation->allowSceneActivation = true;
        StopAllRoutines();
    }
}

void Loading::ShowProgress() {
    if (engine::Slider* bar = slider.get()) bar->SetValue(progress);
    if (engine::Text* text = progressText.get())
        text->text = std::to_string(static_cast<int>(std::clamp(progress, 0.0f, 1.0f) * 100.0f)) + "%";
}
