// What a run keeps of itself: the session recorder (always, for bug reports), the --record
// stream, and the bug reports that F12, the settings panel's button and a crash write.
#pragma once

#include <memory>
#include <string>

#include "app/BugReports.h"
#include "app/RecordingStream.h"
#include "app/SessionRecorder.h"

namespace engine {
class IRenderer;
}

namespace app {

class Runtime;

class RunRecording {
  public:
    // Starts recording before the first frame. Null with a reason when --record names a file
    // that cannot be written.
    static std::unique_ptr<RunRecording> Start(Runtime& rt, engine::IRenderer* renderer, std::string* error);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // After each frame: F12 asks for a bug report.
    void FrameDone();
    // Closes the --record file; false when it could not be written whole.
    bool Finish();
    // With --autoplay --record: the battle just played as FILE-battle-N.rfs; returns its path
    // (empty when it could not be written).
    std::string WriteBattleScript(long long battle);

  private:
    explicit RunRecording(Runtime& rt) : rt_(rt) {}

    Runtime& rt_;
    SessionRecorder* recorder_ = nullptr;
    std::unique_ptr<RecordingStream> stream_;
    std::unique_ptr<BugReports> reports_;
};

}  // namespace app
