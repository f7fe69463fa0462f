#include "platform/app_folder.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    test::ScopedEnv empty("PELLOR5000_HOME", "");
    const std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe"));
    // The test executable lives in the writable build tree.
    EXPECT_EQ(AppFolder(), std::filesystem::path(exe).parent_path().string() + "/");
}

}  // namespace
}  // namespace pellor
