// The telemetry client against the real collection server: order and acknowledgement, a
// refused report sent again after a growing pause, a failed transfer after 30 s of real time,
// nothing sent twice while a request is out, one id per report on every try, the queue kept
// across a restart and within its bounds, and the log and the frame kept safe from what a
// server answers.
//
// The countdowns count real time. Most cases here let the fixture's frames stand for it (a
// clock that follows the world's time); the case about real time uses the real clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

#include "CollectServer.h"
#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/data/KeepString.h"
#include "game/services/KeptQueueLimit.h"
#include "game/services/Net_http.h"
#include "platform/linux/CurlHttpClient.h"

namespace {

// Drives the Net_http singleton frame by frame against a CollectServer on this machine. Tests
// build a form with calls such as SetLogin or SetUI, queue it with SetInfo and run frames; the
// client posts the head of messageDatas and removes it once the server accepts it. Results are
// read from the server's Reports() and from the queue itself. The base address and the clock are
// static, so the fixture sets them for each test, and GameDate must exist before a queue is
// emptied because a first launch queues a sign-up. The device below answers with fixed, non-empty
// values so that form fields can be checked as filled.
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
    TelemetryTest() {
        world->services().http = &http;
        world->services().device = &fullDevice;
        // Thirty seconds of countdown pass in 1800 frames, whatever the machine's speed. Some
        // tests destroy the world and build another, so the clock reads zero while there is none.
        Net_http::realNow = [this] {
            const double seconds = world ? world->time().realtimeSinceStartup : 0.0;
            return std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds)));
        };
    }
    ~TelemetryTest() override {
        // The world belongs to the base class and would be destroyed after http and fullDevice, to
        // which its services point, so it is ended here first. The clock is replaced afterwards
        // because the old one captures this fixture and must not be called once it is gone.
        world.reset();
        Net_http::realNow = [] { return std::chrono::steady_clock::now(); };
    }

    Net_http& Client(const CollectServer& server) {
        // The address is set in both places so that it holds whether instance() creates the client
        // now or returns one that exists already.
        Net_http::defaultBaseUrl = server.baseUrl();
        Net_http* client = Net_http::instance();
        client->m_ip = server.baseUrl();
        return *client;
    }
    // A client whose queue holds only what the test puts there (past the first-launch sign-up).
    Net_http& EmptyClient(const CollectServer& server) {
        Net_http& client = Client(server);
        // Must come before the clear: on a first launch it queues the device sign-up, which would
        // otherwise turn up in the queue later and upset the counts.
        GameDate::Instance();
        client.messageDatas.clear();
        return client;
    }
    // Runs frames, letting real time pass for the network, until pred holds.
    template <class Pred>
    bool Until(Pred pred, int frames = 600) {
        // A frame runs before the first check, so pred is never tested on stale state alone. The
        // sleep gives the server and the transfer real time to proceed. The default 600 frames are
        // ten seconds of game time, enough for the first few pauses after a refusal but well short
        // of the 30 s countdown; tests that wait for the countdown pass more.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // One id in the set after several tries means that the tries shared it. A report without the
    // field adds an empty string, so a missing id shows up as a second member.
    static std::set<std::string> ReportIds(const nlohmann::ordered_json& reports, const std::string& path) {
        std::set<std::string> ids;
        for (auto& r : reports)
            if (r["path"] == path) ids.insert(r["form"].value(Net_http::kReportIdField, std::string()));
        return ids;
    }
    static size_t CountPath(const nlohmann::ordered_json& reports, const std::string& path) {
        size_t n = 0;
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
    // Copied before the assertion so that a failure message can show what did arrive.
    auto reports = server.Reports();
    ASSERT_TRUE(emptied) << reports.dump() << " queue " << client.messageDatas.size() << " send "
                         << client.is_send;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["path"], "game/signAdd");
    EXPECT_EQ(reports[1]["path"], "game/loginAdd");
    // The kind's own fields, then the report's id.
    const char* signFields[] = {"game_id", "code",           "brand",     "model",   "memory",   "storage",
                                "system",  "system_version", "sign_time", "country", "report_id"};
    auto& sign = reports[0]["form"];
    // The size must match before the loop, since signFields is indexed without a bound of its own.
    // ordered_json keeps the order of the posted fields, so their sequence is checked too.
    ASSERT_EQ(sign.size(), std::size(signFields));
    size_t i = 0;
    for (auto& [key, value] : sign.items()) {
        EXPECT_EQ(key, signFields[i++]);
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
    EXPECT_EQ(sign["code"], "device-1");
    EXPECT_EQ(sign["game_id"], "200502");
    EXPECT_NE(sign["report_id"], reports[1]["form"]["report_id"]);
    EXPECT_FALSE(client.is_send);
}

TEST_F(TelemetryTest, RefusedReportIsSentAgainAfterAPauseAndBlocksTheRest) {
    CollectServer server("reject");
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    client.SetInfo(Http_OP::UIINTERFACE, client.SetUI("MainPage"), 30);
    // Pauses of 1 and 2 s put the first three tries at about 0, 1 and 3 s, inside the ten seconds
    // that Until allows. The screen report must still be unsent by then.
    ASSERT_TRUE(Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 3; }));
    EXPECT_EQ(CountPath(server.Reports(), "game/interfaceAdd"), 0u)
        << "an unacknowledged head blocks the queue";
    EXPECT_EQ(ReportIds(server.Reports(), "game/loginAdd").size(), 1u) << "every try carries the report's id";
    // The next try is due about 4 s after the third, so the default wait is enough for the login
    // to be taken and the screen report to follow it.
    server.SetMode("accept");
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }));
    EXPECT_EQ(CountPath(server.Reports(), "game/interfaceAdd"), 1u);
}

