// The telemetry client against the real collection server: order and acknowledgement,
// resending a refused report at once and an unanswered one after 30 s of real time.
#include <gtest/gtest.h>

#include <thread>

#include "CollectServer.h"
#include "GameFixture.h"
#include "engine/net/CurlHttpClient.h"
#include "game/services/Net_http.h"

namespace {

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
    }
    ~TelemetryTest() override { world.reset(); }

    Net_http& Client(const CollectServer& server) {
        Net_http::defaultBaseUrl = server.baseUrl();
        Net_http* client = Net_http::instance();
        client->m_ip = server.baseUrl();
        return *client;
    }
    // A client whose queue holds only what the test puts there (past the first-launch sign-up).
    Net_http& EmptyClient(const CollectServer& server) {
        Net_http& client = Client(server);
        GameDate::Instance();
        client.messageDatas.clear();
        return client;
    }
    // Runs frames, letting real time pass for the network, until pred holds.
    template <class Pred>
    bool Until(Pred pred, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    static size_t CountPath(const nlohmann::ordered_json& reports, const std::string& path) {
        size_t n = 0;
        for (auto& r : reports) n += r["path"] == path;
        return n;
    }

    engine::CurlHttpClient http;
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
    auto reports = server.Reports();
    ASSERT_TRUE(emptied) << reports.dump() << " queue " << client.messageDatas.size() << " send " << client.is_send;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["path"], "game/signAdd");
    EXPECT_EQ(reports[1]["path"], "game/loginAdd");
    const char* signFields[] = {"game_id", "code",   "brand",          "model",     "memory",
                                "storage", "system", "system_version", "sign_time", "country"};
    auto& sign = reports[0]["form"];
    ASSERT_EQ(sign.size(), std::size(signFields));
    size_t i = 0;
    for (auto& [key, value] : sign.items()) {
        EXPECT_EQ(key, signFields[i++]);
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
    EXPECT_EQ(sign["code"], "device-1");
    EXPECT_EQ(sign["game_id"], "200502");
    EXPECT_FALSE(client.is_send);
}

TEST_F(TelemetryTest, RefusedReportIsSentAgainAndBlocksTheRest) {
    CollectServer server("reject");
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    client.SetInfo(Http_OP::UIINTERFACE, client.SetUI("MainPage"), 30);
    ASSERT_TRUE(Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 3; }));
    EXPECT_EQ(CountPath(server.Reports(), "game/interfaceAdd"), 0u) << "an unacknowledged head blocks the queue";
    server.SetMode("accept");
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }));
    EXPECT_EQ(CountPath(server.Reports(), "game/interfaceAdd"), 1u);
}

TEST_F(TelemetryTest, GarbledAnswerCountsAsRefused) {
    CollectServer server("garble");
    ASSERT_GT(server.port(), 0);
    Net_http& client = EmptyClient(server);
    client.SetInfo(Http_OP::LOGIN, client.SetLogin(), 30);
    ASSERT_TRUE(Until([&] { return CountPath(server.Reports(), "game/loginAdd") >= 2; }));
    EXPECT_EQ(client.messageDatas.size(), 1u);
}

TEST_F(TelemetryTest, ServerThatIsDownGetsTheReportAgainAfterThirtySeconds) {
    int port;
    {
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
    Frames(1);
    EXPECT_TRUE(client.is_send) << "a failed transfer waits for the countdown";

    CollectServer server("accept", port);
    ASSERT_EQ(server.port(), port);
    Frames(60 * 20);  // 20 more seconds: still waiting for the countdown
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1);
    EXPECT_EQ(server.Reports().size(), 0u);
    ASSERT_TRUE(Until([&] { return client.messageDatas.empty(); }, 60 * 15));
    EXPECT_EQ(CountPath(server.Reports(), "game/loginAdd"), 1u);
    EXPECT_GE(world->time().realtimeSinceStartup, 30.0);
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

TEST_F(TelemetryTest, AnswerParsing) {
    struct Case {
        const char* text;
        const char* rtd;
    } cases[] = {{R"({"RT_F":"x","RT_D":"1"})", "1"}, {R"({"RT_F":"x","RT_D":"0"})", "0"},
                 {R"({"RT_F":"x"})", ""},            {R"({"RT_D":1})", ""},
                 {"not json", ""},                    {"", ""}};
    for (auto& c : cases) EXPECT_EQ(Net_http::RectMessage(Http_OP::LOGIN, c.text), c.rtd) << c.text;
    EXPECT_EQ(Net_http::RectMessage(Http_OP::NULL_OP, R"({"RT_D":"1"})"), "0");
}

}  // namespace
