// The settings store on SQLite: a write-ahead-logged file whose rows are mirrored in memory,
// with checkpoints moved onto a background thread that owns a second connection.
#include "engine/settings/SettingsStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

constexpr const char* kMemoryPath = ":memory:";

// A write on the frame thread may meet the checkpointer holding a lock for a moment; waiting
// briefly is better than dropping the write. Checkpoints may wait much longer.
constexpr int kWriterBusyMs = 100;
constexpr int kCheckpointerBusyMs = 2000;
// After a burst of big writes the log is cut back to this size once it has been checkpointed.
constexpr int64_t kWalSizeLimitBytes = 4 << 20;

std::string Reason(const std::string& path, const std::string& what) {
    return "settings store '" + path + "': " + what;
}

// SQLite's message plus the operating system's reason when there is one ("unable to open
// database file (Is a directory)").
std::string Describe(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    if (int osError = sqlite3_system_errno(db); osError != 0)
        text += std::string(" (") + std::strerror(osError) + ")";
    return text;
}

constexpr const char* kIntegrityFailed = "integrity check failed";
constexpr const char* kOtherLayout = "the prefs table has another layout";

// A file that is not a database, is malformed, or is a database of some other layout: moving it
// aside is the only way on. A busy or locked file is not damage.
bool IsDamage(sqlite3* db, const std::string& why) {
    const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ||
           why.find(sqlite3_errstr(SQLITE_CORRUPT)) != std::string::npos ||
           why.find(sqlite3_errstr(SQLITE_NOTADB)) != std::string::npos ||
           why.rfind(kIntegrityFailed, 0) == 0 || why.rfind(kOtherLayout, 0) == 0;
}

bool Exec(sqlite3* db, const char* sql, std::string* why) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *why = Describe(db);
    return false;
}

// Runs a pragma that answers with one text row and returns that answer ("" on failure).
std::string QueryText(sqlite3* db, const char* sql, std::string* why) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        *why = Describe(db);
        return {};
    }
    Statement stmt(raw);
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        *why = Describe(db);
        return {};
    }
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

Connection OpenConnection(const std::string& path, int flags, std::string* why) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        *why = db ? Describe(db.get()) : sqlite3_errstr(rc);
        return nullptr;
    }
    return db;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const void* bytes = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

// Moves the write-ahead log into the database file on its own thread and connection: every
// interval when something was written, at once when Flush asks, and a last time at close.
// A completed checkpoint has synced the log and the database, so every write it covered
// survives a power cut.
class Checkpointer {
  public:
    Checkpointer(Connection db, std::string path, std::chrono::milliseconds interval)
        : db_(std::move(db)), path_(std::move(path)), interval_(interval), thread_([this] { Run(); }) {}

    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void NoteWrite() { writeCount_.fetch_add(1, std::memory_order_release); }