TEST_F(TelemetryTest, GarbledAnswerCountsAsRefused) {
    CollectServer server("garble");
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    // A second try within ten seconds shows that the unreadable answer took the short pause of a
    // refusal and not the 30 s countdown of a failed transfer.
    ASSERT_TRUE(Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 2; }));
    EXPECT_EQ(client.messageDatas.size(), 1u);
}

TEST_F(TelemetryTest, ServerThatIsDownGetsTheReportAgainAfterThirtySeconds) {
    int port;
    {
        // This server only finds a free port. It is destroyed at the end of the block, so the port
        // is known but nobody listens on it.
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
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The transfer may end during the sleep, but the client notices it in a frame, so one more has
    // to run before is_send is read.
    Frames(1);
    EXPECT_TRUE(client.is_send) << "a failed transfer waits for the countdown";

    // The same port again, so the address the client already holds now leads to a working server
    // and only the countdown keeps the report back.
    CollectServer server("accept", port);
    ASSERT_EQ(server.port(), port);
    Frames(60 * 20);  // 20 more seconds: still waiting for the countdown
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1);
    EXPECT_EQ(server.Reports().size(), 0u);
    // About 21 s have passed, and 15 more take the time over the 30 s mark. The check on
    // realtimeSinceStartup below makes sure the report did not get through early.
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }, 60 * 15));
    EXPECT_EQ(CountPath(server.Reports(), "game/loginAdd"), 1u);
    EXPECT_GE(world->time().realtimeSinceStartup, 30.0);
}

