// The player's key-value store: integers and texts by key, kept in one SQLite file
// (table prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT), exactly one value set).
// Reads are served from memory; every write is its own transaction, so a crash never leaves
// a half-written value. A missing key reads as 0 or empty text.
//
// The frame thread only ever appends commits to the write-ahead log (about 13 us each); moving
// the log into the database file (a checkpoint, 15-24 ms) happens on a small background thread
// with its own connection, so no save stalls a frame. The store is used from one thread.
// Destruction runs a last checkpoint and waits for it, leaving one clean file behind.
#pragma once

#include <chrono>
#include <cstdint>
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

    // Opens (creating if needed) the store at path; ":memory:" keeps it in memory only.
    // On failure returns null and puts a readable reason into *error (which may be null).
    static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* error);
    static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* error,
                                               const Options& options);
    ~SettingsStore();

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

    struct Impl;

  private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
