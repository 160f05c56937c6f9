/*
 * Tests file access in folders where links, pipes or other users' files may turn up. Reading
 * accepts only regular files up to a cap, creating accepts only names not yet taken, and a folder
 * is fit only if its owner and permissions keep others from writing. Each test works in its own
 * temporary folder and plants real files, links and folders there, then checks the return code
 * together with what is left on disk.
 */
#include "engine/SafeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "support/FileBytes.h"
#include "support/TempDataDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// What may sit where a stored file belongs, and what reading it gives: a pipe must never block, a link
// to an endless device must never be read whole.
TEST(SafeFile, ReadsOnlyPlainFilesAndOnlyUpToItsCap) {
    test::TempDataDir dir{"tarnwhistle-safefile"};
    const std::string path = dir.File("stored");
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool followLinks;
        int rc;
    };
    // The cap is 5 bytes, so "12345" just fits and "123456" is one too many. A link is judged by
    // what it leads to, unless followLinks is false, when even a link to a good file is refused.
    const Case cases[] = {
        {"a plain file", [&] { test::WriteFileBytes(path, "12345"); }, true, 0},
        {"nothing", [] {}, true, ENOENT},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true, SafeFile::kNotAFile},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, true, SafeFile::kNotAFile},
        {"a folder", [&] { fs::create_directory(path); }, true, SafeFile::kNotAFile},
        {"one byte past the cap", [&] { test::WriteFileBytes(path, "123456"); }, true, SafeFile::kTooLarge},
        {"a link to a plain file", [&] {
             test::WriteFileBytes(dir.File("target"), "12345");
             fs::create_symlink(dir.File("target"), path);
         }, true, 0},
        {"a link, where links are refused", [&] {
             test::WriteFileBytes(dir.File("target"), "12345");
             fs::create_symlink(dir.File("target"), path);
         }, false, SafeFile::kNotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case planted. remove_all deletes a link itself and not what it
        // points to, so the target needs its own call.
        fs::remove_all(path);
        fs::remove_all(dir.File("target"));
        c.plant();
        // Filled beforehand to show that a failed Read empties the string, so a caller never takes
        // old contents for the file's.
        std::string bytes = "left over";
        EXPECT_EQ(SafeFile::Read(path, bytes, 5, c.followLinks), c.rc);
        EXPECT_EQ(bytes, c.rc == 0 ? "12345" : "");
    }
}

TEST(SafeFile, CreatesOnlyNewPrivateFilesAndNeverThroughALink) {
    test::TempDataDir dir{"tarnwhistle-safefile"};
    const std::string outside = dir.File("outside");
    test::WriteFileBytes(outside, "not ours");
    // One link leads to an existing file and the other to nothing. Opening the second with plain
    // creation would make the file "nowhere", which the check after the loop rules out.
    fs::create_symlink(outside, dir.File("link"));
    fs::create_symlink(dir.File("nowhere"), dir.File("dangling"));
    for (const char* name : {"link", "dangling", "outside"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(SafeFile::Create(dir.File(name)), 0);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_FALSE(fs::exists(dir.File("nowhere"))) << "a dangling link was followed";
    EXPECT_EQ(test::ReadFileBytes(outside), "not ours");

    const int fd = SafeFile::Create(dir.File("new"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(SafeFile::WriteAll(fd, "abc", 3), 0);
    ::close(fd);
    // Exactly 0600: readable and writable by the owner, with nothing for the group or others.
    EXPECT_EQ(fs::status(dir.File("new")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // Two writers never share a temporary name, and only the game's own names count as its temporary files.
    const std::string a = SafeFile::UniqueTempName("x/prefs.json"), b = SafeFile::UniqueTempName("x/prefs.json");
    EXPECT_NE(a, b);
    // IsTempNameOf is given the bare file name, without its folder, while TempNameProcess below
    // takes the whole path and finds this process's id in it.
    EXPECT_TRUE(SafeFile::IsTempNameOf(fs::path(a).filename().string(), "prefs.json"));
    EXPECT_EQ(SafeFile::TempNameProcess(a), static_cast<long>(::getpid()));
    EXPECT_TRUE(SafeFile::IsTempNameOf("prefs.json.tmp", "prefs.json"));
    // Near misses: a wrong ending after ".tmp", another extension, and a different base name that
    // merely starts alike. Taking one of them for a temporary file would put a player's own file
    // at risk.
    for (const char* other : {"prefs.json.tmp-notes", "prefs.json.tmp-12-xyz", "prefs.json.bak", "prefs.jsonx.tmp"}) {
        EXPECT_FALSE(SafeFile::IsTempNameOf(other, "prefs.json")) << other;
    }
}

// A folder other users may write in lets them plant links and swap files: refused, with why.
TEST(SafeFile, AFolderIsFitOnlyWhenThePlayerAloneMayWriteInIt) {
    test::TempDataDir dir{"tarnwhistle-safefile"};
    // Neither level exists yet, so the missing parent has to be made along the way.
    const std::string made = dir.File("made/own");
    EXPECT_EQ(SafeFile::MakePrivateFolder(made), std::nullopt);
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);

    const std::string open = dir.File("open");
    fs::create_directory(open);
    // Set in a separate step because the umask trims the permissions that create_directory gives.
    fs::permissions(open, fs::perms::all);
    const auto unfit = SafeFile::MakePrivateFolder(open);
    // Fatal, because the next line reads the reason out of the optional.
    ASSERT_TRUE(unfit.has_value());
    EXPECT_NE(unfit->find("other users may write"), std::string::npos) << *unfit;

    test::WriteFileBytes(dir.File("file"), "x");
    EXPECT_TRUE(SafeFile::UnfitFolder(dir.File("file")).has_value());
    if (::geteuid() == 0) {
        // Only root can hand a folder to another user, so only then is this case made.
        const std::string theirs = dir.File("theirs");
        fs::create_directory(theirs);
        // Permissions are made perfect on purpose, so that the owner is the only thing left to
        // object to.
        fs::permissions(theirs, fs::perms::owner_all);
        ASSERT_EQ(::chown(theirs.c_str(), 4242, 4242), 0);
        const auto owner = SafeFile::UnfitFolder(theirs);
        ASSERT_TRUE(owner.has_value());
        EXPECT_NE(owner->find("another user"), std::string::npos) << *owner;
    }

    // The result is a full path, or empty on failure, and the new folder must pass the same
    // fitness check as any other.
    const std::string fresh = SafeFile::MakeUniqueFolder(dir.path(), "fallback-");
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(SafeFile::UnfitFolder(fresh), std::nullopt);
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace tw
