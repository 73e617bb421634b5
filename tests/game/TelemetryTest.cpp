// The telemetry client against the real collection server: order and acknowledgement, a
// refused report sent again after a growing pause, a failed transfer after 30 s of real time,
// nothing sent twice while a request is out, the queue kept across a restart and the log kept
// safe from what a server answers.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "CollectServer.h"
#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/data/KeepString.h"
#include "game/services/Net_http.h"
#include "platform/linux/CurlHttpClient.h"

namespace {

// Every text getter answers with something, so an empty field in a sign-up form comes from the
// client that fills it, not from the device.
class FullDevice : public engine::IDeviceInfo {
  public:
    std::string UniqueId() override { return "device-1"; }
    std::string CountryCode() override { return "CN"; }
    std::string Brand() override { return "Acme"; }
    std::string Model() override { return "Rocket 3"; }
    std::string RamInfo() override { return "8.0 GB"; }
    std::string RomInfo() override { return "128.0 GB"; }
    std::string OsVersion() override { return "6.1"; }
    std::string SystemName() override { return "Linux"; }
    bool HasAppStore() override { return false; }
    std::string SystemLanguage() override { return "zh"; }
};

class TelemetryTest : public GameFixture {
  protected:
    // Swaps the fixture's network and device for the real curl client and the complete device
    // before a test asks for the telemetry client or the game record.
    TelemetryTest() {
        world->services().http = &http;
        world->services().device = &fullDevice;
    }
    // The world belongs to the base class and would outlive http and fullDevice, which it holds by
    // pointer. Resetting it here, before those members are destroyed, keeps its teardown from
    // reaching them after they are gone.
    ~TelemetryTest() override { world.reset(); }

    // The address goes into the static default before instance() runs and into the returned client
    // as well, so m_ip names this server whether or not the client existed already.
    Net_http& Client(const CollectServer& server) {
        Net_http::defaultBaseUrl = server.baseUrl();
        Net_http* client = Net_http::instance();
        client->m_ip = server.baseUrl();
        return *client;
    }
    // A client whose queue holds only what the test puts there (past the first-launch sign-up).
    Net_http& EmptyClient(const CollectServer& server) {
        Net_http& client = Client(server);
        // The record has to be created before the queue is cleared: a later first call would put
        // the sign-up in among the test's own reports.
        GameDate::Instance();
        client.messageDatas.clear();
        return client;
    }
    // Runs frames, letting real time pass for the network, until pred holds.
    template <class Pred>
    bool Until(Pred pred, int frames = 600) {
        // At least one frame runs before pred is first asked. The default 600 frames are 10 s of
        // game time at 60 frames a second, well short of the 30 s countdown.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (pred()) return true;
            // Game time moves with the frames but the server answers in real time; without this
            // pause the frames could run out before an answer arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    static size_t CountPath(const nlohmann::ordered_json& reports, const std::string& path) {
        size_t n = 0;
        // Each comparison adds 0 or 1, so a report that was posted three times counts three times.
        for (auto& r : reports) n += r["path"] == path;
        return n;
    }

