// Player actions killed after each of their commits: a child process plays one action on a real
// settings file and kills itself right after the n-th transaction reaches the file; the store the
// next start finds holds the state from before the action or after it, never part of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "content/screens/MenuPanels.h"
#include "engine/ui/Button.h"
#include "game/board/FriendUI.h"
#include "game/core/MessageNames.h"
#include "game/services/AdProvider.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/SdkStartup.h"
#include "tests/game/BoardFixture.h"

namespace {

namespace fs = std::filesystem;

// Every key of the player's game in a store file, with its kind, as the next start would read
// it. Telemetry still to send is left out: a video watched is reported when it ends, whether
// or not its reward is saved after it.
using Snapshot = std::map<std::string, std::string>;

// Opens the file anew, as a later start would, once the child that wrote it is gone. The kind goes
// into the value, so a key that changes its kind counts as a difference even with the same digits:
// 3 reads "int 3" as a number and "text 3" as a string.
Snapshot ReadSnapshot(const fs::path& file) {
    Snapshot out;
    auto store = engine::SettingsStore::Open(file.string(), nullptr);
    // The marker entry keeps a file that cannot be opened from passing for a store without keys.
    if (!store) return {{"<unopenable>", ""}};
    for (const std::string& key : store->Keys())
        if (!KeepString::IsTelemetryKey(key))
            out[key] = store->IsInt(key) ? "int " + std::to_string(store->GetInt(key))
                                         : "text " + store->GetString(key);
    return out;
}

// Builds the failure text for a torn store: a key is listed when the found value differs from the
// one before or the one after. In a torn state some lines agree with the before value and others
// with the after value, which shows the writes that did not share a transaction.
std::string Difference(const Snapshot& seen, const Snapshot& before, const Snapshot& after) {
    std::string text;
    auto describe = [](const Snapshot& s, const std::string& key) {
        auto it = s.find(key);
        return it == s.end() ? std::string("<absent>") : it->second.substr(0, 60);
    };
    // Serves as a sorted set; the int is unused. Taking the keys of the three snapshots together
    // also lists a key that one of them lacks.
    std::map<std::string, int> keys;
    for (const Snapshot* s : {&seen, &before, &after})
        for (const auto& entry : *s) keys[entry.first] = 0;
    for (const auto& [key, unused] : keys) {
        const std::string now = describe(seen, key), was = describe(before, key), will = describe(after, key);
        if (now != was || now != will)
            text += "  " + key + ": found " + now + ", before " + was + ", after " + will + "\n";
    }
    return text;
}

// Declared ahead because the two types need each other: KillCase takes the fixture by reference,
// and the fixture's base class takes KillCase as its parameter.
class SaveKillTest;

// Both callbacks run in the child. What open saves is part of the state before the action, and its
// commits are not counted; the kill can strike in act alone.
struct KillCase {
    const char* name;
    std::function<void(SaveKillTest&)> open;  // the screen as the player finds it
    std::function<void(SaveKillTest&)> act;   // the one action, with the frames it takes
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is copied into each child by fork, so what a child does to the world or the statics
// never reaches the parent. The store file and the exit status are what comes back.
class SaveKillTest : public BoardFixture, public testing::WithParamInterface<KillCase> {
  public:
    // Static and public because the suite is instantiated from outside the class, before a fixture
    // object exists.
    static std::vector<KillCase> Cases();

  protected:
    // BeforeTheAction yields the state to compare with from before, Never the one from after, and
    // AfterCommit the states in between.
    enum class Stop { BeforeTheAction, AfterCommit, Never };
    // With AfterCommit, killed being false means that the action finished with fewer commits than
    // asked for, which ends the test's loop.
    struct Outcome {
        bool killed = false;
        Snapshot state;
    };

