/*
 * Checks how AppFolder picks its folder. PELLOR5000_HOME names it, with a trailing slash added.
 * Otherwise the executable's own folder is used when writable. A user who can write neither gets a
 * folder under HOME, or an error naming the home when HOME is unusable. The record, backup and
 * settings paths are checked as that folder plus a fixed name.
 */
#include "platform/app_folder.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace pellor {
namespace {

TEST(AppFolder, EnvironmentVariableNamesTheFolder)
{
    struct Case
    {
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/pellor/", "/srv/pellor/"},
        {"/srv/pellor", "/srv/pellor/"},   // the slash is added
    };
    for (const Case& c : cases) {
        test::ScopedEnv home("PELLOR5000_HOME", c.value);
        EXPECT_EQ(AppFolder(), c.expected);
        EXPECT_EQ(RecordDir(), std::string(c.expected) + "Record/");
        EXPECT_EQ(BackupDir(), std::string(c.expected) + "Backup/");
        EXPECT_EQ(SettingsPath(), std::string(c.expected) + "UserParaIni.ini");
    }
}

TEST(AppFolder, WithoutTheVariableTheWritableExecutableFolderIsUsed)
{
    // An empty value counts as no value.
    test::ScopedEnv empty("PELLOR5000_HOME", "");
    const std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    // ExecutablePath must name the running binary itself, the same file /proc/self/exe points at.
    EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe"));
    // The test executable lives in the writable build tree.
    EXPECT_EQ(AppFolder(), std::filesystem::path(exe).parent_path().string() + "/");
}

}  // namespace
}  // namespace pellor

namespace pellor {
namespace {

// Run in a child as a user who cannot write the executable's folder and whose account home
// does not exist, so nothing but the environment could name a home.
TEST(AppFolder, WithoutAUsableHomeItSaysSoInsteadOfUsingASharedFolder)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as a user without a home";
    struct Case
    {
        const char* What;
        const char* Home; // null: unset
        bool Usable;
    };
    const Case cases[] = {
        {"no HOME", nullptr, false},
        {"relative HOME", "somewhere", false},
        {"HOME that does not exist", "/nonexistent-pellor-home", false},
        {"HOME is the root folder", "/", false},  // no home to write into
        {"usable HOME", nullptr, true},
    };
    // The process id keeps this folder apart from other runs of the test.
    const std::string usable = "/tmp/pellor-home-test-" + std::to_string(::getpid());
    std::filesystem::create_directories(usable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case runs in its own child because dropping to another user cannot be undone in the
        // test process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only through _exit, so it never returns into the test runner or runs
        // its exit handlers.
        if (child == 0) {
            ::unsetenv("PELLOR5000_HOME");
            ::unsetenv("XDG_DATA_HOME");
            if (c.Usable)
                ::setenv("HOME", usable.c_str(), 1);
            else if (c.Home)
                ::setenv("HOME", c.Home, 1);
            else
                ::unsetenv("HOME");
            // A failed switch to user and group 65534 exits with 3, which the parent's check
            // rejects.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            try {
                // Exit codes: 0 for a folder under the usable home, 2 for any other folder, 1 for
                // an error whose text mentions home, 4 for any other error.
                const std::string folder = AppFolder();
                ::_exit(folder.rfind(usable + "/", 0) == 0 ? 0 : 2);
            } catch (const std::runtime_error& e) {
                ::_exit(std::string(e.what()).find("home") != std::string::npos ? 1 : 4);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.Usable ? 0 : 1) << "0 the usable home, 1 refused saying why";
    }
    std::filesystem::remove_all(usable);
}

}  // namespace
}  // namespace pellor
