// HTTP form posts. Requests run off the frame thread; their completions are handed back on
// the frame thread when the world calls DeliverCompletions at the start of a frame, so no
// callback ever races the game.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    bool ok = false;  // a response arrived (any status)
    long status = 0;  // HTTP status, 0 when none arrived
    std::string body;
    std::string error;  // why no response arrived
};

using FormFields = std::vector<std::pair<std::string, std::string>>;
using HttpCallback = std::function<void(const HttpResponse&)>;

class IHttpClient {
  public:
    virtual ~IHttpClient() = default;
    // Queues an application/x-www-form-urlencoded POST; the callback runs on the frame thread.
    virtual void PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                          HttpCallback done) = 0;
    // Runs the callbacks of finished requests. Called by the frame loop; never blocks.
    virtual void DeliverCompletions() = 0;
    // Whether the device has a network to send on at all (a phone's carrier data or local
    // network). It says nothing about whether a given server answers: callers that must get
    // through retry on their own schedule.
    virtual bool Reachable() const = 0;
};

// No network: every request fails at the next delivery.
class OfflineHttpClient final : public IHttpClient {
  public:
    void PostForm(const std::string&, const FormFields&, double, HttpCallback done) override {
        pending_.push_back(std::move(done));
    }
    void DeliverCompletions() override {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& cb : pending) cb(HttpResponse{false, 0, {}, "offline"});
    }
    bool Reachable() const override { return false; }

  private:
    std::vector<HttpCallback> pending_;
};

}  // namespace engine
