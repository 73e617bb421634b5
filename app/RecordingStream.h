// --record FILE: the whole run written as a script while it plays. A worker thread copies the
// recorder's new events and appends them at most once a second, so no frame ever waits on
// the disk. The file stops growing at a size cap (with a note at its end) rather than filling
// the disk.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/SessionRecorder.h"

namespace app {

class RecordingStream {
  public:
    static constexpr size_t kMaxBytes = size_t{256} << 20;

    // Opens (truncates) the file; null with a reason when it cannot be written.
    static std::unique_ptr<RecordingStream> Open(const SessionRecorder& recorder,
                                                 const std::filesystem::path& file, std::string* error);
    ~RecordingStream();
    RecordingStream(const RecordingStream&) = delete;
    RecordingStream& operator=(const RecordingStream&) = delete;

    // Writes what is left and the frames after the last event; false when the file could not
    // be written whole. Call while the recorder's world still runs (before it is destroyed).
    bool Finish();

  private:
    RecordingStream(const SessionRecorder& recorder, std::FILE* file, std::filesystem::path path);
    void Loop();
    void WriteAvailable();
    void Append(const fmt::memory_buffer& text);

    const SessionRecorder& recorder_;
    std::FILE* file_;
    std::filesystem::path path_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool finished_ = false;
    // Worker-side state.
    bool startWritten_ = false;
    uint64_t next_ = 0;
    long long lastEventFrame_ = 1;
    uint64_t lost_ = 0;
    size_t bytes_ = 0;
    bool full_ = false;
    bool failed_ = false;
    std::vector<RecordedEvent> batch_;
};

}  // namespace app
