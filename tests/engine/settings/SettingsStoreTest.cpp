// The settings store against real files in a temporary folder: round-trips, reopening, open
// failures, where checkpoints happen, and a writer killed mid-way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "engine/settings/SettingsStore.h"
#include "tests/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test's own folder, removed with everything in it.
class TempFolder : public testing_support::TempFolder {
  public:
    TempFolder() : testing_support::TempFolder("ringfire-settings") {}
};

// A failed open is recorded with the store's own reason, but null is still returned, so a caller
// that goes on to use the store has to assert on it first.
std::unique_ptr<SettingsStore> OpenOrFail(const fs::path& path, SettingsStore::Options options = {}) {
    std::string error;
    auto store = SettingsStore::Open(path.string(), &error, options);
    EXPECT_TRUE(store) << error;
    return store;
}

// ---------------------------------------------------------------------------------------------
// Round-trips: each case writes, then the expected contents are checked in memory and again
// after the file is reopened.

struct Expected {
    std::string key;
    std::optional<int64_t> integer;  // set for an int, otherwise text
    std::string text;
};
Expected Int(std::string key, int64_t value) {
    return {std::move(key), value, {}};
}
Expected Text(std::string key, std::string value) {
    return {std::move(key), std::nullopt, std::move(value)};
}

// One scenario for both round-trip tests: write fills a fresh store, then present and absent
// describe what must be found. A new case has to list its keys in sorted order, because present is
// compared with Keys() element by element.
struct RoundTripCase {
    const char* name;
    std::function<void(SettingsStore&)> write;
    std::vector<Expected> present;  // the whole contents, in key order
    std::vector<std::string> absent;
};

// Pasted into a statement, this key would close the string literal and drop the table; it reads
// back unchanged only if keys are handed to SQLite as data.
const std::string kSqlLookingKey = "a'); DROP TABLE prefs; --";

const RoundTripCase kRoundTrips[] = {
    {"Int",
     [](SettingsStore& s) {
         // Needs more than 32 bits, and the two extremes below would not survive a trip through a
         // double.
         EXPECT_TRUE(s.SetInt("gold", 1234567890123));
         EXPECT_TRUE(s.SetInt("debt", -42));
         EXPECT_TRUE(s.SetInt("max", INT64_MAX));
         EXPECT_TRUE(s.SetInt("min", INT64_MIN));
         EXPECT_TRUE(s.SetInt("zero", 0));
     },
     {Int("debt", -42), Int("gold", 1234567890123), Int("max", INT64_MAX), Int("min", INT64_MIN),
      Int("zero", 0)},
     {}},
    {"TextChineseEmptyAndBinary",
     [](SettingsStore& s) {
         EXPECT_TRUE(s.SetString("name", "火力全开 Ringfire"));
         EXPECT_TRUE(s.SetString("empty", ""));
         // The explicit length of 3 keeps the byte after the NUL; built from the literal alone the
         // string would end at "a".
         EXPECT_TRUE(s.SetString("nul", std::string("a\0b", 3)));
         EXPECT_TRUE(s.SetString("quote", "it's \"fine\"; --"));
     },
     {Text("empty", ""), Text("name", "火力全开 Ringfire"), Text("nul", std::string("a\0b", 3)),
      Text("quote", "it's \"fine\"; --")},
     {}},
    {"KeysAreDataNotSql",
     [](SettingsStore& s) {
         EXPECT_TRUE(s.SetInt(kSqlLookingKey, 1));
         EXPECT_TRUE(s.SetString("关卡", "第三关"));
     },
     {Int(kSqlLookingKey, 1), Text("关卡", "第三关")},
     {}},
    {"OverwriteIntWithTextAndBack",
     [](SettingsStore& s) {
         // A key holds one value whatever its type: a text must replace the int before it and the
         // other way round, without leaving the old value readable.
         EXPECT_TRUE(s.SetInt("a", 5));
         EXPECT_TRUE(s.SetString("a", "five"));
         EXPECT_TRUE(s.SetString("b", "six"));
         EXPECT_TRUE(s.SetInt("b", 6));
         EXPECT_TRUE(s.SetInt("c", 1));
         EXPECT_TRUE(s.SetInt("c", 2));
     },
     {Text("a", "five"), Int("b", 6), Int("c", 2)},
     {}},
    {"Delete",
     [](SettingsStore& s) {
         EXPECT_TRUE(s.SetInt("keep", 1));
         EXPECT_TRUE(s.SetInt("drop", 2));
         EXPECT_TRUE(s.SetString("dropText", "x"));
         EXPECT_TRUE(s.DeleteKey("drop"));
         EXPECT_TRUE(s.DeleteKey("dropText"));
         // Deleting a key that was never there counts as success.
         EXPECT_TRUE(s.DeleteKey("neverThere"));
     },
     {Int("keep", 1)},
     {"drop", "dropText", "neverThere"}},
    {"DeleteAllThenWriteAgain",
     [](SettingsStore& s) {
         EXPECT_TRUE(s.SetInt("a", 1));
         EXPECT_TRUE(s.SetString("b", "2"));
         EXPECT_TRUE(s.DeleteAll());
         // The store must look empty at once, before a later write or a reopen.
         EXPECT_TRUE(s.Keys().empty());
         EXPECT_TRUE(s.SetInt("after", 3));
     },
     {Int("after", 3)},
     {"a", "b"}},
};

