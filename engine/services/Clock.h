// Wall-clock time of the player's device, for calendars and cool-downs that outlast a run.
#pragma once

#include <chrono>

namespace engine {

class IClock {
  public:
    virtual ~IClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock final : public IClock {
  public:
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
};

// A clock that starts at a given instant and only moves when told (headless runs advance it
// by the simulated frame time, so scripts see the same dates every run).
class ManualClock final : public IClock {
  public:
    explicit ManualClock(std::chrono::system_clock::time_point start = std::chrono::system_clock::now())
        : now_(start) {}
    std::chrono::system_clock::time_point Now() const override { return now_; }
    void Advance(std::chrono::duration<double> d) {
        now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    }
    void Set(std::chrono::system_clock::time_point t) { now_ = t; }

  private:
    std::chrono::system_clock::time_point now_;
};

}  // namespace engine
