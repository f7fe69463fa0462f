/*
 * Checks the autostart desktop entry. It is placed under XDG_CONFIG_HOME when that is absolute,
 * and otherwise under HOME's .config. Adding creates it once and leaves an existing entry alone,
 * and removing succeeds even when nothing is there. The Exec value quotes the program path and an
 * optional folder taken from the environment.
 */
#include "platform/autostart.h"

#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pellor {
namespace {

TEST(Autostart, AddKeepRemoveInTheConfigHome)
{
    test::TempFolder config;
    // The cfg folder does not exist yet, so AddAutostart has to create the folders on its way.
    test::ScopedEnv xdg("XDG_CONFIG_HOME", config.Path() + "cfg");
    EXPECT_EQ(AutostartEntryPath(), config.Path() + "cfg/autostart/Pellor 5000.desktop");
    EXPECT_FALSE(AutostartPresent());

    EXPECT_TRUE(AddAutostart("/opt/pellor/pellor5000"));
    EXPECT_TRUE(AutostartPresent());
    const std::string first = config.Read("cfg/autostart/Pellor 5000.desktop");
    EXPECT_NE(first.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(first.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(first.find("\nExec=\"/opt/pellor/pellor5000\"\n"), std::string::npos) << first;

    // A second add, even for another path, leaves the entry as it was.
    EXPECT_TRUE(AddAutostart("/elsewhere/other"));
    // Byte-for-byte equality shows the first entry, with its original path, was not rewritten.
    EXPECT_EQ(config.Read("cfg/autostart/Pellor 5000.desktop"), first);

    EXPECT_TRUE(RemoveAutostart());
    EXPECT_FALSE(AutostartPresent());
    EXPECT_TRUE(RemoveAutostart());   // nothing to remove is no failure
}

TEST(Autostart, WithoutXdgConfigHomeTheHomeConfigFolderIsUsed)
{
    test::TempFolder home;
    test::ScopedEnv h("HOME", home.Path() + "me");
    // Unsetting the variable, not emptying it, is what makes the HOME fallback apply.
    test::ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(AutostartEntryPath(), home.Path() + "me/.config/autostart/Pellor 5000.desktop");
    test::ScopedEnv relative("XDG_CONFIG_HOME", "relative/cfg");   // not absolute: ignored
    EXPECT_EQ(AutostartEntryPath(), home.Path() + "me/.config/autostart/Pellor 5000.desktop");
}

TEST(Autostart, ExecValueQuotesTheWholePath)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/pellor/pellor5000", R"("/opt/pellor/pellor5000")"},
        {"/home/a b/Pellor 5000/run", R"("/home/a b/Pellor 5000/run")"},
        // Exec escaping gives \" \$ \` \\, and the string-value rules double every backslash.
        {"/x/a\"b", R"("/x/a\\"b")"},
        {"/x/$HOME", R"("/x/\\$HOME")"},
        {"/x/`id`", R"("/x/\\`id\\`")"},
        {"/x/a\\b", R"("/x/a\\\\b")"},
        {"/x/100%", R"("/x/100%%")"},
        {"/x/a\tb", R"("/x/a\tb")"},
        {"/x/a\nb", R"("/x/a\nb")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopExecValue(c.path), c.expected) << c.path;
}

TEST(Autostart, AFolderFromTheEnvironmentGoesIntoTheExecLine)
{
    test::TempFolder config;
    test::ScopedEnv xdg("XDG_CONFIG_HOME", config.Path() + "cfg");
    const std::string entry = "cfg/autostart/Pellor 5000.desktop";
    {
        test::ScopedEnv home("PELLOR5000_HOME", "/srv/pellor demo/");
        ASSERT_TRUE(AddAutostart());
        const std::string text = config.Read(entry);
        // The folder and the program are separate quoted arguments of env, so spaces in either
        // survive.
        EXPECT_NE(text.find("\nExec=env \"PELLOR5000_HOME=/srv/pellor demo/\" \"/"), std::string::npos) << text;
        ASSERT_TRUE(RemoveAutostart());
    }
    {
        // The session starts the entry elsewhere: a relative folder is written as the absolute one.
        test::ScopedEnv home("PELLOR5000_HOME", "demo/home");
        ASSERT_TRUE(AddAutostart());
        // The expected folder is the relative one joined to the working directory at the time of
        // the add.
        const std::string absolute = (std::filesystem::current_path() / "demo/home").string();
        EXPECT_NE(config.Read(entry).find("Exec=env \"PELLOR5000_HOME=" + absolute + "\" "), std::string::npos)
            << config.Read(entry);
        ASSERT_TRUE(RemoveAutostart());
    }
    {
        test::ScopedEnv home("PELLOR5000_HOME", std::nullopt);
        ASSERT_TRUE(AddAutostart());
        EXPECT_EQ(config.Read(entry).find("PELLOR5000_HOME"), std::string::npos) << "no folder asked for";
    }
    // Both arguments are quoted on their own.
    EXPECT_EQ(AutostartExec("/opt/p", "/a \"b\"/"), R"(env "PELLOR5000_HOME=/a \\"b\\"/" "/opt/p")");
    // An empty folder leaves env out entirely.
    EXPECT_EQ(AutostartExec("/opt/p", ""), R"("/opt/p")");
}

TEST(Autostart, AnUnwritableConfigHomeReportsFailure)
{
    test::TempFolder t;
    t.Write("file", "x");
    // A regular file stands where the config folder should be, so no autostart folder can be
    // created beneath it.
    test::ScopedEnv xdg("XDG_CONFIG_HOME", t.Path() + "file");
    EXPECT_FALSE(AddAutostart("/opt/p"));
    EXPECT_FALSE(AutostartPresent());
}

}  // namespace
}  // namespace pellor