    // Blocks until a full checkpoint covers every write noted so far.
    bool WaitDurable(std::string* why) {
        const uint64_t target = writeCount_.load(std::memory_order_acquire);
        std::unique_lock lock(mutex_);
        if (durableCount_ >= target) return true;
        const uint64_t ticket = ++flushesAsked_;
        wake_.notify_all();
        served_.wait(lock, [&] { return flushesServed_ >= ticket; });
        if (durableCount_ >= target) return true;
        *why = lastError_;
        return false;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait_for(lock, interval_, [&] { return stopping_ || flushesAsked_ > flushesServed_; });
            const bool stopping = stopping_;
            const uint64_t asked = flushesAsked_;
            const bool urgent = stopping || asked > flushesServed_;
            const uint64_t covered = writeCount_.load(std::memory_order_acquire);
            if (covered > durableCount_ || urgent) {
                lock.unlock();
                std::string why;
                const bool complete =
                    Checkpoint(urgent ? SQLITE_CHECKPOINT_FULL : SQLITE_CHECKPOINT_PASSIVE, &why);
                lock.lock();
                if (complete) durableCount_ = std::max(durableCount_, covered);
                if (urgent || !why.empty()) lastError_ = why;  // a flush reports its own pass
            }
            flushesServed_ = asked;
            served_.notify_all();
            if (stopping) break;
        }
        lock.unlock();
        db_.reset();  // the last connection to close also removes the log file
    }

    // True when the log is entirely in the database file. A busy passive checkpoint is normal
    // (it is simply retried); other failures are reported through *why.
    bool Checkpoint(int mode, std::string* why) {
        int logFrames = 0;
        int doneFrames = 0;
        int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, mode, &logFrames, &doneFrames);
        if (rc == SQLITE_OK) return logFrames == doneFrames;
        if (rc == SQLITE_BUSY && mode == SQLITE_CHECKPOINT_PASSIVE) return false;
        *why = Reason(path_, std::string("checkpoint failed: ") + sqlite3_errmsg(db_.get()));
        Log::Error("{}", *why);
        return false;
    }

    Connection db_;
    const std::string path_;
    const std::chrono::milliseconds interval_;
    // Writes noted by the frame thread. It starts at one so that the first pass also covers
    // whatever a previous run left in the log.
    std::atomic<uint64_t> writeCount_{1};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable served_;
    bool stopping_ = false;
    uint64_t flushesAsked_ = 0;
    uint64_t flushesServed_ = 0;
    uint64_t durableCount_ = 0;  // writes known to be in the synced database file
    std::string lastError_;
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace

struct SettingsStore::Impl {
    using Value = std::variant<int64_t, std::string>;

    std::string path;
    Connection db;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;     // (key, ival, sval) with exactly one of the values bound
    Statement removeKey;  // (key)
    Statement removeAll;
    std::map<std::string, Value, std::less<>> values;
    // Keys whose value in memory has not reached the file yet (missing from values: deleted),
    // and whether the file is to be emptied first.
    using KeySet = std::set<std::string, std::less<>>;
    KeySet pending;
    // Entries of pending that were committed, kept with their key's storage for the next keys:
    // the record saved again and again in play then costs no allocation.
    std::vector<KeySet::node_type> spareNodes;
    bool clearPending = false;
    int batchDepth = 0;
    bool failing = false;                        // the last commit failed
    std::unique_ptr<Checkpointer> checkpointer;  // none for a store kept in memory
    std::string lastError;
    std::function<void(const std::string&)> onFailure;
    std::function<void()> onCommit;

    ~Impl() {
        // Statements and the frame thread's connection go first, so that the checkpointer's
        // final pass runs as the last connection and leaves a clean file behind.
        begin.reset();
        commit.reset();
        rollback.reset();
        upsert.reset();
        removeKey.reset();
        removeAll.reset();
        db.reset();
        checkpointer.reset();
    }