// GoogleTest finds this function by argument lookup and prints the case name in failures, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// Checks both types of getter on every present key: the matching one returns the value, the other
// one its fallback. The fallbacks 99 and "fallback" are values that no case stores, so a getter
// that wrongly converted would show.
void ExpectContents(const SettingsStore& store, const RoundTripCase& c) {
    std::vector<std::string> keys;
    for (const Expected& e : c.present) {
        SCOPED_TRACE("key " + e.key);
        keys.push_back(e.key);
        EXPECT_TRUE(store.HasKey(e.key));
        EXPECT_EQ(store.IsInt(e.key), e.integer.has_value());
        if (e.integer) {
            EXPECT_EQ(store.GetInt(e.key, 99), *e.integer);
            EXPECT_EQ(store.GetString(e.key, "fallback"), "fallback");  // not a text
        } else {
            EXPECT_EQ(store.GetString(e.key, "fallback"), e.text);
            EXPECT_EQ(store.GetInt(e.key, 99), 99);  // not an int
        }
    }
    // Keys() must return exactly the expected keys in sorted order, so a stray extra key fails
    // here even though no case names it.
    EXPECT_EQ(store.Keys(), keys);
    for (const std::string& key : c.absent) {
        SCOPED_TRACE("absent key " + key);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_FALSE(store.IsInt(key));
        // Without a fallback argument a missing key reads as 0 or as an empty text; with one, as
        // below, it reads as that argument.
        EXPECT_EQ(store.GetInt(key), 0);
        EXPECT_EQ(store.GetString(key), "");
        EXPECT_EQ(store.GetInt(key, 7), 7);
    }
}

class SettingsStoreRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(SettingsStoreRoundTrip, ReadsBackInMemoryAndAfterReopen) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    {
        // The block ends before the file is opened again, so the first store is closed and the
        // second check can only see what reached the disk.
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        GetParam().write(*store);
        SCOPED_TRACE("in memory");
        ExpectContents(*store, GetParam());
    }
    auto reopened = OpenOrFail(path);
    ASSERT_TRUE(reopened);
    SCOPED_TRACE("after reopen");
    ExpectContents(*reopened, GetParam());
}