    platform::CurlHttpClient http;
    FullDevice fullDevice;
};

TEST_F(TelemetryTest, ReportsArriveInQueueOrderWithEveryFieldFilled) {
    CollectServer server;
    ASSERT_GT(server.port(), 0);
    Net_http& client = Client(server);
    GameDate::Instance();  // first launch queues the device sign-up
    ASSERT_EQ(client.messageDatas.size(), 1u);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    bool emptied = Until([&] { return client.messageDatas.empty(); });
    // Taken before the assertion so that a failure can show what did reach the server.
    auto reports = server.Reports();
    ASSERT_TRUE(emptied) << reports.dump() << " queue " << client.messageDatas.size() << " send "
                         << client.is_send;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["path"], "game/signAdd");
    EXPECT_EQ(reports[1]["path"], "game/loginAdd");
    const char* signFields[] = {"game_id", "code",   "brand",          "model",     "memory",
                                "storage", "system", "system_version", "sign_time", "country"};
    auto& sign = reports[0]["form"];
    // Stops the test on a wrong field count, which keeps signFields[i++] below from running past
    // its ten names.
    ASSERT_EQ(sign.size(), std::size(signFields));
    size_t i = 0;
    for (auto& [key, value] : sign.items()) {
        // The order can be compared because ordered_json keeps the fields in the order they were
        // inserted.
        EXPECT_EQ(key, signFields[i++]);
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
    EXPECT_EQ(sign["code"], "device-1");
    EXPECT_EQ(sign["game_id"], "200502");
    EXPECT_FALSE(client.is_send);
}

TEST_F(TelemetryTest, RefusedReportIsSentAgainAfterAPauseAndBlocksTheRest) {
    CollectServer server("reject");
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    client.SetInfo(Http_OP::UIINTERFACE, client.SetUI("MainPage"), 30);
    // A third try means two refusals have been handled. With pauses of 1 s and 2 s the tries fall
    // at about 0, 1 and 3 s, inside the 10 s that Until allows.
    ASSERT_TRUE(Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 3; }));
    EXPECT_EQ(CountPath(server.Reports(), "game/interfaceAdd"), 0u)
        << "an unacknowledged head blocks the queue";
    server.SetMode("accept");
    // The pause has grown to 4 s by now, so acceptance comes only with the next try; the new 600
    // frames leave room for it.
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }));
    EXPECT_EQ(CountPath(server.Reports(), "game/interfaceAdd"), 1u);
}

TEST_F(TelemetryTest, GarbledAnswerCountsAsRefused) {
    CollectServer server("garble");
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    // A second post within 10 s can't come from the 30 s countdown, so it shows that the
    // unreadable answer took the short refusal pause. The report is still queued afterwards.
    ASSERT_TRUE(Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 2; }));
    EXPECT_EQ(client.messageDatas.size(), 1u);
}

TEST_F(TelemetryTest, ServerThatIsDownGetsTheReportAgainAfterThirtySeconds) {
    int port;
    {
        // The probe only finds a free port; leaving the block shuts it down, and the number is
        // used again below for the server that comes back.
        CollectServer probe;
        port = probe.port();
    }  // the server is gone: connections are refused
    ASSERT_GT(port, 0);
    Net_http::defaultBaseUrl = "http://127.0.0.1:" + std::to_string(port) + "/collect/log/";
    Net_http& client = *Net_http::instance();
    client.m_ip = Net_http::defaultBaseUrl;
    GameDate::Instance();
    client.messageDatas.clear();
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    Frames(60);  // the first attempt fails
    // Gives the refused connection real time to finish; the single frame after it lets the client
    // take in the failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1);
    EXPECT_TRUE(client.is_send) << "a failed transfer waits for the countdown";

    CollectServer server("accept", port);
    ASSERT_EQ(server.port(), port);
    // With the 61 frames already run this makes about 21 s, still below 30. The later wait adds up
    // to 15 s, enough to pass the countdown.
    Frames(60 * 20);  // 20 more seconds: still waiting for the countdown
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1);
    EXPECT_EQ(server.Reports().size(), 0u);
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }, 60 * 15));
    // Exactly one, because the first attempt met a closed port and never reached this server.
    EXPECT_EQ(CountPath(server.Reports(), "game/loginAdd"), 1u);
    EXPECT_GE(world->time().realtimeSinceStartup, 30.0);
}

TEST_F(TelemetryTest, AnHttpErrorStatusIsAFailedTransferRetriedWhenTheCountdownRunsOut) {
    CollectServer server("error");  // status 500 with a body that would accept
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    ASSERT_TRUE(
        Until([&] { return CountPath(server.Reports(), "game/loginAdd") == 1 && !client.InFlight(); }));
    EXPECT_EQ(client.messageDatas.size(), 1u) << "a 500 is no acceptance";
    EXPECT_TRUE(client.is_send);
    Frames(60 * 20);
    EXPECT_EQ(CountPath(server.Reports(), "game/loginAdd"), 1u) << "nothing more before the countdown ends";
    server.SetMode("accept");
    // About 20 s have passed since the failure, so 15 more carry the client over the 30 s mark.
    // The second post is the accepted one.
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }, 60 * 15));
    EXPECT_EQ(CountPath(server.Reports(), "game/loginAdd"), 2u);
}

