// The player's key-value store: integers and texts by key, kept in one SQLite file
// (table prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT), exactly one value set).
// Reads are served from memory; every write is its own transaction, so a crash never leaves
// a half-written value. A missing key reads as 0 or empty text.
//
// A player action that writes several keys opens a Batch first: its writes reach the file in one
// transaction when the outermost batch ends, so a crash finds all of them or none.
//
// A write that cannot reach the file (disk full, file locked) keeps its value in memory and the
// file keeps its previous one; the key stays pending and goes out with the next commit, in the
// same transaction, so what was meant to be saved together is still saved together. The first
// failure of a run of failures is logged and handed to the failure handler once.
//
// The frame thread only ever appends commits to the write-ahead log (about 13 us each); moving
// the log into the database file (a checkpoint, 15-24 ms) happens on a small background thread
// with its own connection, so no save stalls a frame. The store is used from one thread.
// Destruction runs a last checkpoint and waits for it, leaving one clean file behind.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SettingsStore {
  public:
    struct Options {
        // How often the background thread moves committed writes into the database file.
        std::chrono::milliseconds checkpointInterval{1000};
    };

    // Opens (creating if needed) the store at path; ":memory:" keeps it in memory only. A file
    // must pass SQLite's quick integrity check. On failure returns null, leaves the file as it
    // was and puts a readable reason, naming the cause, into *error (which may be null).
    static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* error);
    static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* error,
                                               const Options& options);

    // What OpenOrRecover did with a damaged file.
    struct Recovery {
        std::string movedTo;  // where the damaged file now lies; empty when nothing was damaged
        size_t keysKept = 0;  // keys read from it into the fresh store
        std::string why;      // what was wrong with it
        // Why the latest saves were lost: a damaged frame of the write-ahead log makes SQLite
        // drop it and every save after it, back to the last whole one. Empty when none were.
        std::string lostFromLog;
        bool Happened() const { return !movedTo.empty(); }
    };
    // Like Open, but a file that is damaged (not a database, malformed, failing the integrity
    // check, a prefs table of another layout) does not lock the player out: it is renamed aside
    // with a timestamp, whatever keys can still be read from it are copied into a fresh store at
    // path, and *recovery says so; as it does when saves were lost from a damaged log.
    // Causes that a new file would not mend (a missing or unwritable folder) fail as in Open.
    static std::unique_ptr<SettingsStore> OpenOrRecover(const std::string& path, std::string* error,
                                                        Recovery* recovery);
    static std::unique_ptr<SettingsStore> OpenOrRecover(const std::string& path, std::string* error,
                                                        Recovery* recovery, const Options& options);
    // A store kept in memory only, for a file that cannot be written (a read-only folder, a full
    // disk): it starts with whatever can be read from path, which is opened read-only and never
    // changed. *keysRead (may be null) says how many keys that was; 0 when there is no file.
    // Null only if SQLite cannot open a store in memory at all.
    static std::unique_ptr<SettingsStore> OpenInMemoryFrom(const std::string& path, size_t* keysRead);
    ~SettingsStore();

    // Writes made while a batch lives are held back and committed together, in one transaction,
    // when the outermost batch ends (a nested batch joins the one around it). Reads see the
    // batch's values at once. A batch made from a null store does nothing.
    //   auto batch = store.BeginBatch();  store.SetInt("a", 1);  store.SetString("b", "x");
    class Batch {
      public:
        explicit Batch(SettingsStore* store);
        Batch(Batch&& other) noexcept;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        Batch& operator=(Batch&&) = delete;
        ~Batch();
        // Ends the batch now; for the outermost one, commits and returns whether the writes
        // reached the file (true for a nested or empty batch).
        bool End();

      private:
        SettingsStore* store_;
    };
    [[nodiscard]] Batch BeginBatch() { return Batch(this); }
    bool InBatch() const;

    bool HasKey(const std::string& key) const;
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool IsInt(const std::string& key) const;  // false for texts and missing keys
    // Writes return false (and log) if the file could not be written; memory keeps the value.
    bool SetInt(const std::string& key, int64_t value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    std::vector<std::string> Keys() const;  // sorted
    // Waits until every write so far is durable on disk (it sits in the database file itself,
    // synced). Returns false, with the reason in LastError(), if that could not be done.
    bool Flush();
    // Why the last failing write or flush failed; empty when nothing has failed.
    const std::string& LastError() const;
    // True while writes are held in memory because the file refused them.
    bool HasPendingWrites() const;
    // Called once when writes start failing (again after a success), with the reason.
    void SetWriteFailureHandler(std::function<void(const std::string& why)> handler);
    // Called after every transaction that reached the file; for tests that stop a run at a
    // chosen commit.
    void SetCommitObserver(std::function<void()> observer);

    struct Impl;

  private:
    struct Opened;
    static Opened OpenFile(const std::string& path, const Options& options);
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