// Runs the same cases with SQLite's in-memory database, where no file backs the store; Flush must
// still report success.
TEST_P(SettingsStoreRoundTrip, ReadsBackFromAStoreKeptInMemory) {
    auto store = SettingsStore::Open(":memory:", nullptr);
    ASSERT_TRUE(store);
    GetParam().write(*store);
    ExpectContents(*store, GetParam());
    EXPECT_TRUE(store->Flush());
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits only. The other suites below name their cases the same way.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Open failures: null with a reason that names the path, and nothing damaged.

struct OpenFailureCase {
    const char* name;
    // Builds the obstacle inside the test's folder.
    std::function<fs::path(const TempFolder&)> prepare;  // returns the path to open
    bool needsPermissions;                               // meaningless for the superuser
    const char* cause;                                   // part of the reason given
};

const OpenFailureCase kOpenFailures[] = {
    {"TextFile",
     [](const TempFolder& f) {
         // The unnamed stream is closed at the end of this statement, so the text is on disk
         // before the path is handed to the test.
         std::ofstream(f / "settings.db") << "volume=7\nname=player\n";
         return f / "settings.db";
     },
     false, "not a database"},
    {"Directory",
     [](const TempFolder& f) {
         fs::create_directory(f / "settings.db");
         return f / "settings.db";
     },
     false, "is a folder"},
    {"MissingParentFolder", [](const TempFolder& f) { return f / "no" / "such" / "settings.db"; }, false,
     "does not exist"},
    {"ParentIsAFile",
     [](const TempFolder& f) {
         std::ofstream(f / "plain") << "x";
         return f / "plain" / "settings.db";
     },
     false, "is not a folder"},
    {"UnwritableFolder",
     [](const TempFolder& f) {
         fs::create_directory(f / "locked");
         // Read and search rights without write let the folder be looked into but not gain a file,
         // which is what opening a new store needs.
         fs::permissions(f / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return f / "locked" / "settings.db";
     },
     true, "is not writable (Permission denied)"},
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsStoreOpenFailure : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(SettingsStoreOpenFailure, ReturnsNullWithAReason) {
    // The superuser passes permission checks, so the locked folder would open normally and the
    // case would fail for no good reason.
    if (GetParam().needsPermissions && geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempFolder folder;
    const fs::path path = GetParam().prepare(folder);
    // True only for the text file case: the other paths lead to a folder or to nothing, so there
    // are no bytes to compare afterwards.
    const bool existed = fs::is_regular_file(path);
    std::string before;
    // The unnamed stream lives until the end of the full expression, long enough for the iterators
    // to read the file through its buffer.
    if (existed) before.assign(std::istreambuf_iterator<char>(std::ifstream(path).rdbuf()), {});

    std::string error;
    auto store = SettingsStore::Open(path.string(), &error);
    EXPECT_FALSE(store);
    // The reason has to carry three things: the full path, the words "cannot open" and the cause
    // particular to this case.
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().cause), std::string::npos) << error;

    if (existed) {
        std::string after(std::istreambuf_iterator<char>(std::ifstream(path).rdbuf()), {});
        EXPECT_EQ(after, before) << "a file that is not a store must be left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreOpenFailure, testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreOpen, EmptyPathIsRefused) {
    std::string error;
    EXPECT_FALSE(SettingsStore::Open("", &error));
    // A refusal has to say why; a null store alone is not enough.
    EXPECT_FALSE(error.empty());
}

// ---------------------------------------------------------------------------------------------
// Damaged files: moved aside, what can be read kept, the game never locked out.

// A store of a few pages: numbered integers and texts of varied length.
std::map<std::string, std::string> WriteSample(const fs::path& path) {
    // Holds every value as text, ints included, so that the callers can compare both types through
    // ValueText.
    std::map<std::string, std::string> written;
    auto store = OpenOrFail(path);
    // One batch turns the 300 writes into a single commit.
    auto batch = store->BeginBatch();
    for (int i = 0; i < 300; ++i) {
        // Starting at 1000 keeps all numbers at four digits, from key1000 to key1299, so text
        // order and number order agree.
        const std::string key = "key" + std::to_string(1000 + i);
        if (i % 3 == 0) {
            store->SetInt(key, i * 7);
            written[key] = std::to_string(i * 7);
        } else {
            // Lengths run from 20 to at most 419. For i = 11, 11 * 37 is 407, which leaves 7, so
            // the text is 27 times the letter l.
            std::string text(20 + (i * 37) % 400, static_cast<char>('a' + i % 26));
            store->SetString(key, text);
            written[key] = text;
        }
    }
    // The batch has to be committed before the flush, which then moves the data from the log into
    // the database file. The damage functions work on that file alone and would otherwise hit an
    // almost empty one.
    batch.End();
    store->Flush();
    return written;
}

// Brings a stored value into the form that WriteSample recorded: the int 21 becomes "21" and a
// text stays as it is.
std::string ValueText(const SettingsStore& store, const std::string& key) {
    return store.IsInt(key) ? std::to_string(store.GetInt(key)) : store.GetString(key);
}

// Looks at the folder's direct entries only and picks those whose file name contains the mark of a
// store that was moved aside.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// Does one of two things, chosen by the first draw: cut the file to a random shorter length,
// possibly zero, or flip between 1 and 40 single bits. The generator's sequence is fixed by the
// C++ standard, so the seed shown by a failing run reproduces the same damage.
void Damage(const fs::path& path, uint64_t seed) {
    std::mt19937_64 draw(seed);
    const auto size = fs::file_size(path);
    if (draw() % 2 == 0) {
        fs::resize_file(path, draw() % size);
        return;
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (int n = 1 + static_cast<int>(draw() % 40); n-- > 0;) {
        file.seekg(static_cast<std::streamoff>(draw() % size));
        char byte = 0;
        file.read(&byte, 1);
        // Changes exactly one bit; drawing the same bit of the same byte twice puts it back.
        byte = static_cast<char>(byte ^ (1 << (draw() % 8)));
        // The read left the position one past the byte, so step back by one. The seek is also
        // required: a file stream must be repositioned between a read and a write.
        file.seekp(static_cast<std::streamoff>(file.tellg()) - 1);
        file.write(&byte, 1);
    }
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    // When true, at least one key must come through the recovery. False promises nothing either
    // way; the test does not insist on zero.
    bool keepsSomeKeys;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

const DamageCase kDamages[] = {
    // Cut short, the table's inner pages point into the lost half: nothing can be looked up.
    {"CutInHalf", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }, false},
    {"ZeroedHeader",
     [](const fs::path& p) {
         // Opening for both input and output keeps the existing contents, so only the first 100
         // bytes, the SQLite file header, are overwritten.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.write(std::string(100, '\0').data(), 100);
     },
     false},
    {"TextInstead", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "volume=7\n"; }, false},
    // A sound database of another program, or of a layout this store never wrote.
    {"PrefsOfAnotherLayout",
     [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // Made through SQLite itself, so the file stays a valid database; only the columns of
         // prefs are not the ones the store uses.
         sqlite3_exec(db, "DROP TABLE prefs; CREATE TABLE prefs(name TEXT, value BLOB)", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
     },
     false},
    {"PrefsIsAView",
     [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // The view shows the same rows under the same column names, so every key can still be
         // read, but SQLite does not write to a plain view. The store therefore has to be rebuilt
         // although reading works.
         sqlite3_exec(db,
                      "ALTER TABLE prefs RENAME TO old; CREATE VIEW prefs AS SELECT key, ival, sval FROM old",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     true},
    {"ScribbledPage",
     [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // The 600 bytes start at the midpoint, leaving the header and most pages untouched, so a
         // part of the keys must be readable.
         f.seekp(static_cast<std::streamoff>(fs::file_size(p) / 2));
         f.write(std::string(600, '\x5a').data(), 600);
     },
     true},
};

class SettingsStoreRecovery : public testing::TestWithParam<DamageCase> {};

TEST_P(SettingsStoreRecovery, ADamagedFileIsMovedAsideAndItsReadableKeysKept) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    // The returned map is the reference for everything checked below; WriteSample has closed its
    // store by now, so the damage falls on a file that nobody has open.
    const auto written = WriteSample(path);
    GetParam().damage(path);

    std::string error;
    SettingsStore::Recovery recovery;
    auto store = SettingsStore::OpenOrRecover(path.string(), &error, &recovery);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(recovery.Happened());
    EXPECT_FALSE(recovery.why.empty());
    // Exactly one file may lie aside, and it must be the one named in the report.
    EXPECT_EQ(AsideFiles(folder.operator/("")), std::vector<fs::path>{fs::path(recovery.movedTo)})
        << "the damaged file is kept beside the new one";
    EXPECT_EQ(store->Keys().size(), recovery.keysKept);
    if (GetParam().keepsSomeKeys) EXPECT_GT(recovery.keysKept, 0u);
    // Recovery may lose keys but must not invent or alter any: each one found has to be among
    // those written, with its original value. Lost keys are no failure here.
    for (const std::string& key : store->Keys()) {
        ASSERT_TRUE(written.count(key)) << key;
        EXPECT_EQ(ValueText(*store, key), written.at(key)) << key;
    }
    EXPECT_TRUE(store->SetInt("after", 1));
    // The store has to be closed first, so that the next open reads the value written after the
    // recovery from disk.
    store.reset();
    auto again = SettingsStore::OpenOrRecover(path.string(), &error, &recovery);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreRecovery, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Random cuts and bit flips: every start succeeds, keeping either the file or what could be read.
TEST(SettingsStoreRecoveryRuns, EveryDamagedStoreStillOpens) {
    TempFolder folder;
    // Written once and copied for each seed, so all runs damage the same starting file.
    const fs::path sample = folder / "sample.db";
    const auto written = WriteSample(sample);
    int recovered = 0, intact = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A folder per seed keeps one run's log and moved files away from the next run's store.
        const fs::path dir = folder / ("run" + std::to_string(seed));
        fs::create_directory(dir);
        fs::copy_file(sample, dir / "settings.db");
        Damage(dir / "settings.db", seed);
        std::string error;
        SettingsStore::Recovery recovery;
        auto store = SettingsStore::OpenOrRecover((dir / "settings.db").string(), &error, &recovery);
        ASSERT_TRUE(store) << error;
        (recovery.Happened() ? recovered : intact) += 1;
        // Opening is not enough: the store must accept a write too, whether it was recovered or
        // opened as it was.
        EXPECT_TRUE(store->SetInt("after", 1)) << store->LastError();
    }
    // The split between the two outcomes is only printed; no particular ratio is demanded.
    std::cout << "damaged stores: " << recovered << " recovered, " << intact << " opened as they were\n";
}

TEST(SettingsStoreRecoveryRuns, AFolderProblemIsNoDamageAndMovesNothing) {
    TempFolder folder;
    std::string error;
    SettingsStore::Recovery recovery;
    // A missing folder is a problem of the path and not of a store's contents, so the open fails
    // with a reason and no recovery is reported.
    EXPECT_FALSE(SettingsStore::OpenOrRecover((folder / "no" / "settings.db").string(), &error, &recovery));
    EXPECT_FALSE(recovery.Happened());
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

    const fs::path path = folder / "settings.db";
    WriteSample(path);
    auto store = SettingsStore::OpenOrRecover(path.string(), &error, &recovery);
    ASSERT_TRUE(store);
    EXPECT_FALSE(recovery.Happened()) << "a sound store stays where it is";
    EXPECT_TRUE(AsideFiles(folder / "").empty());
}

// ---------------------------------------------------------------------------------------------
// A damaged write-ahead log: SQLite drops the damaged frame and every save after it without a
// word; the store says so.

struct LogCase {
    const char* name;
    std::function<void(const fs::path& wal)> damage;
    bool lost;  // saves after the damage are gone and reported
};

// Prints the case by name when a log test fails.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kLogSaves = 20;
constexpr long kLogPageSize = 4096;
// In SQLite's log each frame is a 24-byte header followed by one page, 4120 bytes here, and a
// 32-byte header comes before the first frame.
constexpr long kLogFrameBytes = 24 + kLogPageSize;

const LogCase kLogCases[] = {
    {"Intact", [](const fs::path&) {}, false},
    // A flipped byte in the page of an early save: its checksum fails and all later saves go.
    {"FlippedByteEarly",
     [](const fs::path& wal) {
         std::fstream f(wal, std::ios::in | std::ios::out | std::ios::binary);
         // Skips the log header, three whole frames and the fourth frame's header, then goes 100
         // bytes into its page: 32 + 12360 + 24 + 100 = 12516.
         f.seekp(32 + 3 * kLogFrameBytes + 24 + 100);
         f.put('\x7f');
     },
     true},
    // A run killed in the middle of its last commit: that save never happened.
    {"LastSaveCutShort", [](const fs::path& wal) { fs::resize_file(wal, fs::file_size(wal) - 1000); }, false},
};

class SettingsStoreLog : public testing::TestWithParam<LogCase> {};

TEST_P(SettingsStoreLog, SavesDroppedFromADamagedLogAreReported) {
    TempFolder folder;
    SettingsStore::Options rarely;
    // With an hour between checkpoints the background thread does not move the saves out of the
    // log while this test copies it.
    rarely.checkpointInterval = std::chrono::hours(1);
    // A run's saves still in the log, copied as a crash would leave them on disk.
    {
        auto store = OpenOrFail(folder / "settings.db", rarely);
        ASSERT_TRUE(store);
        // Without a batch every SetInt is a commit of its own, so damage to one frame separates
        // earlier saves from later ones.
        for (int i = 0; i < kLogSaves; ++i) ASSERT_TRUE(store->SetInt("save" + std::to_string(i), i));
        // The copy has to be made while the store is open, because SQLite normally checkpoints and
        // deletes the log when the last connection closes. The shared-memory file is not needed;
        // SQLite rebuilds it from the log.
        fs::create_directory(folder / "crashed");
        for (const char* suffix : {"", "-wal"})
            fs::copy_file(folder / (std::string("settings.db") + suffix),
                          folder / "crashed" / (std::string("settings.db") + suffix));
    }
    const fs::path crashed = folder / "crashed" / "settings.db";
    // For 20 saves this is 32 + 20 * 4120 = 82432 bytes. A lower bound is enough, as the log may
    // hold other frames too.
    ASSERT_GE(fs::file_size(crashed.string() + "-wal"),
              static_cast<uintmax_t>(32 + kLogSaves * kLogFrameBytes))
        << "every save is a frame of its own";
    GetParam().damage(crashed.string() + "-wal");

    std::string error;
    SettingsStore::Recovery recovery;
    auto store = SettingsStore::OpenOrRecover(crashed.string(), &error, &recovery);
    ASSERT_TRUE(store) << error;
    // Saves dropped from the log are reported in lostFromLog; they must not cause the database
    // file to be moved aside.
    EXPECT_FALSE(recovery.Happened()) << "the database itself is sound";
    const size_t kept = store->Keys().size();
    EXPECT_EQ(!recovery.lostFromLog.empty(), GetParam().lost) << recovery.lostFromLog;
    if (GetParam().lost) {
        EXPECT_LT(kept, static_cast<size_t>(kLogSaves) - 1);
        EXPECT_NE(recovery.lostFromLog.find("write-ahead log was damaged"), std::string::npos);
    } else {
        // Cutting 1000 bytes breaks only the last frame of 4120, so at least 19 of the 20 saves
        // remain.
        EXPECT_GE(kept, static_cast<size_t>(kLogSaves) - 1);
    }
    // Replay stops at the first bad frame, so what survives must be save0 up to save(kept - 1)
    // without a gap. The names are built from numbers because in sorted order save10 comes before
    // save2.
    for (size_t i = 0; i < kept; ++i) EXPECT_TRUE(store->HasKey("save" + std::to_string(i))) << "a prefix";
    store.reset();
    auto again = SettingsStore::OpenOrRecover(crashed.string(), &error, &recovery);
    ASSERT_TRUE(again);
    EXPECT_TRUE(recovery.lostFromLog.empty()) << "told once: the next start is quiet";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreLog, testing::ValuesIn(kLogCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A file that cannot be written: the game plays on a copy in memory and the file stays as it was.

TEST(SettingsStoreInMemory, StartsWithWhatTheFileHoldsAndNeverChangesIt) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    const auto written = WriteSample(path);
    // Reads the file afresh on every call, so the same lambda serves before and after the store
    // was used.
    const auto bytes = [&] {
        return std::string(std::istreambuf_iterator<char>(std::ifstream(path).rdbuf()), {});
    };
    const std::string before = bytes();

    size_t keysRead = 0;
    auto store = SettingsStore::OpenInMemoryFrom(path.string(), &keysRead);
    ASSERT_TRUE(store);
    EXPECT_EQ(keysRead, written.size());
    for (const auto& [key, value] : written) EXPECT_EQ(ValueText(*store, key), value) << key;
    // These calls must all succeed and change only the copy in memory, even DeleteAll and Flush.
    EXPECT_TRUE(store->SetInt("key1000", -1));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Flush());
    // Closed before the comparison, so that anything written on closing would be noticed as well.
    store.reset();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(fs::directory_iterator(folder / "")->path(), path) << "nothing is left beside it";
}

TEST(SettingsStoreInMemory, APathThatCannotBeAStoreGivesAnEmptyOne) {
    TempFolder folder;
    std::ofstream(folder / "plain") << "x";
    fs::create_directory(folder / "folder.db");
    // Four obstacles in turn: a parent that is a file, a parent that is missing, a folder in the
    // file's place and a file that is no database.
    for (const fs::path& path : {folder / "plain" / "settings.db", folder / "no" / "settings.db",
                                 folder / "folder.db", folder / "plain"}) {
        SCOPED_TRACE(path.string());
        // Starts at 7 so that the zero expected below can only come from the call itself.
        size_t keysRead = 7;
        auto store = SettingsStore::OpenInMemoryFrom(path.string(), &keysRead);
        ASSERT_TRUE(store);
        EXPECT_EQ(keysRead, 0u);
        EXPECT_TRUE(store->SetString("name", "hero"));
        EXPECT_EQ(store->GetString("name"), "hero");
    }
    EXPECT_EQ(std::ifstream(folder / "plain").get(), 'x');
}

// ---------------------------------------------------------------------------------------------
// Where the data lives between checkpoints.

// Reads one text value from a copy of the database file alone, as a power cut would leave it if
// the log had not been synced.
std::optional<std::string> TextInDatabaseFileOnly(const fs::path& dbPath, const fs::path& copyPath,
                                                  const std::string& key) {
    // Only the main file is copied and its log stays behind, so the copy shows just what a
    // checkpoint has moved. Overwriting lets a caller poll with the same copy path.
    fs::copy_file(dbPath, copyPath, fs::copy_options::overwrite_existing);
    std::string error;
    auto copy = SettingsStore::Open(copyPath.string(), &error);
    // A copy that cannot be opened and one that lacks the key give the same answer: the value is
    // not in the database file yet.
    if (!copy) return std::nullopt;
    if (!copy->HasKey(key)) return std::nullopt;
    return copy->GetString(key);
}

TEST(SettingsStoreCheckpoints, FrameThreadWritesStayInTheLogUntilFlush) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    SettingsStore::Options rarely;
    // Keeps the background thread out of the way, so that Flush is the only call that may bring
    // the text into the file.
    rarely.checkpointInterval = std::chrono::hours(1);
    auto store = OpenOrFail(path, rarely);
    ASSERT_TRUE(store);

    // Well past the thousand pages after which SQLite would checkpoint on the writer itself.
    std::string last;
    // Each text of 200 KiB fills about 50 pages of 4096 bytes, so 40 versions write some 2000
    // pages, twice that threshold.
    for (int version = 0; version < 40; ++version) {
        last = std::string(200 * 1024, static_cast<char>('a' + version % 26));
        ASSERT_TRUE(store->SetString("big", last));
    }
    EXPECT_EQ(TextInDatabaseFileOnly(path, folder / "before.db", "big"), std::nullopt)
        << "a write checkpointed on the frame thread";

    ASSERT_TRUE(store->Flush()) << store->LastError();
    EXPECT_EQ(TextInDatabaseFileOnly(path, folder / "after.db", "big"), last);
}

TEST(SettingsStoreCheckpoints, BackgroundThreadCheckpointsOnItsOwn) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    SettingsStore::Options often;
    often.checkpointInterval = std::chrono::milliseconds(5);
    auto store = OpenOrFail(path, often);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("name", "hero"));
    std::optional<std::string> seen;
    // Polls for at least two seconds before giving up and stops at the first copy that holds the
    // value, so a slow machine delays the test but seldom fails it.
    for (int attempt = 0; attempt < 400 && !seen; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        seen = TextInDatabaseFileOnly(path, folder / "copy.db", "name");
    }
    EXPECT_EQ(seen, "hero");
}

TEST(SettingsStoreWrites, AFailedWriteIsReportedAndKeptInMemory) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("gold", 1));

    // Another process holding the write lock makes our commit fail after its short wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
    // write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SetInt("gold", 2));
    EXPECT_FALSE(store->LastError().empty());
    // The game goes on with the new value although the file still has the old one.
    EXPECT_EQ(store->GetInt("gold"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // With the lock gone the next save must work on the same store, without reopening it.
    EXPECT_TRUE(store->SetInt("gold", 3));
    store.reset();
    EXPECT_EQ(OpenOrFail(path)->GetInt("gold"), 3);
}

// Length and letter both follow from the version, so a text can be checked against the number
// stored beside it: version 27 gives 20027 times the letter b.
std::string BigTextForBatch(int64_t version) {
    return std::string(20000 + version % 4096, static_cast<char>('a' + version % 26));
}

// The value a second connection sees in the file: what another run would read.
std::optional<int64_t> IntInFile(const fs::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> found;
    // A separate read-only connection sees committed data, including what is still in the log, but
    // nothing from an open transaction. This is what sets it apart from TextInDatabaseFileOnly.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) found = sqlite3_column_int64(stmt, 0);
        // A statement has to be finalized before sqlite3_close, which otherwise refuses with a
        // busy error and leaves the connection open.
        sqlite3_finalize(stmt);
    }
    // Called even when the open failed, because SQLite usually hands out a handle in that case
    // too.
    sqlite3_close(db);
    return found;
}

// Holds the file's write lock, as another process would, until released.
class WriteLockHolder {
  public:
    explicit WriteLockHolder(const fs::path& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLockHolder() { Release(); }
    // May be called more than once: after the first call db_ is null, so the destructor finds
    // nothing left to release. The rollback gives up the lock without changing the file.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST(SettingsStoreBatch, WritesReachTheFileTogetherWhenTheOutermostBatchEnds) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    int commits = 0;
    // Counts commits, which tells one joint commit apart from several that happen to leave the
    // same values.
    store->SetCommitObserver([&] { ++commits; });
    {
        auto outer = store->BeginBatch();
        EXPECT_TRUE(store->SetInt("gold", 50));
        {
            // Ending this inner batch must commit nothing; its writes wait for the outer one.
            auto inner = store->BeginBatch();
            EXPECT_TRUE(store->SetInt("count", 2));
            EXPECT_TRUE(store->DeleteKey("missing"));
        }
        EXPECT_TRUE(store->InBatch());
        EXPECT_EQ(store->GetInt("count"), 2) << "reads see the batch's values";
        EXPECT_EQ(IntInFile(path, "gold"), std::nullopt);
        EXPECT_EQ(IntInFile(path, "count"), std::nullopt) << "a nested batch joins the outer one";
        // Moving hands over the duty to commit. Both objects are destroyed at the end of this
        // block, and the single commit counted below shows that the emptied one does nothing.
        auto moved = std::move(outer);
        EXPECT_EQ(commits, 0);
    }
    EXPECT_FALSE(store->InBatch());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(IntInFile(path, "gold"), 50);
    EXPECT_EQ(IntInFile(path, "count"), 2);
    // A batch without a store is allowed, and ending it counts as success.
    SettingsStore::Batch none(nullptr);
    EXPECT_TRUE(none.End());
}

// Committed keys leave their entries to the next writes; each write must still reach the file
// as its own key, whatever key held the entry before.
TEST(SettingsStoreBatch, EveryKeyReachesTheFileAsCommitsFollowOneAnother) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    {
        auto batch = store->BeginBatch();
        // Forty entries with long keys are left for reuse, so the shorter keys written next would
        // show any remains of an old key.
        for (int i = 0; i < 40; ++i) store->SetInt("a rather long key number " + std::to_string(i), i);
    }
    EXPECT_TRUE(store->SetInt("x", 1));
    EXPECT_TRUE(store->SetInt("playGameDatekeepStr", 2));
    EXPECT_TRUE(store->DeleteKey("a rather long key number 3"));
    {
        auto batch = store->BeginBatch();
        // The same key twice in one batch, with another in between: the last value, 7, has to win.
        store->SetInt("x", 5);
        store->SetInt("y", 6);
        store->SetInt("x", 7);
    }
    EXPECT_TRUE(store->SetInt("playGameDatekeepStr", 3));
    EXPECT_EQ(IntInFile(path, "a rather long key number 0"), 0);
    EXPECT_EQ(IntInFile(path, "a rather long key number 39"), 39);
    EXPECT_EQ(IntInFile(path, "a rather long key number 3"), std::nullopt);
    EXPECT_EQ(IntInFile(path, "x"), 7);
    EXPECT_EQ(IntInFile(path, "y"), 6);
    EXPECT_EQ(IntInFile(path, "playGameDatekeepStr"), 3);
    EXPECT_FALSE(store->HasPendingWrites());
}

TEST(SettingsStoreBatch, AFailedBatchKeepsTheFileAsItWasAndGoesOutWithTheNextSave) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("gold", 100));
    std::vector<std::string> failures;
    // Collects each report, so the test can count how often the handler was called as well as see
    // that it was.
    store->SetWriteFailureHandler([&](const std::string& why) { failures.push_back(why); });

    WriteLockHolder other(path);
    auto batch = store->BeginBatch();
    store->SetInt("gold", 40);
    store->SetInt("tiles", 1);
    // End returns the result of the commit, which fails while the other connection holds the lock.
    // The values stay pending in memory.
    EXPECT_FALSE(batch.End());
    EXPECT_FALSE(store->SetInt("unrelated", 7));
    EXPECT_EQ(failures.size(), 1u) << "a run of failures is reported once";
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("gold"), 40);
    EXPECT_EQ(IntInFile(path, "gold"), 100) << "the previous stored value stays";
    EXPECT_EQ(IntInFile(path, "tiles"), std::nullopt);

    other.Release();
    // This one save must carry everything still pending: gold, tiles and the unrelated key whose
    // own save failed.
    EXPECT_TRUE(store->SetInt("later", 1));
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(IntInFile(path, "gold"), 40);
    EXPECT_EQ(IntInFile(path, "tiles"), 1);
    EXPECT_EQ(IntInFile(path, "unrelated"), 7);

    WriteLockHolder again(path);
    EXPECT_FALSE(store->SetInt("gold", 1));
    EXPECT_EQ(failures.size(), 2u) << "a new run of failures after a success is reported again";
}