    bool Prepare(const char* sql, Statement* out, std::string* why) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            *why = sqlite3_errmsg(db.get());
            return false;
        }
        out->reset(raw);
        return true;
    }

    std::string CheckLog();

    bool Configure(std::string* why) {
        if (path != kMemoryPath) {
            if (QueryText(db.get(), "PRAGMA journal_mode=WAL", why) != "wal") {
                if (why->empty()) *why = "the file cannot use a write-ahead log";
                return false;
            }
            if (sqlite3_db_readonly(db.get(), "main") == 1) {
                *why = "the file is read-only";
                return false;
            }
            // The frame thread never checkpoints; the background thread does.
            if (sqlite3_wal_autocheckpoint(db.get(), 0) != SQLITE_OK) {
                *why = sqlite3_errmsg(db.get());
                return false;
            }
        }
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimitBytes);
        return Exec(db.get(), "PRAGMA synchronous=NORMAL", why) && Exec(db.get(), limit.c_str(), why) &&
               Exec(db.get(),
                    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT,"
                    " CHECK ((ival IS NULL) <> (sval IS NULL)))",
                    why);
    }

    bool CheckIntegrity(std::string* why) {
        if (path == kMemoryPath) return true;
        const std::string verdict = QueryText(db.get(), "PRAGMA quick_check", why);
        if (verdict == "ok") return true;
        if (!verdict.empty()) *why = std::string(kIntegrityFailed) + ": " + verdict;
        return false;
    }

    // The table must be the one this store writes: a file whose prefs table has other columns
    // would refuse every read and write and lock the player out.
    bool CheckLayout(std::string* why) {
        Statement info;
        if (!Prepare("SELECT name, type, pk FROM pragma_table_info('prefs')"
                     " WHERE (SELECT type FROM sqlite_master WHERE name = 'prefs') = 'table'",
                     &info, why))
            return false;
        std::string found;
        int rc;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            if (!found.empty()) found += ", ";
            found += ColumnString(info.get(), 0) + " " + ColumnString(info.get(), 1) +
                     (sqlite3_column_int(info.get(), 2) ? " primary key" : "");
        }
        if (rc != SQLITE_DONE) {
            *why = Describe(db.get());
            return false;
        }
        if (found == "key TEXT primary key, ival INTEGER, sval TEXT") return true;
        *why = std::string(kOtherLayout) + " (" + (found.empty() ? "not a table" : found) + ")";
        return false;
    }

    bool LoadValues(std::string* why) {
        Statement select;
        if (!Prepare("SELECT key, ival, sval FROM prefs", &select, why)) return false;
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            std::string key = ColumnString(select.get(), 0);
            if (sqlite3_column_type(select.get(), 2) != SQLITE_NULL) {
                values[std::move(key)] = ColumnString(select.get(), 2);
            } else {
                values[std::move(key)] = static_cast<int64_t>(sqlite3_column_int64(select.get(), 1));
            }
        }
        if (rc != SQLITE_DONE) {
            *why = sqlite3_errmsg(db.get());
            return false;
        }
        return true;
    }

    bool PrepareWrites(std::string* why) {
        return Prepare("BEGIN IMMEDIATE", &begin, why) && Prepare("COMMIT", &commit, why) &&
               Prepare("ROLLBACK", &rollback, why) &&
               Prepare(
                   "INSERT INTO prefs(key, ival, sval) VALUES(?1, ?2, ?3)"
                   " ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval",
                   &upsert, why) &&
               Prepare("DELETE FROM prefs WHERE key = ?1", &removeKey, why) &&
               Prepare("DELETE FROM prefs", &removeAll, why);
    }

    bool StartCheckpointer(std::chrono::milliseconds interval, std::string* why) {
        if (path == kMemoryPath) return true;
        Connection own = OpenConnection(path, SQLITE_OPEN_READWRITE, why);
        if (!own) return false;
        sqlite3_busy_timeout(own.get(), kCheckpointerBusyMs);
        if (!Exec(own.get(), "PRAGMA synchronous=NORMAL", why)) return false;
        checkpointer = std::make_unique<Checkpointer>(std::move(own), path, interval);
        return true;
    }

    static bool BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
        return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
               SQLITE_OK;
    }

    // Steps a statement and leaves it ready for the next use; false with the reason on failure.
    bool Step(sqlite3_stmt* stmt, bool bound, std::string* why) {
        int rc = bound ? sqlite3_step(stmt) : sqlite3_errcode(db.get());
        if (rc != SQLITE_DONE) *why = Describe(db.get());
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

    bool WriteKey(const std::string& key, std::string* why) {
        auto it = values.find(key);
        if (it == values.end()) {
            sqlite3_stmt* stmt = removeKey.get();
            if (Step(stmt, BindText(stmt, 1, key), why)) return true;
            *why = "could not delete '" + key + "': " + *why;
            return false;
        }
        sqlite3_stmt* stmt = upsert.get();
        bool bound = BindText(stmt, 1, key);
        if (const int64_t* number = std::get_if<int64_t>(&it->second)) {
            bound = bound && sqlite3_bind_int64(stmt, 2, *number) == SQLITE_OK &&
                    sqlite3_bind_null(stmt, 3) == SQLITE_OK;
        } else {
            bound = bound && sqlite3_bind_null(stmt, 2) == SQLITE_OK &&
                    BindText(stmt, 3, std::get<std::string>(it->second));
        }
        if (Step(stmt, bound, why)) return true;
        *why = "could not write '" + key + "': " + *why;
        return false;
    }

    bool WritePending(std::string* why) {
        if (!Step(begin.get(), true, why)) {
            *why = "could not start a transaction: " + *why;
            return false;
        }
        bool written = !clearPending || Step(removeAll.get(), true, why);
        if (!written) *why = "could not delete every key: " + *why;
        for (auto it = pending.begin(); written && it != pending.end(); ++it) written = WriteKey(*it, why);
        if (written && Step(commit.get(), true, why)) return true;
        if (!sqlite3_get_autocommit(db.get())) {
            std::string ignored;
            Step(rollback.get(), true, &ignored);
        }
        return false;
    }

    // Sends everything pending to the file in one transaction, unless a batch is still open.
    bool CommitPending() {
        if (batchDepth > 0) return true;
        if (pending.empty() && !clearPending) return true;
        std::string why;
        if (!WritePending(&why)) {
            lastError = Reason(path, why);
            if (!failing) {
                failing = true;
                Log::Error("{} (kept in memory; retried with the next save)", lastError);
                if (onFailure) onFailure(lastError);
            }
            return false;
        }
        ClearPending();
        clearPending = false;
        if (failing) {
            failing = false;
            Log::Info("{}", Reason(path, "saving works again"));
        }
        if (checkpointer) checkpointer->NoteWrite();
        if (onCommit) onCommit();
        return true;
    }

    bool Change(const std::string& key) {
        MarkPending(key);
        return CommitPending();
    }

    void MarkPending(const std::string& key) {
        if (spareNodes.empty()) {
            pending.insert(key);
            return;
        }
        if (pending.find(key) != pending.end()) return;
        KeySet::node_type node = std::move(spareNodes.back());
        spareNodes.pop_back();
        node.value() = key;
        pending.insert(std::move(node));
    }

    // A few entries are kept, enough for any one player action; a restore of the whole store
    // lets the rest go.
    static constexpr size_t kSpareNodes = 32;
    void ClearPending() {
        while (!pending.empty() && spareNodes.size() < kSpareNodes)
            spareNodes.push_back(pending.extract(pending.begin()));
        pending.clear();
    }
};

