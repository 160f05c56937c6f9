#include "engine/FolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDataDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

/// Runs `body` in a child process and gives its exit code.
template <typename Body>
int InChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two processes on one data folder: the second is told the folder is in use; once the first is gone
// (however it ended) the folder is free again.
TEST(FolderLock, OneProcessPerFolderAndFreeOnceItEnds) {
    test::TempDataDir dir{"tarnwhistle-lock"};
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        FolderLock lock;
        const char held = lock.Take(dir.path()) == FolderLock::Result::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        char wait;
        (void)!::read(done[0], &wait, 1);
        ::_exit(0);  // no destructor: the kernel lets go, as for a killed game
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    const auto second = [&] {
        FolderLock lock;
        return static_cast<int>(lock.Take(dir.path()));
    };
    EXPECT_EQ(InChild(second), static_cast<int>(FolderLock::Result::InUse));
    {
        FolderLock other;
        EXPECT_EQ(other.Take(dir.path()), FolderLock::Result::InUse) << "a second lock in this process";
    }

    (void)!::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_EQ(InChild(second), static_cast<int>(FolderLock::Result::Held));
    EXPECT_TRUE(fs::is_regular_file(dir.File(FolderLock::kFileName)));
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(FolderLock, ALinkOrAPipeInPlaceOfTheLockFileIsRefusedWithoutWaiting) {
    test::TempDataDir dir{"tarnwhistle-lock"};
    const std::string path = dir.File(FolderLock::kFileName);
    for (const char* what : {"link", "pipe"}) {
        SCOPED_TRACE(what);
        fs::remove(path);
        if (std::string(what) == "link") fs::create_symlink(dir.File("elsewhere"), path);
        else ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        FolderLock lock;
        std::string error;
        EXPECT_EQ(lock.Take(dir.path(), &error), FolderLock::Result::Failed);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(dir.File("elsewhere")));
    }
}

}  // namespace
}  // namespace tw
