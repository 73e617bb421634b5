// Killed at random while buying, selling and levelling partners: how often does the next start
// find a consistent save?
//
// A child plays a fixed, seeded run of player actions on the merge board and the partner screen
// (purchases, sales, gold and video partner steps) against a real settings file. A first child
// plays it to the end and reports the stored state after every action; then each further child
// plays it again and is killed (SIGKILL) after a random delay. The store it leaves must equal
// the state after one of the actions: anything else is a torn save.
//
//   save_kills [--kills N] [--actions N] [--assets DIR] [--seed N]
// Prints one line per hundred kills and a summary; exits 1 when any restart was torn.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Clock.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/Renderer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/FriendUI.h"
#include "game/board/UpLvPanel.h"
#include "game/core/Globe.h"
#include "game/core/Manager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/services/AdProvider.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/SdkStartup.h"
#include "platform/linux/FolderAssetSource.h"

namespace {

namespace fs = std::filesystem;

struct Settings {
    int kills = 1000;
    int actions = 60;
    unsigned seed = 7;
    std::string assets = RINGFIRE_SOURCE_ASSETS;
};

// The whole store as one value, so two states compare by their hash.
uint64_t StateHash(const engine::SettingsStore& store) {
    std::string text;
    for (const std::string& key : store.Keys()) {
        text += key;
        text += store.IsInt(key) ? "\x01" + std::to_string(store.GetInt(key)) : "\x02" + store.GetString(key);
        text += '\0';
    }
    return std::hash<std::string>{}(text);
}

uint64_t FileStateHash(const fs::path& file) {
    auto store = engine::SettingsStore::Open(file.string(), nullptr);
    return store ? StateHash(*store) : 0;
}

// One headless game on the file, with the board and the partner screen open.
class Game {
  public:
    Game(const fs::path& file, const std::string& assetsDir) : assets_(assetsDir) {
        store_ = engine::SettingsStore::Open(file.string(), nullptr);
        if (!store_) _exit(3);
        Date record;
        record.goldNum = 1e12;  // never short of gold: every action saves something
        record.newHandTeacherNum = 0;
        record.maxHeroLv = 6;
        record.UUID = "bench-device";
        store_->SetString(KeepString::keepStr, record.ToJson());
        engine::Services services;
        services.settings = store_.get();
        services.assets = &assets_;
        services.clock = &clock_;
        services.device = &device_;
        services.renderer = &renderer_;
        world_ = std::make_unique<engine::World>(services);
        ResetOutsideServices();
        AdProvider::mode = AdProvider::Mode::Instant;
        GameDate::Instance();
        content::RegisterAll(*world_);
        AdVideoPlay::Instance();
        auto* canvas = world_->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* parent = world_->CreateGameObject<engine::RectTransform>("beginUIParent", canvas->transform);
        Frames(1);
        Sys::Instance().CreatePanel("UpLvPanel", parent->transform);
        Frames(30);
        // Beside the board rather than in its place, so both stay open.
        auto* side = world_->CreateGameObject<engine::RectTransform>("partnerParent", canvas->transform);
        Sys::Instance().CreatePanel("friendPanel", side->transform);
        FrameWork::cmessage_center::Post(FrameWork::msg::friendPanelOpen);
        Frames(3);
        board_ = world_->FindObjectOfType<UpLvPanel>();
        partners_ = world_->FindObjectOfType<FriendUI>();
        if (!board_ || !partners_) _exit(4);
    }

    engine::SettingsStore& store() { return *store_; }

    // One action chosen by the draw: buy, sell a tile below the highest, or a partner step.
    void Act(std::mt19937& draw) {
        switch (draw() % 3) {
            case 0:
                if (board_->insGridList.size() < 12) {
                    board_->HeroBorn();
                    break;
                }
                [[fallthrough]];
            case 1:
                if (Sell(draw)) break;
                board_->HeroBorn();
                break;
            default: {
                static const int kSteppable[] = {0, 1, 2};  // gold, videos, gold
                partners_->buyRequstId = kSteppable[draw() % 3];
                partners_->UpLvSuccess();
                break;
            }
        }
        Frames(2);
    }

  private:
    bool Sell(std::mt19937& draw) {
        const int highest = GameDate::Instance().date.maxHeroLv;
        std::vector<engine::GameObject*> sellable;
        for (size_t i = 0; i < board_->insGridList.size(); ++i)
            if (engine::GameObject* tile = board_->insGridList[i].get())
                if (board_->gridInfors.gridList[i].heroLv < highest && tile->activeSelf())
                    sellable.push_back(tile);
        if (sellable.empty()) return false;
        board_->chooseHeroGrid = sellable[draw() % sellable.size()];
        board_->GirdDeleteIn();
        board_->GirdDeleteUP();
        board_->chooseHeroGrid = nullptr;
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Tick(1.0 / 60.0);
    }