namespace {

// Why a file could not be opened, in the terms a player or developer can act on; empty when the
// file system shows nothing wrong.
std::string FileSystemCause(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    if (fs::is_directory(file, ec)) return "'" + path + "' is a folder, not a file";
    if (fs::exists(file, ec)) {
        if (access(path.c_str(), R_OK | W_OK) != 0)
            return "the file cannot be read and written (" + std::string(std::strerror(errno)) + ")";
        return {};
    }
    if (!fs::exists(folder, ec)) return "the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, ec)) return "'" + folder.string() + "' is not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder '" + folder.string() + "' is not writable (" + std::string(std::strerror(errno)) +
               ")";
    return {};
}

// A name beside path for a damaged file: "settings.db.damaged-20260101-120000" (-2, -3... if taken).
std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The store's files (the file, its log and the log's index) that are absent when made;
// Sweep removes those that have since appeared empty, and the index whatever it holds (it is
// rebuilt from the log), so that an open that failed, or only read, leaves nothing of its own
// making behind. Called once the connections that made them are closed.
class NewEmptyFiles {
  public:
    explicit NewEmptyFiles(const std::string& path) {
        if (path == kMemoryPath) return;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ec;
            if (!std::filesystem::exists(path + suffix, ec)) absent_.push_back(path + suffix);
        }
    }
    void Sweep() const {
        for (const std::string& file : absent_) {
            std::error_code ec;
            const bool index = file.ends_with("-shm");
            if (std::filesystem::is_regular_file(file, ec) &&
                (index || std::filesystem::file_size(file, ec) == 0))
                std::filesystem::remove(file, ec);
        }
    }