TEST_F(TelemetryTest, AnHttpErrorStatusIsAFailedTransferRetriedWhenTheCountdownRunsOut) {
    CollectServer server("error");  // status 500 with a body that would accept
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    // Both conditions are needed: the server records the report before the client has read the
    // answer, so the count alone could be right while the request is still out.
    ASSERT_TRUE(
        Until([&] { return CountPath(server.Reports(), "game/loginAdd") == 1 && !client.InFlight(); }));
    EXPECT_EQ(client.messageDatas.size(), 1u) << "a 500 is no acceptance";
    EXPECT_TRUE(client.is_send);
    // Twenty seconds would hold several tries at the pace of refusals, so a count that stays at 1
    // shows that the status decided and the body was not taken as an answer.
    Frames(60 * 20);
    EXPECT_EQ(CountPath(server.Reports(), "game/loginAdd"), 1u) << "nothing more before the countdown ends";
    server.SetMode("accept");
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
        // Waits for each answer before going on, so slow transfers do not eat into the pauses
        // being counted. The frames run in here add to the game time, which is why the number of
        // posts is checked as a range around the expected seven.
        if (client.InFlight()) Until([&] { return !client.InFlight(); }, 200);
    }
    const size_t posts = CountPath(server.Reports(), "game/loginAdd");
    EXPECT_GE(posts, 6u);
    EXPECT_LE(posts, 8u);
    // The pause doubles through 1, 2, 4, 8 and 16 s; the next step would be 32, so it is held at
    // 30 and stays there.
    EXPECT_EQ(client.NextPause(), Net_http::kLongestPause);
    server.SetMode("accept");
    // Forty seconds, because the next try may be a full longest pause away.
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }, 60 * 40));
    EXPECT_EQ(client.NextPause(), Net_http::kFirstPause);
}

TEST_F(TelemetryTest, ASlowServerGetsEachReportOnce) {
    // With the fixture's clock the countdown would run out while an answer is still on its way.
    // Real time is what has to protect the request here.
    Net_http::realNow = [] { return std::chrono::steady_clock::now(); };
    CollectServer server("slow");  // 1.5 s per answer: a hundred seconds of game time
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    client.SetInfo(Http_OP::UIINTERFACE, client.SetUI("MainPage"), 30);
    // Frames run as fast as they can: game time races past the countdown while each answer is out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!client.messageDatas.empty() && std::chrono::steady_clock::now() < until) Frames(1);
    ASSERT_TRUE(client.messageDatas.empty());
    // Without this the test could pass on a slow machine where game time never got beyond the
    // countdown, and so prove nothing.
    EXPECT_GT(world->time().realtimeSinceStartup, 60.0) << "game time ran past the countdown meanwhile";
    auto reports = server.Reports();
    EXPECT_EQ(CountPath(reports, "game/loginAdd"), 1u) << reports.dump();
    EXPECT_EQ(CountPath(reports, "game/interfaceAdd"), 1u) << reports.dump();
}

TEST_F(TelemetryTest, ReportsNotSentBeforeTheGameEndsGoOutInOrderAfterTheNextStart) {
    engine::OfflineHttpClient offline;
    // Put in place before instance() is called, so the first client has no network from the start.
    world->services().http = &offline;
    Net_http& first = *Net_http::instance();
    GameDate::Instance();  // a first launch, offline: the one device sign-up is queued
    first.SetInfo(Http_OP::LOGIN, first.SetLogin(), 30);
    Frames(60);

    // The game ends; the next start has a network and a record, so it signs up no more.
    CollectServer server;
    ASSERT_GT(server.port(), 0);
    // The world ends first, then the game's state is reset, and only then is a new world built.
    // The reference named first must not be used after this. The store lives on, and through it
    // the sign-up and the login reach the next client.
    world.reset();
    ResetGameState();
    engine::Services services = Services();
    services.device = &fullDevice;
    services.http = &http;
    world = std::make_unique<engine::World>(services);
    GameDate::Instance();
    Net_http& next = Client(server);
    next.SetInfo(Http_OP::UIINTERFACE, next.SetUI("MainPage"), 30);
    ASSERT_TRUE(Until([&] { return next.messageDatas.empty(); }));
    auto reports = server.Reports();
    // Two reports from the first run and one from the second. A fourth would mean that the second
    // start signed the device up again.
    ASSERT_EQ(reports.size(), 3u) << reports.dump();
    EXPECT_EQ(reports[0]["path"], "game/signAdd");
    EXPECT_EQ(reports[1]["path"], "game/loginAdd");
    EXPECT_EQ(reports[2]["path"], "game/interfaceAdd");
    for (const std::string& key : store->Keys())
        EXPECT_FALSE(KeepString::IsKeptReportKey(key)) << key << ": accepted reports are no longer kept";
}