// A writer killed while it commits batches of three keys: each batch is found whole or not at
// all.
[[noreturn]] void RunBatchWriterChild(const fs::path& path, int readyFd) {
    auto store = SettingsStore::Open(path.string(), nullptr);
    // A forked child leaves through _exit, so it does not run the parent's exit handlers or flush
    // its copied output buffers a second time.
    if (!store) _exit(1);
    char ready = 1;
    // Sent only after the store is open, so the parent's kill falls among the batches and not into
    // the opening.
    if (write(readyFd, &ready, 1) != 1) _exit(2);
    // Continues after the version found in the file, so each round adds to what the killed rounds
    // left; a new file starts at 1.
    for (int64_t version = store->GetInt("a") + 1;; ++version) {
        auto batch = store->BeginBatch();
        store->SetInt("a", version);
        // The long text is written between the two numbers, so a batch cut in the middle would
        // leave a and b different.
        store->SetString("text", BigTextForBatch(version));
        store->SetInt("b", version);
    }
}

TEST(SettingsStoreKill, AKilledBatchIsFoundWholeOrNotAtAll) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            RunBatchWriterChild(path, fds[1]);
        }
        // The parent has to give up its own write end; if the child died early, the read below
        // would otherwise wait for ever instead of returning 0.
        close(fds[1]);
        char ready = 0;
        ASSERT_EQ(read(fds[0], &ready, 1), 1);
        close(fds[0]);
        // Moves the kill from round to round: round 0 waits 300 microseconds, round 5 waits 4855,
        // and round 6 wraps round to 766.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 911 * round % 5000));
        // SIGKILL cannot be caught, so no destructor or flush runs in the child.
        kill(child, SIGKILL);
        // Waits until the child is really gone and its file locks with it, before the parent opens
        // the same file.
        waitpid(child, nullptr, 0);

        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        const int64_t version = store->GetInt("a");
        EXPECT_EQ(store->GetInt("b"), version);
        // Version 0 means that no batch was committed before the kill, so there is no text to
        // compare.
        if (version > 0) EXPECT_EQ(store->GetString("text"), BigTextForBatch(version));
    }
}