  private:
    std::vector<std::string> absent_;
};

using Rows = std::map<std::string, std::variant<int64_t, std::string>, std::less<>>;

// Writes rows read from another file into store, in one transaction.
void CopyRows(const Rows& rows, SettingsStore& store) {
    auto batch = store.BeginBatch();
    for (const auto& [key, value] : rows) {
        if (const int64_t* number = std::get_if<int64_t>(&value))
            store.SetInt(key, *number);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

// A file name as an SQLite URI, so that options can follow it.
std::string FileUri(const std::string& path, const char* options) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + options;
}

// A connection that can only read, for a file in a folder that cannot be written: read-only
// first, so that a log a crash left behind is read too; when even the log's index cannot be
// made, as an unchanging file.
Connection OpenForReading(const std::string& path) {
    for (const char* options : {"mode=ro", "immutable=1"}) {
        std::string why;
        Connection db = OpenConnection(FileUri(path, options), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &why);
        if (db && sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
                      SQLITE_OK)
            return db;
    }
    return nullptr;
}

// Every row that can still be read. A scan stops at the first damaged page, so the rows are
// also looked up one by one by row number, which reaches those beside a lost page.
Rows Salvage(sqlite3* db) {
    Rows rows;
    if (!db) return rows;
    auto take = [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        std::string key = ColumnString(row, 0);
        if (sqlite3_column_type(row, 2) == SQLITE_TEXT)
            rows.emplace(std::move(key), ColumnString(row, 2));
        else if (sqlite3_column_type(row, 1) == SQLITE_INTEGER)
            rows.emplace(std::move(key), static_cast<int64_t>(sqlite3_column_int64(row, 1)));
    };
    for (const char* sql :
         {"SELECT key, ival, sval FROM prefs", "SELECT key, ival, sval FROM prefs ORDER BY key DESC"}) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) continue;
        Statement select(raw);
        while (sqlite3_step(select.get()) == SQLITE_ROW) take(select.get());
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, ival, sval FROM prefs WHERE rowid = ?1", -1, &raw, nullptr) !=
        SQLITE_OK)
        return rows;
    Statement byNumber(raw);
    constexpr int kGiveUpAfterMisses = 500;
    for (int64_t rowid = 1, misses = 0; misses < kGiveUpAfterMisses; ++rowid) {
        sqlite3_bind_int64(byNumber.get(), 1, rowid);
        const bool found = sqlite3_step(byNumber.get()) == SQLITE_ROW;
        if (found) take(byNumber.get());
        misses = found ? 0 : misses + 1;
        sqlite3_reset(byNumber.get());
    }
    return rows;
}

}  // namespace

struct SettingsStore::Opened {
    std::unique_ptr<SettingsStore> store;
    std::string why;
    bool damaged = false;
    std::string lostFromLog;  // why saves in the write-ahead log were dropped; empty when none
};