TEST_F(TelemetryTest, AnswersReachTheLogCutShortWithControlCharactersEscaped) {
    struct Case {
        std::string answer, logged;
    };
    // Line breaks, escape and delete characters become visible text, while printable characters
    // such as the "[2J" after an escape stay as they are. Long answers keep 200 characters and
    // then state their full size in bytes.
    const std::vector<Case> cases = {
        {R"({"RT_D":"1"})", R"({"RT_D":"1"})"},
        {"ok\n[error] forged\r\x1b[2J\t\x7f", "ok\\n[error] forged\\r\\x1b[2J\\t\\x7f"},
        {std::string(300, 'a'), std::string(200, 'a') + "... (300 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Net_http::LoggableText(c.answer), c.logged);

    CollectServer server("flood");  // 3 MB answers full of line breaks
    ASSERT_GT(server.port(), 0);
    // The process id in the name keeps test runs that go on at the same time from writing to one
    // file.
    const std::string logFile = (std::filesystem::temp_directory_path() /
                                 ("ringfire-telemetry-log-" + std::to_string(::getpid()) + ".txt"))
                                    .string();
    engine::Log::SetEnabled(true);
    engine::Log::SetFile(logFile);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 2 && !client.InFlight(); }, 60 * 10);
    // The log file is let go before it is read back, and logging is switched off so that later
    // tests do not write to it.
    engine::Log::SetFile("");
    engine::Log::SetEnabled(false);
    std::ifstream in(logFile);
    std::string line;
    size_t bytes = 0;
    while (std::getline(in, line)) {
        bytes += line.size();
        // rfind with position 0 can match at the start of the line only, so the text may appear
        // inside an entry but must not begin one.
        EXPECT_NE(line.rfind("[error] forged", 0), 0u) << "a forged line in the log";
    }
    std::filesystem::remove(logFile);
    // One unshortened answer of 3 MB would go far over this.
    EXPECT_LT(bytes, 20000u);
}

TEST_F(TelemetryTest, ScreenReportCarriesGameSecondsSinceThePreviousOne) {
    Net_http& client = *Net_http::instance();
    // The fixture runs 60 frames to the second, so 90 frames are 1.5 s. The first call also
    // restarts the measure, and the 30 frames after it give 0.5 s and not 2.
    Frames(90);
    HttpForm first = client.SetUI("MainPage");
    EXPECT_EQ(first.back().first, "time");
    EXPECT_NEAR(std::stof(first.back().second), 1.5f, 0.05f);
    Frames(30);
    EXPECT_NEAR(std::stof(client.SetUI("shopUI").back().second), 0.5f, 0.05f);
}

TEST_F(TelemetryTest, AnswerParsing) {
    struct Case {
        std::string text;
        const char* rtd;
    } cases[] = {{R"({"RT_F":"x","RT_D":"1"})", "1"},
                 {R"({"RT_F":"x","RT_D":"0"})", "0"},
                 {R"({"RT_F":"x"})", ""},
                 {R"({"RT_D":1})", ""},
                 {"not json", ""},
                 {"", ""},
                 // More than a two-member answer needs, in size or depth, is refused unread.
                 {R"({"RT_F":"x","RT_D":"1","pad":")" + std::string(5000, ' ') + R"("})", ""},
                 {R"({"RT_D":"1","x":[[[[[[[[[[1]]]]]]]]]]})", ""}};
    // An empty result covers both a missing RT_D and one that is not a string, such as the bare
    // number 1. The padded and the deeply nested texts are valid JSON with an accepting RT_D, so
    // only the limits can turn them down.
    for (auto& c : cases) EXPECT_EQ(Net_http::RectMessage(Http_OP::LOGIN, c.text), c.rtd) << c.text;
    // The null operation gives "0" even for an answer that accepts.
    EXPECT_EQ(Net_http::RectMessage(Http_OP::NULL_OP, R"({"RT_D":"1"})"), "0");
}