// ---------------------------------------------------------------------------------------------
// A writer killed mid-way: every write it reported is there and no text is torn.

struct Report {
    // Sent through the pipe as raw bytes, which works because the reader and the writer are forks
    // of one program and share the layout.
    enum Kind : uint32_t { kInt, kText, kFailed } kind;
    uint64_t number;
};

// The round in the key keeps the runs apart on their common file: r3.k17 cannot be mistaken for a
// leftover of round 2.
std::string IntKey(int round, uint64_t i) {
    return "r" + std::to_string(round) + ".k" + std::to_string(i);
}

// Each version of the big text has its own length and filling, so any mix of two versions or a
// cut-off one is told apart from a whole one.
std::string BigText(uint64_t version) {
    // For version 27 the text is "v27:" followed by 49152 + 1803 = 50955 times the letter B.
    std::string text = "v" + std::to_string(version) + ":";
    text.append(48 * 1024 + (version * 977) % 8192, static_cast<char>('A' + version % 26));
    return text;
}

// Takes the version from between the v and the colon, builds the whole text again and compares. A
// torn text may still have a good start, so the number alone proves nothing.
std::optional<uint64_t> BigTextVersion(const std::string& text) {
    auto colon = text.find(':');
    if (text.size() < 2 || text[0] != 'v' || colon == std::string::npos) return std::nullopt;
    uint64_t version = std::stoull(text.substr(1, colon - 1));
    if (text != BigText(version)) return std::nullopt;
    return version;
}

