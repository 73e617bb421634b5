// The loading screen's gate.
#include "game/core/Loading.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Sys.h"

namespace {
constexpr float kFillPerSecond = 0.5f;
}

void Loading::Start() {
    operation = world().LoadSceneAsync(Sys::Instance().sceneName);
    progress = 0;
    ShowProgress();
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
}
