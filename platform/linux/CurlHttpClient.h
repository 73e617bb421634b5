// The real HTTP client: form posts run by libcurl on one worker thread, their answers handed
// back on the frame thread by DeliverCompletions.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/services/Http.h"

namespace platform {

// Each request carries its own time-out; a non-positive one means kDefaultTimeoutSeconds, never
// "wait forever". Only http and https URLs are followed, and no redirects. Callbacks never
// leave the thread that posts and delivers (the worker sees request numbers only), so whatever
// they capture is also destroyed there. Destruction aborts transfers still in flight and drops
// their callbacks unrun.
class CurlHttpClient final : public engine::IHttpClient {
  public:
    static constexpr double kDefaultTimeoutSeconds = 10.0;
    // Answers larger than this fail rather than fill memory.
    static constexpr size_t kMaxBodyBytes = 4 << 20;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void PostForm(const std::string& url, const engine::FormFields& fields, double timeoutSeconds,
                  engine::HttpCallback done) override;
    void DeliverCompletions() override;
    // True while any network interface (loopback included) is up and running.
    bool Reachable() const override;

    class Worker;

  private:
    std::unique_ptr<Worker> worker_;
    std::mutex callbacksMutex_;
    std::unordered_map<uint64_t, engine::HttpCallback> callbacks_;
    uint64_t nextRequest_ = 0;
};

}  // namespace platform