[[noreturn]] void RunWriterChild(const fs::path& path, int round, uint64_t firstVersion, int reportFd) {
    // Called after a write has returned, so the parent hears only of finished writes. A failure
    // report ends the child here, and the code after such a call never runs.
    auto send = [&](Report r) {
        if (write(reportFd, &r, sizeof r) != sizeof r) _exit(2);
        if (r.kind == Report::kFailed) _exit(1);
    };
    SettingsStore::Options often;
    often.checkpointInterval = std::chrono::milliseconds(3);  // so kills also land in checkpoints
    auto store = SettingsStore::Open(path.string(), nullptr, often);
    if (!store) send({Report::kFailed, 0});
    uint64_t version = firstVersion;
    for (uint64_t i = 0;; ++i) {
        if (!store->SetInt(IntKey(round, i), static_cast<int64_t>(i))) send({Report::kFailed, i});
        send({Report::kInt, i});
        // A text follows the report of every eighth int, starting with 0. RunAndKillWriter relies
        // on the same rule to aim its kill.
        if (i % 8 == 0) {
            if (!store->SetString("big", BigText(version))) send({Report::kFailed, version});
            // Reports the version just written and only then moves on to the next.
            send({Report::kText, version++});
        }
    }
}

struct KillOutcome {
    std::optional<uint64_t> lastInt;
    std::optional<uint64_t> lastText;
    bool childFailed = false;
};

