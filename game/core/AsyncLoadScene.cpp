// Start-up: long-lived objects, the choice of the next scene and the gated load of the loading scene.
#include "game/core/AsyncLoadScene.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/core/Globe.h"
#include "game/core/SceneNames.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"

namespace {
// Start chooses the scene that follows the loading screen and begins loading that screen in the
// background; Update then smooths the progress and permits activation. On the logo scene
// HoldActivation withholds activation until Update grants it.
constexpr float kMinimumShowSeconds = 1.0f;
// Easing alone only creeps towards its target, and 0.995 would still truncate to 99 in Update; the
// snap makes 100 reachable.
constexpr float kSnapDistance = 0.01f;
// Step 6 is played on the board, so it already starts from the main menu.
bool TutorialUnfinished(int step) {
    return step >= 1 && step <= 5;
}
}  // namespace

void AsyncLoadScene::Start() {
    engine::Time::SetTimeScale(1);
    engine::Time::SetTargetFrameRate(60);
    Sys::Instance().sceneName = FrameWork::scene::beingUI.copy();
    if (TutorialUnfinished(GameDate::Instance().date.newHandTeacherNum))
        Sys::Instance().sceneName = FrameWork::scene::teacher.copy();
    FrameWork::GameEvents::Raise(FrameWork::GameEvent::SessionStart);
    Globe::nextSceneName = FrameWork::scene::beginLoading.copy();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // The routine starts before operation is assigned; its wait for the end of the frame lets the
    // assignment below happen first.
    if (active && active->name == FrameWork::scene::beginLogo) StartRoutine(HoldActivation());
    operation = engine::SceneManager::LoadSceneAsync(Globe::nextSceneName);
}

engine::Routine AsyncLoadScene::HoldActivation() {
    co_await engine::EndOfFrame();
    if (!operation) co_return;
    operation->allowSceneActivation = false;
    // The lambda holds its own shared pointer, which keeps the operation alive during the wait.
    co_await engine::WaitUntil([op = operation] { return op->isDone; });
}

void AsyncLoadScene::Update() {
    if (!operation) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    // Progress of 0.9 or more counts as full.
    targetValue = operation->progress >= 0.9f ? 1.0f : operation->progress;
    loadingFloat += (targetValue - loadingFloat) * dt;
    if (std::fabs(targetValue - loadingFloat) < kSnapDistance) loadingFloat = targetValue;
    countTime += dt;
    if (countTime > kMinimumShowSeconds && static_cast<int>(loadingFloat * 100) == 100)
        operation->allowSceneActivation = true;
}
