// The data folder's lock: one holder at a time, and a holder that dies (even by SIGKILL)
// leaves the folder free.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/linux/DataFolderLock.h"

using platform::DataFolderLock;
namespace fs = std::filesystem;

namespace {

// Every test gets its own fixture object and so its own new folder, which keeps a lock taken in
// one test from affecting another.
class DataFolderLockTest : public testing::Test {
  protected:
    DataFolderLockTest() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it names the real folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "ringfire-lock-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~DataFolderLockTest() override { fs::remove_all(folder); }
    DataFolderLock::Outcome Take(std::unique_ptr<DataFolderLock>* lock, std::string* why = nullptr) {
        return DataFolderLock::Take(folder, lock, why);
    }
    fs::path folder;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    std::unique_ptr<DataFolderLock> first, second;
    ASSERT_EQ(Take(&first), DataFolderLock::Outcome::Held);
    std::string why;
    EXPECT_EQ(Take(&second, &why), DataFolderLock::Outcome::HeldByOther);
    EXPECT_FALSE(second);
    EXPECT_NE(why.find("another copy of the game"), std::string::npos) << why;
    EXPECT_NE(why.find(folder.string()), std::string::npos) << why;
    first.reset();
    EXPECT_EQ(Take(&second), DataFolderLock::Outcome::Held);
    // Checked while second still holds the lock, so a lock file left inside the folder would show
    // up here.
    EXPECT_TRUE(fs::is_empty(folder)) << "the lock needs no file of its own";
}

TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::unique_ptr<DataFolderLock> held;
        const char ok = Take(&held) == DataFolderLock::Outcome::Held ? '1' : '0';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        // The child never leaves this loop, so the destructor of held cannot run and only the
        // death of the process can free the folder.
        for (;;) pause();
    }
    char ok = 0;
    // Blocks until the child has tried to take the lock; otherwise the parent could get there
    // first.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    std::unique_ptr<DataFolderLock> lock;
    EXPECT_EQ(Take(&lock), DataFolderLock::Outcome::HeldByOther);
    kill(child, SIGKILL);
    // kill only sends the signal; waiting for the child's end keeps the next Take from racing with
    // its exit.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Take(&lock), DataFolderLock::Outcome::Held);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(DataFolderLockTest, AMissingFolderHasNothingToGuard) {
    std::unique_ptr<DataFolderLock> lock;
    EXPECT_EQ(DataFolderLock::Take(folder / "missing", &lock, nullptr), DataFolderLock::Outcome::NotLockable);
    EXPECT_FALSE(lock);
}

}  // namespace