    // mkdtemp replaces the XXXXXX in place, hence the writable buffer and the copy into folder_
    // after the call. Test processes running side by side each get a folder of their own.
    SaveKillTest() {
        std::string pattern = (fs::temp_directory_path() / "ringfire-kill-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
    }
    // Runs in the parent alone, as a child leaves through _exit or SIGKILL. The error_code
    // overload is used because an exception out of a destructor would end the process.
    ~SaveKillTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Plays the case in a child on a fresh file; the child stops where it is told to.
    Outcome Run(Stop stop, int killAfterCommit = 0) {
        const fs::path file = folder_ / "settings.db";
        // A killed child leaves SQLite's write-ahead log and its index beside the database. They
        // go together with it, or the old log could meet the new file of the next run.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        pid_t child = fork();
        // PlayInChild does not return, so the lines below belong to the parent.
        if (child == 0) PlayInChild(file, stop, killAfterCommit);
        int status = 0;
        waitpid(child, &status, 0);
        Outcome outcome;
        // A crash by another signal does not count as killed. It fails the check below, as do the
        // exit codes 3 (store not opened) and 4 (button not found).
        outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(outcome.killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the child failed with status " << status;
        // Read after waitpid, when the child holds no lock and can write nothing more.
        outcome.state = ReadSnapshot(file);
        return outcome;
    }

    // Puts a store on the real file in place of the fixture's before Restart, so that the game
    // that follows works on that file. Leaving through _exit skips destructors and exit handlers,
    // so the copied fixture is not torn down and the child does not go on with the test run.
    [[noreturn]] void PlayInChild(const fs::path& file, Stop stop, int killAfterCommit) {
        store = engine::SettingsStore::Open(file.string(), nullptr);
        if (!store) _exit(3);
        Restart();
        ResetOutsideServices();
        // The shop case has just the three frames of Press to be paid in, too few for the
        // five-second countdown of Mode::Available.
        AdProvider::mode = AdProvider::Mode::Instant;
        GetParam().open(*this);
        if (stop == Stop::BeforeTheAction) _exit(0);
        int commits = 0;
        // Set after open, so commit 1 is the first one of the action and not one of the set-up.
        if (stop == Stop::AfterCommit)
            store->SetCommitObserver([&] {
                // SIGKILL cannot be caught: no destructor runs and nothing is flushed, so the file
                // keeps what the commits so far have put there.
                if (++commits == killAfterCommit) raise(SIGKILL);
            });
        GetParam().act(*this);
        _exit(0);
    }

    // Screens the cases open besides the board.
    FriendUI* OpenPartners(double gold, const std::map<std::string, int>& keys = {}) {
        // The record and the extra keys must be stored before GameDate::Instance(), which reads
        // them as it loads.
        SaveRecord({.gold = gold});
        for (const auto& [key, value] : keys) store->SetInt(key, value);
        GameDate::Instance();
        RegisterContent();
        AdVideoPlay::Instance();
        canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        uiParent = world->CreateGameObject<engine::RectTransform>("beginUIParent", canvas->transform);
        Frames(1);
        Sys::Instance().CreatePanel("friendPanel", uiParent->transform);
        // The panel opens on a message, so it has to exist before the post, and the frames after
        // it let the message arrive.
        FrameWork::cmessage_center::Post(FrameWork::msg::friendPanelOpen);
        Frames(3);
        return world->FindObjectOfType<FriendUI>();
    }
    void OpenMenuPanel(const std::string& path, const std::map<std::string, int>& keys = {}) {
        SaveRecord({.gold = 100});
        for (const auto& [key, value] : keys) store->SetInt(key, value);
        GameDate::Instance();
        RegisterContent();
        AdVideoPlay::Instance();
        canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        Frames(1);
        world->Instantiate(path, canvas->transform);
        Frames(1);
    }
    // Presses the first active object of that name. A missing button ends the child with code 4,
    // since a failed expectation inside the child would not reach the parent's result.
    void Press(const std::string& name) {
        engine::GameObject* found = nullptr;
        world->ForEachInHierarchy([&](engine::GameObject* g) {
            if (!found && g->name == name && g->activeInHierarchy()) found = g;
        });
        if (!found) _exit(4);
        found->GetComponent<engine::Button>()->Press();
        Frames(3);
    }
    FriendUI* screen() const { return world->FindObjectOfType<FriendUI>(); }
    glm::vec2 SellZone() const { return glm::vec2(panel->deletButton->position()); }

    fs::path folder_;
};

// The lambdas capture nothing and get the fixture at the call, so the list can be built before any
// test runs.
std::vector<KillCase> SaveKillTest::Cases() {
    using T = SaveKillTest;
    return {
        {"Purchase",
         [](T& t) {
             t.OpenBoard({.gold = 100000, .tiles = {0, 1}});
         },
         [](T& t) { t.panel->HeroBorn(); }},
        {"MergeRaisingTheHighest",
         [](T& t) {
             // Both tiles stand at the highest level reached so far, so the merge changes the
             // board and maxHeroLv, which are stored apart and must change in one transaction.
             t.OpenBoard({.maxHeroLv = 2, .tiles = {2, 2}});
         },
         [](T& t) {
             t.Drag(t.TilePos(0), t.TilePos(1));
             t.Frames(2);  // the drop is resolved in the frame after the release
         }},
        {"Sale",
         [](T& t) {
             t.OpenBoard({.gold = 0, .maxHeroLv = 3, .tiles = {0, 3}});
         },
         [](T& t) {
             t.Drag(t.TilePos(0), t.SellZone());
             t.Frames(20);  // past the sold tile's removal
         }},
        {"BoardHeroGift",
         [](T& t) {
             t.OpenBoard({.tiles = {0}});
             t.panel->flyType = 0;
             t.panel->flyGiveNum = 3;
             t.panel->flyHeroLv = 1;
         },
         [](T& t) { t.panel->FlyGiftGet(); }},
        {"BoardThreeLevels",
         [](T& t) {
             t.OpenBoard({.maxHeroLv = 7, .tiles = {2, 4}});
             t.panel->adThreeHeroGrid = t.Tile(0);
         },
         [](T& t) { t.panel->AdThreeUpLvSuccess(); }},
        {"PartnerGoldStep", [](T& t) { t.OpenPartners(10000); }, [](T& t) { t.Press("upLvButton"); }},
        {"PartnerLastVideo",
         [](T& t) {
             t.OpenPartners(0, {{"Bruno0", 2}});
         },
         [](T& t) {
             // The request is set by hand and the reward method called directly, so neither a
             // button nor a video takes part.
             t.screen()->buyRequstId = 1;
             t.screen()->UpLvSuccess();
         }},
        {"PartnerTutorialUnlock", [](T& t) { t.OpenPartners(0); },
         [](T& t) { t.screen()->TeacherFriendUnlock(); }},
        {"ShopGoldVideo", [](T& t) { t.OpenMenuPanel("UI/shopPanel"); },
         [](T& t) { t.Press("adOneButton"); }},
        {"SignInDayOne", [](T& t) { t.OpenMenuPanel("UI/signPanel"); },
         [](T& t) { t.Press("commonButton"); }},
        {"SignInGrandPrize",
         [](T& t) {
             t.OpenMenuPanel("UI/signPanel", {{"signNumString", 6}});
         },
         [](T& t) { t.Press("commonButton"); }},
        {"OfferPanelGold",
         [](T& t) {
             t.OpenMenuPanel("UI/shopPanel");
             Sys::Instance().NeedMoreGoldOrHandBoom(t.canvas->transform, 1);
             t.Frames(1);
         },
         [](T& t) {
             // This is the message a finished video posts for placement 7. It stands in for the
             // video, and the two frames let its receivers act and save.
             FrameWork::cmessage_center::Post(FrameWork::msg::GiveMoreThing);
             t.Frames(2);
         }},
    };
}

// The runs must be repeatable: a saved value that differed from run to run, such as a random
// number, would look like a torn store.
TEST_P(SaveKillTest, EveryCommitLeavesTheStateFromBeforeOrAfterTheAction) {
    const Snapshot before = Run(Stop::BeforeTheAction).state;
    const Outcome after = Run(Stop::Never);
    ASSERT_FALSE(after.killed);
    // An action that saves nothing would pass the comparisons below without proving anything.
    ASSERT_TRUE(before != after.state) << "the action saved nothing";
    // An action with two commits takes three rounds: the first two are killed and compared, the
    // third ends by itself and leaves the loop.
    for (int commit = 1;; ++commit) {
        // Bounds the loop at 39 runs, should an action go on committing with each larger count.
        ASSERT_LT(commit, 40) << "the action never ends";
        const Outcome outcome = Run(Stop::AfterCommit, commit);
        if (!outcome.killed) break;  // the action had fewer commits
        EXPECT_TRUE(outcome.state == before || outcome.state == after.state)
            << "killed after commit " << commit << ", the store is torn:\n"
            << Difference(outcome.state, before, after.state);
    }
}

// GoogleTest accepts letters, digits and underscores in these names and wants them unique, so a
// new case's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Actions, SaveKillTest, testing::ValuesIn(SaveKillTest::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