    platform::FolderAssetSource assets_;
    engine::ManualClock clock_{std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 54)};
    engine::HeadlessDeviceInfo device_;
    engine::NullRenderer renderer_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    UpLvPanel* board_ = nullptr;
    FriendUI* partners_ = nullptr;
};

void WriteAll(int fd, const void* data, size_t size) {
    if (write(fd, data, size) != static_cast<ssize_t>(size)) _exit(2);
}

// Plays the run; with reportFd, writes a ready byte and then the state's hash after each action.
[[noreturn]] void PlayRun(const fs::path& file, const Settings& settings, int reportFd, bool reportStates) {
    Game game(file, settings.assets);
    std::mt19937 draw(settings.seed);
    uint64_t hash = StateHash(game.store());
    char ready = 1;
    WriteAll(reportFd, &ready, 1);
    if (reportStates) WriteAll(reportFd, &hash, sizeof hash);
    for (int i = 0; i < settings.actions; ++i) {
        game.Act(draw);
        if (!reportStates) continue;
        hash = StateHash(game.store());
        WriteAll(reportFd, &hash, sizeof hash);
    }
    _exit(0);
}

void Fresh(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}

// The states after each action, and how long the run takes once the game is up.
std::vector<uint64_t> ReferenceRun(const fs::path& file, const Settings& settings, double* seconds) {
    Fresh(file);
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        PlayRun(file, settings, fds[1], true);
    }
    close(fds[1]);
    char ready = 0;
    std::vector<uint64_t> states;
    if (read(fds[0], &ready, 1) == 1) {
        const auto start = std::chrono::steady_clock::now();
        uint64_t hash = 0;
        while (read(fds[0], &hash, sizeof hash) == sizeof hash) states.push_back(hash);
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "the reference run stopped with status %d\n", status);
    return states;
}

// Plays the run again and kills it the given time after the game is up; the state left behind.
uint64_t KilledRun(const fs::path& file, const Settings& settings, std::chrono::microseconds after,
                   bool* finished) {
    Fresh(file);
    int fds[2];
    if (pipe(fds) != 0) return 0;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        PlayRun(file, settings, fds[1], false);
    }
    close(fds[1]);
    char ready = 0;
    const bool up = read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    if (up) std::this_thread::sleep_for(after);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    *finished = WIFEXITED(status);
    return FileStateHash(file);
}

Settings Parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--kills")
            s.kills = std::atoi(argv[i + 1]);
        else if (flag == "--actions")
            s.actions = std::atoi(argv[i + 1]);
        else if (flag == "--seed")
            s.seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (flag == "--assets")
            s.assets = argv[i + 1];
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = Parse(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "ringfire-kills-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path folder = pattern;
    const fs::path file = folder / "settings.db";

    double runSeconds = 0;
    const std::vector<uint64_t> states = ReferenceRun(file, settings, &runSeconds);
    if (states.size() != static_cast<size_t>(settings.actions) + 1) {
        std::fprintf(stderr, "the reference run did not finish\n");
        return 2;
    }
    std::map<uint64_t, int> actionOf;
    for (size_t i = 0; i < states.size(); ++i) actionOf.emplace(states[i], static_cast<int>(i));

    std::mt19937 draw(settings.seed * 7919u + 1);
    const auto span = std::chrono::duration<double>(runSeconds * 1.1);
    int consistent = 0, torn = 0, finished = 0;
    std::set<int> landedAfter;
    for (int k = 1; k <= settings.kills; ++k) {
        const auto after = std::chrono::duration_cast<std::chrono::microseconds>(
            span * std::uniform_real_distribution<double>(0, 1)(draw));
        bool ended = false;
        const uint64_t hash = KilledRun(file, settings, after, &ended);
        finished += ended;
        auto found = actionOf.find(hash);
        if (found != actionOf.end()) {
            ++consistent;
            landedAfter.insert(found->second);
        } else {
            ++torn;
        }
        if (k % 100 == 0)
            std::printf("%d kills: %d consistent, %d torn\n", k, consistent, torn), std::fflush(stdout);
    }
    std::printf(
        "save_kills: %d kills during %d actions (run %.2f s): %d restarted consistent, %d torn; "
        "the kills landed after %zu different actions, %d runs ended before their kill\n",
        settings.kills, settings.actions, runSeconds, consistent, torn, landedAfter.size(), finished);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return torn == 0 ? 0 : 1;
}
