// The --record file, written off the frame thread.
#include "app/RecordingStream.h"

#include <chrono>
#include <iterator>

namespace app {

std::unique_ptr<RecordingStream> RecordingStream::Open(const SessionRecorder& recorder,
                                                       const std::filesystem::path& file,
                                                       std::string* error) {
    std::FILE* handle = std::fopen(file.c_str(), "wb");
    if (!handle) {
        *error = "cannot write the recording " + file.string();
        return nullptr;
    }
    // The new object takes over the open handle, and Finish closes it.
    return std::unique_ptr<RecordingStream>(new RecordingStream(recorder, handle, file));
}

RecordingStream::RecordingStream(const SessionRecorder& recorder, std::FILE* file, std::filesystem::path path)
    : recorder_(recorder), file_(file), path_(std::move(path)) {
    batch_.reserve(1024);
    // The thread starts in the constructor's body, when every member is initialised. In the
    // initialiser list it could run before mutex_ and wake_ exist, since both are declared after
    // worker_.
    worker_ = std::thread([this] { Loop(); });
}

RecordingStream::~RecordingStream() {
    Finish();
}

void RecordingStream::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
        if (stopping_) break;
        // The lock guards only the stop flags. Releasing it during the write lets Finish set them
        // while the disk is busy.
        lock.unlock();
        WriteAvailable();
        lock.lock();
    }
}

void RecordingStream::Append(const fmt::memory_buffer& text) {
    if (full_ || failed_ || text.size() == 0) return;
    // A block goes in whole or not at all, so the cap never cuts a line in two. Once full_ is set,
    // later blocks are dropped, and the note itself may pass the cap by its own length.
    if (bytes_ + text.size() > kMaxBytes) {
        full_ = true;
        static constexpr char kNote[] = "# the recording stopped here: it reached its size cap\n";
        std::fwrite(kNote, 1, sizeof kNote - 1, file_);
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    bytes_ += text.size();
}

void RecordingStream::WriteAvailable() {
    fmt::memory_buffer text;
    if (!startWritten_) {
        const std::string* start = recorder_.startLines();
        if (!start) return;  // no frame has run yet
        text.append(*start);
        startWritten_ = true;
    }
    uint64_t lost = 0;
    // next_ is the position to continue from, so each pass asks only for events after the previous
    // one.
    next_ = recorder_.CopySince(next_, batch_, &lost);
    if (lost) {
        lost_ += lost;
        fmt::format_to(std::back_inserter(text), "# {} events were lost here: the replay may part ways\n",
                       lost);
    }
    for (const RecordedEvent& e : batch_) {
        AppendEventLine(text, e, 0);
        lastEventFrame_ = e.frame;
    }
    Append(text);
    if (std::fflush(file_) != 0) failed_ = true;
}

bool RecordingStream::Finish() {
    {
        std::lock_guard lock(mutex_);
        if (finished_) return !failed_;
        finished_ = stopping_ = true;
    }
    wake_.notify_all();
    // After the join no other thread touches the worker-side state, so the last write and the
    // reads below need no lock.
    worker_.join();
    WriteAvailable();
    fmt::memory_buffer tail;
    // Counts the last event's own frame too: with 100 frames run and the last event in frame 90,
    // 100 - 89 leaves 11, frames 90 to 100. Without events lastEventFrame_ is still 1 and all 100
    // are written.
    const long long frames = recorder_.framesRun() - (lastEventFrame_ - 1);
    if (frames > 0) fmt::format_to(std::back_inserter(tail), "frames {}\n", frames);
    Append(tail);
    if (std::fclose(file_) != 0) failed_ = true;
    if (full_) std::fprintf(stderr, "ringfire: the recording %s reached its size cap\n", path_.c_str());
    if (lost_)
        std::fprintf(stderr, "ringfire: the recording %s lost %llu events\n", path_.c_str(),
                     static_cast<unsigned long long>(lost_));
    if (failed_)
        std::fprintf(stderr, "ringfire: the recording %s could not be written whole\n", path_.c_str());
    // Reaching the cap or losing events is only reported on stderr; neither makes the result
    // false.
    return !failed_;
}

}  // namespace app
