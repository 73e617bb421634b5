// The curl client against a real local server: what arrives, what comes back, time-outs,
// refused connections, and that the frame thread never waits on the network.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/linux/CurlHttpClient.h"

namespace platform {
namespace {

using engine::FormFields;
using engine::HttpResponse;
using engine::IHttpClient;

using namespace std::chrono_literals;

// A server on 127.0.0.1 with three answers: /echo replies to a form, /busy answers 500, and
// /hang holds its answer until the test opens the gate.
class LocalServer {
  public:
    LocalServer() {
        server_.set_tcp_nodelay(true);
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                received_.assign(req.params.begin(), req.params.end());
                contentType_ = req.get_header_value("Content-Type");
            }
            res.set_content(req.has_param("reply") ? req.get_param_value("reply") : "已收到", "text/plain");
        });
        server_.Post("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("busy", "text/plain");
        });
        server_.Post("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++hangingHandlers_;
            changed_.notify_all();
            changed_.wait_for(lock, 20s, [&] { return gateOpen_; });  // bounded so shutdown never hangs
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LocalServer() {
        OpenGate();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Waits (on the test's side, not the client's) until a /hang request reached its handler.
    bool WaitForHangingHandler() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return hangingHandlers_ > 0; });
    }

    bool GateOpen() {
        std::lock_guard lock(mutex_);
        return gateOpen_;
    }

    void OpenGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        changed_.notify_all();
    }

    FormFields Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    std::string ContentType() {
        std::lock_guard lock(mutex_);
        return contentType_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int hangingHandlers_ = 0;
    bool gateOpen_ = false;
    FormFields received_;
    std::string contentType_;
};

// A port on 127.0.0.1 that is bound but not listening, so connecting to it is refused and no
// other program can take it meanwhile.
class RefusingPort {
  public:
    RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("could not reserve a port");
        }
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

  private:
    int fd_;
    int port_ = 0;
};

// Calls DeliverCompletions like a frame loop until done() holds; the limit only stops a broken
// client from hanging the run.
bool PumpUntil(IHttpClient& client, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        client.DeliverCompletions();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Posts one form and pumps until its answer is delivered.
std::optional<HttpResponse> PostAndWait(IHttpClient& client, const std::string& url, const FormFields& fields,
                                        double timeoutSeconds) {
    std::optional<HttpResponse> answer;
    client.PostForm(url, fields, timeoutSeconds, [&](const HttpResponse& r) { answer = r; });
    if (!PumpUntil(client, [&] { return answer.has_value(); })) return std::nullopt;
    return answer;
}

TEST(CurlHttpClient, FieldsArriveIntactAndTheAnswerComesBack) {
    LocalServer server;
    CurlHttpClient client;
    FormFields fields = {
        {"name", "Li Lei & Han Meimei"}, {"formula", "a=b+c&d"}, {"城市", "北京 上海"}, {"empty", ""},
        {"percent", "100% ?#"},          {"k&=y", "v"},
    };
    auto answer = PostAndWait(client, server.Url("/echo"), fields, 5);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "已收到");
    EXPECT_TRUE(client.Reachable());

    FormFields received = server.Received();
    std::sort(fields.begin(), fields.end());
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, fields);
    EXPECT_EQ(server.ContentType().rfind("application/x-www-form-urlencoded", 0), 0u) << server.ContentType();
}

TEST(CurlHttpClient, ManyRequestsInFlightEachGetTheirOwnAnswer) {
    LocalServer server;
    CurlHttpClient client;
    constexpr int kRequests = 24;
    std::vector<std::optional<std::string>> answers(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        client.PostForm(
            server.Url("/echo"), {{"reply", "answer " + std::to_string(i)}}, 5,
            [&answers, i](const HttpResponse& r) { answers[i] = r.ok ? r.body : "failed: " + r.error; });
    }
    ASSERT_TRUE(PumpUntil(client, [&] {
        return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a.has_value(); });
    }));
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(answers[i], "answer " + std::to_string(i));
}