KillOutcome RunAndKillWriter(const fs::path& path, int round, uint64_t firstVersion, int killAfterReports) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunWriterChild(path, round, firstVersion, fds[1]);
    }
    // Without this the draining loop at the end would never see the end of the pipe, since the
    // parent itself would still hold it open.
    close(fds[1]);
    KillOutcome outcome;
    // Later reports overwrite earlier ones, so the outcome keeps the highest int and text the
    // child confirmed.
    auto take = [&](const Report& r) {
        if (r.kind == Report::kInt) outcome.lastInt = r.number;
        if (r.kind == Report::kText) outcome.lastText = r.number;
        if (r.kind == Report::kFailed) outcome.childFailed = true;
    };
    // After the count, the kill follows the report that precedes a big text write, so that it
    // tends to land inside that write.
    Report r;
    for (int received = 0; !outcome.childFailed; ++received) {
        // A short read means that the child has ended and the pipe is empty.
        if (read(fds[0], &r, sizeof r) != sizeof r) break;  // reports are smaller than PIPE_BUF
        take(r);
        if (received >= killAfterReports && r.kind == Report::kInt && r.number % 8 == 0) break;
    }
    // A varying delay spreads the kills over the whole write.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterReports % 300);
    // Spins instead of sleeping, because a sleeping thread may wake much later than these delays
    // of less than 300 microseconds.
    while (std::chrono::steady_clock::now() < until) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &r, sizeof r) == sizeof r) take(r);  // reports sent before the kill
    close(fds[0]);
    return outcome;
}

