// Tasks: a timed sequence run on the scene's task runner with start, stop, pause and a
// Finished event. `Task(Utils::Delay(t), true)` with a Finished listener calls back after t
// seconds of game time.
//
// The runner ("TaskManager") belongs to the active scene: tasks still running when the
// scene changes stop without finishing. Pausing holds the task before its sequence begins
// and after it ends (the Finished event waits for Unpause); a sequence already waiting is not
// frozen in the middle.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Event.h"

namespace FrameWork {

class TaskState : public std::enable_shared_from_this<TaskState> {
  public:
    explicit TaskState(engine::Routine routine) : routine_(std::move(routine)) {}

    bool running = false;
    bool paused = false;
    bool stopped = false;
    // Raised once: manual is true when the task was stopped, false when it ran to its end.
    engine::Event<bool> Finished;

    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    void Start();
    void Stop();

  private:
    static engine::Routine CallWrapper(std::shared_ptr<TaskState> self);
    void Finish(bool manual);

    engine::Routine routine_;
    engine::RoutineHandle handle_;
    bool finished_ = false;
};

class TaskManager : public engine::Component {
  public:
    static engine::Ref<TaskManager> singleton;
    // The runner of the active scene, created on first use.
    static TaskManager* Get();
    std::string TypeName() const override { return "TaskManager"; }
};

class Task {
  public:
    std::shared_ptr<TaskState> task;

    explicit Task(engine::Routine routine, bool autoStart = true);

    bool Running() const { return task->running; }
    bool Paused() const { return task->paused; }
    engine::Event<bool>& Finished() { return task->Finished; }

    void Start() { task->Start(); }
    void Stop() { task->Stop(); }
    void Pause() { task->Pause(); }
    void Unpause() { task->Unpause(); }
};

namespace Utils {
// A sequence that only waits this many seconds of game time.
engine::Routine Delay(float seconds);
}  // namespace Utils

}  // namespace FrameWork
