// The telemetry client's post runs on the persistent routine runner but reads and writes the
// client: a client that goes away while its post waits for the answer must never be touched by
// that post again (the sanitizer build reports it if it is).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/services/Http.h"
#include "game/core/RoutineRunner.h"
#include "game/services/Net_http.h"
#include "tests/game/GameFixture.h"

namespace {

// Keeps each request's completion until the test answers it.
class HeldHttpClient final : public engine::IHttpClient {
  public:
    void PostForm(const std::string&, const engine::FormFields&, double, engine::HttpCallback done) override {
        held.push_back(std::move(done));
    }
    void DeliverCompletions() override {
        auto ready = std::move(answered);
        answered.clear();
        for (auto& [done, body] : ready) done(engine::HttpResponse{true, 200, body, {}});
    }
    bool Reachable() const override { return true; }
    void AnswerAll(const std::string& body) {
        for (auto& done : held) answered.emplace_back(std::move(done), body);
        held.clear();
    }

    std::vector<engine::HttpCallback> held;
    std::vector<std::pair<engine::HttpCallback, std::string>> answered;
};

class TelemetryLifetimeTest : public GameFixture {
  protected:
    TelemetryLifetimeTest() { world->services().http = &http; }
    ~TelemetryLifetimeTest() override { world.reset(); }
    HeldHttpClient http;
};

TEST_F(TelemetryLifetimeTest, AClientGoneWhileItsPostWaitsIsNeverResumed) {
    Net_http* client = Net_http::instance();
    ASSERT_TRUE(FrameWork::RoutineRunner::instance());
    GameDate::Instance();  // first launch queues the device sign-up: that is the post sent
    ASSERT_FALSE(client->messageDatas.empty());
    const size_t idle = world->runningRoutineCount();
    Frames(1);
    ASSERT_TRUE(client->InFlight());
    ASSERT_EQ(http.held.size(), 1u);
    ASSERT_EQ(world->runningRoutineCount(), idle + 1) << "the post waits on the runner";

    world->Destroy(client);
    Frames(1);
    EXPECT_EQ(world->runningRoutineCount(), idle) << "the post stopped with its client";

    http.AnswerAll(R"({"RT_D":"1"})");
    Frames(3);  // the answer arrives with nobody left to hear it
    EXPECT_TRUE(http.answered.empty());
}

}  // namespace