TEST_F(TelemetryTest, RefusalsArePacedOneSecondDoublingToThirtyAndAnAcceptanceResetsThePace) {
    CollectServer server("reject");
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    // In 70 s of game time the tries fall at 0, 1, 3, 7, 15, 31 and 61 s.
    for (int frame = 0; frame < 60 * 70; ++frame) {
        Frames(1);
        // Waiting here gives the server real time to answer, so a try doesn't stay out while the
        // outer loop races through game seconds. These extra frames also advance game time, which
        // is why the count below is a range around seven.
        if (client.InFlight()) Until([&] { return !client.InFlight(); }, 200);
    }
    const size_t posts = CountPath(server.Reports(), "game/loginAdd");
    EXPECT_GE(posts, 6u);
    EXPECT_LE(posts, 8u);
    // The pauses run 1, 2, 4, 8 and 16 s; the next doubling would give 32 and is held at 30.
    EXPECT_EQ(client.NextPause(), Net_http::kLongestPause);
    server.SetMode("accept");
    // Forty seconds of frames outlast the longest pause, so the next try is sure to fall inside
    // the wait.
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }, 60 * 40));
    EXPECT_EQ(client.NextPause(), Net_http::kFirstPause);
}

TEST_F(TelemetryTest, ASlowServerGetsEachReportOnce) {
    CollectServer server("slow");  // 1.5 s per answer: a hundred seconds of game time
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    client.SetInfo(Http_OP::UIINTERFACE, client.SetUI("MainPage"), 30);
    // Frames run as fast as they can: game time races past the countdown while each answer is out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!client.messageDatas.empty() && std::chrono::steady_clock::now() < until) Frames(1);
    ASSERT_TRUE(client.messageDatas.empty());
    EXPECT_GT(world->time().realtimeSinceStartup, 60.0) << "game time ran past the countdown meanwhile";
    auto reports = server.Reports();
    // One post each, although the countdown had time to expire: an expired countdown must not
    // resend a report whose request is still out.
    EXPECT_EQ(CountPath(reports, "game/loginAdd"), 1u) << reports.dump();
    EXPECT_EQ(CountPath(reports, "game/interfaceAdd"), 1u) << reports.dump();
}

TEST_F(TelemetryTest, ReportsNotSentBeforeTheGameEndsGoOutInOrderAfterTheNextStart) {
    engine::OfflineHttpClient offline;
    world->services().http = &offline;
    Net_http& first = *Net_http::instance();
    GameDate::Instance();  // a first launch, offline: the one device sign-up is queued
    first.SetInfo(Http_OP::LOGIN, first.SetLogin(), 30);
    Frames(60);

    // The game ends; the next start has a network and a record, so it signs up no more.
    CollectServer server;
    ASSERT_GT(server.port(), 0);
    // The old world goes first, then the game's state is reset, and only then is a new world
    // built, so the new client can get the earlier reports only from what was stored.
    world.reset();
    ResetGameState();
    engine::Services services = Services();
    services.device = &fullDevice;
    services.http = &http;
    world = std::make_unique<engine::World>(services);
    GameDate::Instance();
    // Client() rather than EmptyClient(), since clearing the queue would throw away the restored
    // reports this test is about.
    Net_http& next = Client(server);
    next.SetInfo(Http_OP::UIINTERFACE, next.SetUI("MainPage"), 30);
    ASSERT_TRUE(Until([&] { return next.messageDatas.empty(); }));
    auto reports = server.Reports();
    // Two reports from the first run and one from the second; a repeated sign-up would make four.
    ASSERT_EQ(reports.size(), 3u) << reports.dump();
    EXPECT_EQ(reports[0]["path"], "game/signAdd");
    EXPECT_EQ(reports[1]["path"], "game/loginAdd");
    EXPECT_EQ(reports[2]["path"], "game/interfaceAdd");
    // An empty queue in memory doesn't prove the stored copies are gone, and a leftover would be
    // sent again at the next start, so the store's keys are checked too.
    for (const std::string& key : store->Keys())
        EXPECT_FALSE(KeepString::IsTelemetryKey(key)) << key << ": accepted reports are no longer kept";
}