namespace {

uint32_t BigEndian32(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Saves (commit frames of this log's generation) that the write-ahead log holds beyond its first
// validFrames frames, the part SQLite replays. SQLite stops at the first frame that fails its
// checksum and silently drops everything after it, so a damaged frame in the middle of the log
// loses every later save. A process killed in the middle of a commit leaves at most one such
// save half-written, which was never reported as saved: only two or more are a loss.
int SavesPastTheReplayedLog(const std::string& walPath, int validFrames) {
    constexpr size_t kHeaderBytes = 32;
    constexpr size_t kFrameHeaderBytes = 24;
    std::FILE* file = std::fopen(walPath.c_str(), "rb");
    if (!file) return 0;
    unsigned char header[kHeaderBytes];
    int saves = 0;
    if (std::fread(header, 1, kHeaderBytes, file) == kHeaderBytes) {
        const uint32_t magic = BigEndian32(header);
        const uint32_t pageSize = BigEndian32(header + 8);
        const bool isLog =
            (magic == 0x377f0682 || magic == 0x377f0683) && pageSize >= 512 && pageSize <= 65536;
        const long frameBytes = static_cast<long>(kFrameHeaderBytes + pageSize);
        unsigned char frame[kFrameHeaderBytes];
        for (long index = validFrames; isLog; ++index) {
            if (std::fseek(file, static_cast<long>(kHeaderBytes) + index * frameBytes, SEEK_SET) != 0 ||
                std::fread(frame, 1, kFrameHeaderBytes, file) != kFrameHeaderBytes)
                break;
            const bool thisGeneration = std::memcmp(frame + 8, header + 16, 8) == 0;
            if (thisGeneration && BigEndian32(frame + 4) != 0) ++saves;
        }
    }
    std::fclose(file);
    return saves;
}

}  // namespace

// Replays the write-ahead log a previous run left (SQLite does so on the first read) and finds
// out whether saves in it were dropped because a frame was damaged. Nothing is written.
std::string SettingsStore::Impl::CheckLog() {
    if (path == kMemoryPath) return {};
    const std::string walPath = path + "-wal";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(walPath, ec)) return {};
    if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};  // the checks that follow report what is wrong
    int logFrames = 0;
    int doneFrames = 0;
    if (sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &doneFrames) !=
            SQLITE_OK ||
        logFrames < 0)
        return {};
    const int lost = SavesPastTheReplayedLog(walPath, logFrames);
    if (lost < 2) return {};
    return fmt::format(
        "the write-ahead log was damaged after its first {} frames; {} saves after that point "
        "were lost and the store is back at its last whole save",
        logFrames, lost);
}

