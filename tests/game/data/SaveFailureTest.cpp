// Saves the file refuses: the value stays in memory, the file keeps the one before, the player
// sees one short notice on the screen they are on, and the next save carries the value out.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/ui/UiKit.h"
#include "game/battle/enemies/InforShow.h"
#include "game/data/KeepString.h"
#include "tests/game/GameFixture.h"

namespace {

namespace fs = std::filesystem;

// The gold of the record another run would read from the file.
double StoredGold(const fs::path& file) {
    // Reads through a connection of its own, so it sees what has been committed and not what the
    // game's store still holds in memory.
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT sval FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, KeepString::keepStr.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on either path;
    // closing a null one does nothing.
    sqlite3_close(db);
    auto record = Date::FromJson(text);
    // -1 stands for a record that cannot be read, a value none of the expected amounts can be
    // confused with.
    return record.Ok() ? record.value->goldNum : -1;
}

// Another process holding the file's write lock, so every commit of ours fails after its wait.
class WriteLock {
  public:
    explicit WriteLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
        // write. Others can still read, so StoredGold works while the lock is held.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

  private:
    sqlite3* db_ = nullptr;
};

class SaveFailureTest : public GameFixture {
  protected:
    // The base fixture's world is dropped before the store is exchanged for one on a real file,
    // and a new world is then built from the services. The destructor goes the same way: world,
    // store, and the folder last.
    SaveFailureTest() {
        std::string pattern = (fs::temp_directory_path() / "ringfire-savefail-XXXXXX").string();
        // Throws because the framework's asserts cannot be used in a constructor.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        world.reset();
        store = engine::SettingsStore::Open(File().string(), nullptr);
        world = std::make_unique<engine::World>(Services());
    }
    ~SaveFailureTest() override {
        world.reset();
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path File() const { return folder_ / "settings.db"; }
    // The record is written to the store before GameDate is first asked for, so the new instance
    // starts from 100 gold and the given language. The canvas gives the notice a screen to appear
    // on.
    void StartOnAScreen(int language) {
        Date record;
        record.goldNum = 100;
        record.language = language;
        store->SetString(KeepString::keepStr, record.ToJson());
        GameDate::Instance();
        RegisterContent();
        content::ui::MakeCanvas(*world, "Canvas");
        Frames(1);
    }
    std::vector<std::string> NoticesShown() const {
        std::vector<std::string> texts;
        for (InforShow* popup : world->FindObjectsOfType<InforShow>())
            if (popup->showText) texts.push_back(popup->showText->text);
        return texts;
    }

    fs::path folder_;
};

TEST_F(SaveFailureTest, TheValueIsKeptThePlayerToldOnceAndTheNextSaveCarriesItOut) {
    const std::pair<int, std::string> languages[] = {{1, "存档失败：磁盘已满"},
                                                     {2, "Could not save: disk full"}};
    for (const auto& [language, notice] : languages) {
        SCOPED_TRACE(language);
        // Drops the instance from the language before, so that the next one is made from the
        // record StartOnAScreen stores.
        GameDate::ResetInstance();
        StartOnAScreen(language);
        GameDate& data = GameDate::Instance();
        {
            // Held until the end of this block, so both saves inside it fail and the one after it
            // can go through.
            WriteLock other(File());
            // Two changes, 100 + 50 + 25 = 175, mean two refused saves, yet just one notice is
            // expected below.
            data.DateNumChange(0, 0, 50);
            data.DateNumChange(0, 0, 25);
            Frames(2);
            EXPECT_EQ(data.date.goldNum, 175) << "the game plays on with the value in memory";
            EXPECT_EQ(StoredGold(File()), 100) << "the file keeps the value from before";
            EXPECT_EQ(NoticesShown(), std::vector<std::string>{notice});
        }
        // One more coin makes 176 in the file, which held 100 until now: the save writes the whole
        // value, including the 75 refused before.
        data.DateNumChange(0, 0, 1);
        EXPECT_EQ(StoredGold(File()), 176);
        EXPECT_FALSE(store->HasPendingWrites());
        // 150 frames are two and a half seconds at 60 a second, a little longer than the notice
        // stays.
        Frames(int(60 * 2.5));
        EXPECT_TRUE(NoticesShown().empty()) << "the notice leaves after its two seconds";
    }
}

}  // namespace