TEST_F(TelemetryTest, AnswersReachTheLogCutShortWithControlCharactersEscaped) {
    struct Case {
        std::string answer, logged;
    };
    // The cases are plain text left unchanged, control characters turned into visible escapes, and
    // 300 bytes cut to the first 200 with the full length appended.
    const std::vector<Case> cases = {
        {R"({"RT_D":"1"})", R"({"RT_D":"1"})"},
        {"ok\n[error] forged\r\x1b[2J\t\x7f", "ok\\n[error] forged\\r\\x1b[2J\\t\\x7f"},
        {std::string(300, 'a'), std::string(200, 'a') + "... (300 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Net_http::LoggableText(c.answer), c.logged);

    CollectServer server("flood");  // 3 MB answers full of line breaks
    ASSERT_GT(server.port(), 0);
    // The process id in the name keeps test runs going on at the same time out of each other's
    // log.
    const std::string logFile = (std::filesystem::temp_directory_path() /
                                 ("ringfire-telemetry-log-" + std::to_string(::getpid()) + ".txt"))
                                    .string();
    engine::Log::SetEnabled(true);
    engine::Log::SetFile(logFile);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 2 && !client.InFlight(); }, 60 * 10);
    // Logging ends before the file is read back, so nothing is added to it during the checks.
    engine::Log::SetFile("");
    engine::Log::SetEnabled(false);
    std::ifstream in(logFile);
    std::string line;
    size_t bytes = 0;
    while (std::getline(in, line)) {
        bytes += line.size();
        // rfind with position 0 matches only at the start of a line: the forged text may appear
        // inside an entry, but must not begin one.
        EXPECT_NE(line.rfind("[error] forged", 0), 0u) << "a forged line in the log";
    }
    std::filesystem::remove(logFile);
    // Two answers logged whole would be about 6 MB, so this bound fails if even one gets through
    // uncut.
    EXPECT_LT(bytes, 20000u);
}

TEST_F(TelemetryTest, ScreenReportCarriesGameSecondsSinceThePreviousOne) {
    Net_http& client = *Net_http::instance();
    Frames(90);
    HttpForm first = client.SetUI("MainPage");
    EXPECT_EQ(first.back().first, "time");
    EXPECT_NEAR(std::stof(first.back().second), 1.5f, 0.05f);
    Frames(30);
    EXPECT_NEAR(std::stof(client.SetUI("shopUI").back().second), 0.5f, 0.05f);
}

// RT_D counts only when it is a string: the number 1, a missing field and text that isn't JSON all
// give an empty result, which differs from an explicit "0".
TEST_F(TelemetryTest, AnswerParsing) {
    struct Case {
        const char* text;
        const char* rtd;
    } cases[] = {{R"({"RT_F":"x","RT_D":"1"})", "1"},
                 {R"({"RT_F":"x","RT_D":"0"})", "0"},
                 {R"({"RT_F":"x"})", ""},
                 {R"({"RT_D":1})", ""},
                 {"not json", ""},
                 {"", ""}};
    for (auto& c : cases) EXPECT_EQ(Net_http::RectMessage(Http_OP::LOGIN, c.text), c.rtd) << c.text;
    // Without an operation the result is "0" even though the answer carries "1".
    EXPECT_EQ(Net_http::RectMessage(Http_OP::NULL_OP, R"({"RT_D":"1"})"), "0");
}

}  // namespace