TEST(SettingsStoreKill, EveryReportedWriteSurvivesAndNoTextIsTorn) {
    TempFolder folder;
    const fs::path path = folder / "settings.db";
    // Several kills on one file, so recovery after a kill is itself killed and recovered.
    const int killPoints[] = {20, 3010, 420, 1230, 140, 2050, 760, 70, 1580, 290, 1111, 2222};
    // Versions rise across all rounds, so a text left over from an earlier run cannot pass for one
    // of the current run.
    uint64_t nextVersion = 0;
    for (int round = 0; round < static_cast<int>(std::size(killPoints)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        KillOutcome outcome = RunAndKillWriter(path, round, nextVersion, killPoints[round]);
        ASSERT_FALSE(outcome.childFailed) << "the writer could not write";
        // Even the earliest kill point of 20 comes after the reports of int 0 and text 0, so both
        // must be set.
        ASSERT_TRUE(outcome.lastInt && outcome.lastText);

        // Closed again at the end of each round, before the next fork: an SQLite connection must
        // not be carried into a child process.
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        for (uint64_t i = 0; i <= *outcome.lastInt; ++i) {
            // The fallback of -1 is needed because key 0 holds 0, which a missing key would also
            // return by default.
            ASSERT_EQ(store->GetInt(IntKey(round, i), -1), static_cast<int64_t>(i)) << "key " << i;
        }
        // At most one more write can have landed between its commit and the kill.
        const uint64_t beyond = *outcome.lastInt + 1;
        if (store->HasKey(IntKey(round, beyond))) {
            // Finding this unreported key is allowed, but then it must hold its full value.
            EXPECT_EQ(store->GetInt(IntKey(round, beyond)), static_cast<int64_t>(beyond));
        }
        // The child reports each int before it writes the next, so two unreported ones cannot
        // exist.
        EXPECT_FALSE(store->HasKey(IntKey(round, beyond + 1)));

        std::optional<uint64_t> version = BigTextVersion(store->GetString("big"));
        ASSERT_TRUE(version) << "torn text of " << store->GetString("big").size() << " bytes";
        // The text is at least the last one reported and at most the one being written when the
        // kill came.
        EXPECT_GE(*version, *outcome.lastText);
        EXPECT_LE(*version, *outcome.lastText + 1);
        nextVersion = *version + 1;
    }
}

}  // namespace
}  // namespace engine