TEST_F(TelemetryTest, HeadlessFramesDoNotHurryTheRetryCountdown) {
    Net_http::realNow = [] { return std::chrono::steady_clock::now(); };
    CollectServer server("error");  // every transfer fails: the head waits for the countdown
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    // Seventy seconds of frames, run in far less real time.
    for (int frame = 0; frame < 60 * 70; ++frame) {
        Frames(1);
        // Lets the failed transfer finish, so that what holds back a second try is the countdown
        // and not a request still out.
        if (client.InFlight()) Until([&] { return !client.InFlight(); }, 200);
    }
    EXPECT_EQ(CountPath(server.Reports(), "game/loginAdd"), 1u) << "thirty real seconds have not passed";
}

TEST_F(TelemetryTest, TheCollectionServerStoresATakenReportOnce) {
    CollectServer server;
    ASSERT_GT(server.port(), 0);
    httplib::Client http("127.0.0.1", server.port());
    const char* withId = "game_id=1&device_code=d&login_time=t&country=CN&report_id=abc";
    const char* withoutId = "game_id=1&device_code=d&login_time=t&country=CN";
    // The first post is stored, the second repeats its id and is answered "1" without being
    // stored, and the two without an id are both stored. That makes three reports and one counted
    // repeat.
    for (const char* body : {withId, withId, withoutId, withoutId}) {
        auto res = http.Post("/collect/log/game/loginAdd", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(Net_http::RectMessage(Http_OP::LOGIN, res->body), "1") << "a repeat is answered as taken";
    }
    EXPECT_EQ(server.Reports().size(), 3u) << "the repeated id is stored once, reports without one always";
    EXPECT_EQ(http.Get("/control/repeats")->body, "1");
}

TEST(KeptQueueLimitTest, DropsTheOldestLoginsAndScreensFirstAndNeverSignUpOrPurchases) {
    // The source matters for PROP reports: "IAP" marks a purchase, which is kept, while "Consume"
    // may be dropped.
    auto report = [](Http_OP op, const char* source = "") {
        MessageData m;
        m._OP = op;
        m._dic = {{"prop_source", source}};
        return m;
    };
    const MessageData L = report(Http_OP::LOGIN), U = report(Http_OP::UIINTERFACE),
                      V = report(Http_OP::LEVEL), S = report(Http_OP::EQUIPSIGN),
                      P = report(Http_OP::PROP, "IAP"), C = report(Http_OP::PROP, "Consume");
    struct Case {
        std::deque<MessageData> queue;
        size_t most;
        std::vector<size_t> dropped;
    };
    // In the second case five reports must become three: index 0 is a login but is the head, so
    // the login at 2 and the screen at 3 go. In the third only one login is free to go, index 3,
    // and the level at 1 makes up the number. In the fourth dropping the level still leaves four
    // reports over a bound of two.
    const Case cases[] = {
        {{L, U, V}, 3, {}},            // within the bound
        {{L, V, L, U, C}, 3, {2, 3}},  // logins and screens first, oldest first, never the head
        {{L, V, C, L}, 2, {3, 1}},     // then the other kinds, oldest first
        {{S, P, S, P, V}, 2, {4}},     // sign-ups and purchases stay even over the bound
        {{U, U, U, U, U, U}, 1, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // The table lists indexes in the order they are given up, but ToDrop returns them
        // ascending.
        std::vector<size_t> expected = c.dropped;
        std::sort(expected.begin(), expected.end());
        // A megabyte is far more than these small queues take, so the count alone decides here.
        EXPECT_EQ(KeptQueueLimit::ToDrop(c.queue, c.most, 1 << 20), expected)
            << c.queue.size() << " " << c.most;
    }
    // The byte bound alone: each report here is ~50 bytes.
    const std::deque<MessageData> queue = {L, U, U, U};
    // Room for two reports of this size and a count that never bites: the head and the newest
    // stay, and the two between them go.
    EXPECT_EQ(KeptQueueLimit::ToDrop(queue, 100, 2 * KeptQueueLimit::SizeOf(U)), (std::vector<size_t>{1, 2}));
}

TEST_F(TelemetryTest, AnOfflineQueueStaysWithinItsBoundsInMemoryAndInTheStore) {
    engine::OfflineHttpClient offline;
    world->services().http = &offline;
    Net_http& client = *Net_http::instance();
    GameDate::Instance();  // the device's sign-up
    // Queues 306 reports after the sign-up: six purchases and a hundred each of levels, logins and
    // screens. The last index, 299, leaves a remainder of 2, so the newest report is a screen.
    for (int i = 0; i < 300; ++i) {
        if (i % 50 == 0) client.SetInfo(Http_OP::PROP, client.SetProp("Item_0", "1", "6000", "IAP"), 30);
        client.SetInfo(i % 3 == 0   ? Http_OP::LEVEL
                       : i % 3 == 1 ? Http_OP::LOGIN
                                    : Http_OP::UIINTERFACE,
                       i % 3 == 0   ? client.SetLevel(i, "t")
                       : i % 3 == 1 ? client.SetLogin()
                                    : client.SetUI("x"),
                       30);
    }
    Frames(60);
    auto count = [&](Http_OP op) {
        return std::count_if(client.messageDatas.begin(), client.messageDatas.end(),
                             [op](const MessageData& m) { return m._OP == op; });
    };
    EXPECT_EQ(client.messageDatas.size(), KeptQueueLimit::kMostReports);
    size_t bytes = 0;
    for (const MessageData& m : client.messageDatas) bytes += KeptQueueLimit::SizeOf(m);
    EXPECT_LE(bytes, KeptQueueLimit::kMostBytes);
    EXPECT_EQ(client.messageDatas.front()._OP, Http_OP::EQUIPSIGN);
    EXPECT_EQ(count(Http_OP::PROP), 6) << "purchases are kept";
    EXPECT_EQ(count(Http_OP::LEVEL), 100) << "levels go only once no login or screen is left to drop";
    EXPECT_EQ(client.messageDatas.back()._OP, Http_OP::UIINTERFACE) << "the newest reports stay";
    size_t kept = 0;
    for (const std::string& key : store->Keys()) kept += KeepString::IsKeptReportKey(key);
    // The store holds one key per queued report. A key left behind by a dropped report would bring
    // it back at the next start.
    EXPECT_EQ(kept, client.messageDatas.size()) << "what the queue dropped, the store dropped";

    // A store kept from before the bounds (or written by hand) is trimmed on the next start.
    {
        auto batch = GameDate::BeginBatch();
        // The numbers are padded to 20 digits so that keys sort as text in the same order as by
        // number, and they start high enough to come after the reports already kept.
        for (int i = 0; i < 1200; ++i)
            store->SetString(fmt::format("{}{:020}", KeepString::telemetryQueueStr, 100000 + i),
                             R"({"op":6,"timeout":30,"form":[["login_time","t"]]})");
    }
    world.reset();
    ResetGameState();
    world = std::make_unique<engine::World>(Services());
    // Set before instance(), which reads the kept reports back and trims them. No frame runs
    // before the checks, so the trimming cannot depend on sending.
    world->services().http = &offline;
    Net_http& next = *Net_http::instance();
    EXPECT_LE(next.messageDatas.size(), KeptQueueLimit::kMostReports);
    kept = 0;
    for (const std::string& key : store->Keys()) kept += KeepString::IsKeptReportKey(key);
    // The surplus must leave the store as well as the queue, or it would be read and trimmed again
    // at each start.
    EXPECT_EQ(kept, next.messageDatas.size());
}

}  // namespace
