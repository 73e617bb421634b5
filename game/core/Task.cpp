// Tasks on the scene's task runner, and the plain delay sequence.
#include "game/core/Task.h"

#include "engine/core/GameObject.h"

namespace FrameWork {

engine::Ref<TaskManager> TaskManager::singleton;

TaskManager* TaskManager::Get() {
    if (TaskManager* live = singleton.get()) return live;
    engine::GameObject* object = engine::GameObject::Create("TaskManager");
    singleton = object->AddComponent<TaskManager>();
    return singleton.get();
}

void TaskState::Start() {
    if (running || finished_ || !routine_.valid()) return;
    running = true;
    // The wrapper holds this state, so the caller may drop its Task at once.
    handle_ = TaskManager::Get()->StartRoutine(CallWrapper(shared_from_this()));
}

void TaskState::Stop() {
    if (finished_) return;
    stopped = true;
    running = false;
    if (TaskManager* runner = TaskManager::singleton.get()) runner->StopRoutine(handle_);
    Finish(true);
}

void TaskState::Finish(bool manual) {
    if (finished_) return;
    finished_ = true;
    running = false;
    Finished.Invoke(manual);
}

engine::Routine TaskState::CallWrapper(std::shared_ptr<TaskState> self) {
    co_await engine::NextFrame();  // the first step runs on the next frame
    while (self->paused) co_await engine::NextFrame();
    co_await std::move(self->routine_);
    while (self->paused) co_await engine::NextFrame();
    self->Finish(false);
}

Task::Task(engine::Routine routine, bool autoStart) : task(std::make_shared<TaskState>(std::move(routine))) {
    if (autoStart) task->Start();
}

namespace Utils {
engine::Routine Delay(float seconds) {
    co_await engine::Wait(seconds);
}
}  // namespace Utils

}  // namespace FrameWork