TEST(CurlHttpClient, RefusedConnectionFailsFastAndAnErrorStatusIsStillAnAnswer) {
    LocalServer server;
    RefusingPort refusing;
    CurlHttpClient client;
    EXPECT_TRUE(client.Reachable()) << "the loopback network is up";

    // The time-out is far beyond the pump's limit, so an answer at all means it failed fast.
    auto refused = PostAndWait(client, refusing.Url(), {{"a", "1"}}, 60);
    ASSERT_TRUE(refused) << "a refused connection waited for its time-out";
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->error.empty());
    EXPECT_TRUE(client.Reachable()) << "a server that refuses says nothing about the device's network";

    auto busy = PostAndWait(client, server.Url("/busy"), {{"a", "1"}}, 5);
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->ok) << "an error status is still an answer";
    EXPECT_EQ(busy->status, 500);
    EXPECT_EQ(busy->body, "busy");
}

TEST(CurlHttpClient, OnlyHttpUrlsAreFetched) {
    // A local file must neither be read nor written through a URL that came from outside.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ringfire-http-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file) << "untouched";
    CurlHttpClient client;
    const std::string urls[] = {"file://" + file.string(), "ftp://127.0.0.1/x", "not a url"};
    for (const std::string& url : urls) {
        auto answer = PostAndWait(client, url, {{"a", "1"}}, 5);
        ASSERT_TRUE(answer) << url;
        EXPECT_FALSE(answer->ok) << url;
        EXPECT_TRUE(answer->body.empty()) << url;
        EXPECT_FALSE(answer->error.empty()) << url;
    }
    std::string content;
    std::getline(std::ifstream(file), content);
    EXPECT_EQ(content, "untouched");
    std::filesystem::remove(file);
}

TEST(CurlHttpClient, SilentServerFailsAfterTheTimeout) {
    LocalServer server;
    CurlHttpClient client;
    const auto start = std::chrono::steady_clock::now();
    auto answer = PostAndWait(client, server.Url("/hang"), {{"a", "1"}}, 0.5);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(answer);
    EXPECT_FALSE(server.GateOpen()) << "the server never answered; the failure is the client's time-out";
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 0);
    EXPECT_FALSE(answer->error.empty());
    EXPECT_GE(elapsed, 450ms) << "gave up before its time-out";
}

TEST(CurlHttpClient, DeliverCompletionsNeverWaitsForTheNetwork) {
    LocalServer server;
    CurlHttpClient client;
    std::optional<HttpResponse> answer;
    client.PostForm(server.Url("/hang"), {{"a", "1"}}, 10, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(server.WaitForHangingHandler());

    // The server holds its answer until we open the gate, so each of these calls returning at
    // all shows that delivery does not wait for the request.
    for (int frame = 0; frame < 200; ++frame) client.DeliverCompletions();
    EXPECT_FALSE(answer.has_value());

    server.OpenGate();
    ASSERT_TRUE(PumpUntil(client, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->body, "late");
}

TEST(CurlHttpClient, CallbacksRunOnTheThreadThatDelivers) {
    LocalServer server;
    CurlHttpClient client;
    std::thread::id callbackThread;
    std::thread::id frameThread;
    std::thread frameLoop([&] {
        frameThread = std::this_thread::get_id();
        bool done = false;
        client.PostForm(server.Url("/echo"), {{"a", "1"}}, 5, [&](const HttpResponse&) {
            callbackThread = std::this_thread::get_id();
            done = true;
        });
        PumpUntil(client, [&] { return done; });
    });
    frameLoop.join();
    EXPECT_EQ(callbackThread, frameThread);
}

TEST(CurlHttpClient, DestructionAbortsTransfersInFlightAndRunsNoCallback) {
    LocalServer server;
    auto client = std::make_unique<CurlHttpClient>();
    bool called = false;
    client->PostForm(server.Url("/hang"), {{"a", "1"}}, 60, [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(server.WaitForHangingHandler());

    // The transfer would run for a minute; destruction must not wait for it.
    auto destroyed = std::async(std::launch::async, [&] { client.reset(); });
    ASSERT_EQ(destroyed.wait_for(10s), std::future_status::ready) << "destruction waited for the transfer";
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