SettingsStore::Opened SettingsStore::OpenFile(const std::string& path, const Options& options) {
    Opened result;
    std::string why;
    auto fail = [&](const std::string& what, sqlite3* db) {
        result.damaged = IsDamage(db, what);
        const std::string cause = result.damaged ? std::string() : FileSystemCause(path);
        result.why = cause.empty() ? what : cause + "; " + what;
        return std::move(result);
    };
    if (path.empty()) return fail("no path given", nullptr);
    // An open that fails (a full disk) leaves no empty file of its own making behind.
    const NewEmptyFiles ownFiles(path);

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->db = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &why);
    if (!impl->db) {
        ownFiles.Sweep();
        return fail(why, nullptr);
    }
    sqlite3_busy_timeout(impl->db.get(), kWriterBusyMs);
    const std::string lostFromLog = impl->CheckLog();
    if (!impl->Configure(&why) || !impl->CheckIntegrity(&why) || !impl->CheckLayout(&why) ||
        !impl->LoadValues(&why) || !impl->PrepareWrites(&why) ||
        !impl->StartCheckpointer(options.checkpointInterval, &why)) {
        Opened failed = fail(why, impl->db.get());
        impl.reset();
        ownFiles.Sweep();
        return failed;
    }
    if (!lostFromLog.empty()) Log::Error("{}", Reason(path, lostFromLog));
    result.lostFromLog = lostFromLog;
    result.store.reset(new SettingsStore(std::move(impl)));
    return result;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path, std::string* error) {
    return Open(path, error, Options{});
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path, std::string* error,
                                                   const Options& options) {
    Opened opened = OpenFile(path, options);
    if (!opened.store && error) *error = Reason(path, "cannot open: " + opened.why);
    return std::move(opened.store);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOrRecover(const std::string& path, std::string* error,
                                                            Recovery* recovery) {
    return OpenOrRecover(path, error, recovery, Options{});
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOrRecover(const std::string& path, std::string* error,
                                                            Recovery* recovery, const Options& options) {
    Opened opened = OpenFile(path, options);
    if (opened.store && recovery) recovery->lostFromLog = opened.lostFromLog;
    if (opened.store || !opened.damaged || path == kMemoryPath) {
        if (!opened.store && error) *error = Reason(path, "cannot open: " + opened.why);
        return std::move(opened.store);
    }
    // The log and the shared-memory index travel with their file: left behind, a stale log
    // would be replayed into the fresh store.
    const std::string aside = AsideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        if (error)
            *error = Reason(path, "cannot open: " + opened.why + "; cannot move it aside: " + ec.message());
        return nullptr;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored))
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
    std::string ignored;
    const auto rows = Salvage(OpenConnection(aside, SQLITE_OPEN_READWRITE, &ignored).get());
    Opened fresh = OpenFile(path, options);
    if (!fresh.store) {
        if (error)
            *error =
                Reason(path, "cannot open a fresh store after moving the damaged one aside: " + fresh.why);
        return nullptr;
    }
    CopyRows(rows, *fresh.store);
    Log::Error("{}", Reason(path, "damaged (" + opened.why + "); moved to '" + aside + "', " +
                                      std::to_string(rows.size()) + " keys kept in a fresh store"));
    if (recovery) *recovery = Recovery{aside, rows.size(), opened.why, {}};
    return std::move(fresh.store);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemoryFrom(const std::string& path, size_t* keysRead) {
    std::unique_ptr<SettingsStore> store = OpenFile(kMemoryPath, Options{}).store;
    if (!store) return nullptr;
    std::error_code ec;
    const NewEmptyFiles ownFiles(path);
    const Rows rows =
        std::filesystem::is_regular_file(path, ec) ? Salvage(OpenForReading(path).get()) : Rows{};
    ownFiles.Sweep();
    CopyRows(rows, *store);
    if (keysRead) *keysRead = rows.size();
    return store;
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::HasKey(const std::string& key) const {
    return impl_->values.contains(key);
}

int64_t SettingsStore::GetInt(const std::string& key, int64_t fallback) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    const int64_t* value = std::get_if<int64_t>(&it->second);
    return value ? *value : fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

bool SettingsStore::IsInt(const std::string& key) const {
    auto it = impl_->values.find(key);
    return it != impl_->values.end() && std::holds_alternative<int64_t>(it->second);
}

bool SettingsStore::SetInt(const std::string& key, int64_t value) {
    impl_->values[key] = value;
    return impl_->Change(key);
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    impl_->values[key] = value;
    return impl_->Change(key);
}

bool SettingsStore::DeleteKey(const std::string& key) {
    impl_->values.erase(key);
    return impl_->Change(key);
}

bool SettingsStore::DeleteAll() {
    impl_->values.clear();
    impl_->ClearPending();
    impl_->clearPending = true;
    return impl_->CommitPending();
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl_->values.size());
    for (const auto& entry : impl_->values) keys.push_back(entry.first);
    return keys;
}

bool SettingsStore::Flush() {
    if (!impl_->checkpointer) return true;
    std::string why;
    if (impl_->checkpointer->WaitDurable(&why)) return true;
    impl_->lastError = why.empty() ? Reason(impl_->path, "could not make the writes durable") : why;
    return false;
}

const std::string& SettingsStore::LastError() const {
    return impl_->lastError;
}

bool SettingsStore::HasPendingWrites() const {
    return !impl_->pending.empty() || impl_->clearPending;
}

void SettingsStore::SetWriteFailureHandler(std::function<void(const std::string& why)> handler) {
    impl_->onFailure = std::move(handler);
}

void SettingsStore::SetCommitObserver(std::function<void()> observer) {
    impl_->onCommit = std::move(observer);
}

bool SettingsStore::InBatch() const {
    return impl_->batchDepth > 0;
}

SettingsStore::Batch::Batch(SettingsStore* store) : store_(store) {
    if (store_) ++store_->impl_->batchDepth;
}

SettingsStore::Batch::Batch(Batch&& other) noexcept : store_(other.store_) {
    other.store_ = nullptr;
}

SettingsStore::Batch::~Batch() {
    End();
}

bool SettingsStore::Batch::End() {
    if (!store_) return true;
    SettingsStore* store = std::exchange(store_, nullptr);
    --store->impl_->batchDepth;
    return store->impl_->CommitPending();
}

}  // namespace engine
