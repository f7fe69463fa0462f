/*
 * Tests LoadNetworkSettings and SaveNetworkSettings, which read and write the [Network] section of
 * an INI file into TNetworkSettings, and SiteNameOf, which falls back to the host name. Files live
 * in a temporary folder. Where the program's own LoadUserParams and SaveUserParams are involved,
 * ScopedEnv points PELLOR5000_HOME at that folder, and the global state is reset around them. The
 * tests check the defaults, rejection of bad values, a byte-exact append that leaves other
 * sections alone, survival of the section through the program's save, and owner-only permissions
 * whenever a NUT password is stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "feeds/ups_naming.h"
#include "net/network_settings.h"
#include "protocol/program_state.h"
#include "state/user_params.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

TEST(NetworkSettings, DefaultsForAMissingFileSectionOrValue)
{
    test::TempFolder home;
    // A file that does not exist gives the defaults rather than an error.
    EXPECT_EQ(LoadNetworkSettings((home / "none.ini").string()), TNetworkSettings{});
    home.Write("a.ini", "[CommPort]\nComName=COM2\n");
    // A file without a [Network] section also gives the defaults.
    EXPECT_EQ(LoadNetworkSettings((home / "a.ini").string()), TNetworkSettings{});

    const TNetworkSettings d;
    EXPECT_FALSE(d.NutEnabled);
    EXPECT_EQ(d.NutListen, "127.0.0.1");
    EXPECT_EQ(d.NutPort, 3493);
    EXPECT_FALSE(d.MetricsEnabled);
    EXPECT_EQ(d.MetricsListen, "127.0.0.1");
    EXPECT_EQ(d.MetricsPort, 9750);
}

TEST(NetworkSettings, ReadsEveryKeyAndRejectsBadPorts)
{
    test::TempFolder home;
    home.Write("u.ini", "[Network]\nNutEnabled=1\nNutListen=0.0.0.0\nNutPort=13493\nNutUser=mon\n"
                        "NutPassword=s3cret\nMetricsEnabled=1\nMetricsListen=::1\nMetricsPort=19750\n");
    TNetworkSettings s = LoadNetworkSettings((home / "u.ini").string());
    EXPECT_TRUE(s.NutEnabled);
    EXPECT_EQ(s.NutListen, "0.0.0.0");
    EXPECT_EQ(s.NutPort, 13493);
    EXPECT_EQ(s.NutUser, "mon");
    EXPECT_EQ(s.NutPassword, "s3cret");
    EXPECT_TRUE(s.MetricsEnabled);
    EXPECT_EQ(s.MetricsListen, "::1");
    EXPECT_EQ(s.MetricsPort, 19750);

    // A port of 0 or one above 65535 falls back to its default, as does a listen address of only
    // spaces. A value that is not a number leaves the enabled flag false.
    home.Write("bad.ini", "[network]\nNutPort=0\nMetricsPort=70000\nNutListen=  \nMetricsEnabled=x\n");
    s = LoadNetworkSettings((home / "bad.ini").string());
    EXPECT_EQ(s.NutPort, 3493);
    EXPECT_EQ(s.MetricsPort, 9750);
    EXPECT_EQ(s.NutListen, "127.0.0.1");
    EXPECT_FALSE(s.MetricsEnabled);
}

TEST(NetworkSettings, TheSiteNameIsTheHostNameUnlessSet)
{
    test::TempFolder home;
    char host[256] = {};
    // Passing one byte less than the buffer size keeps the last byte of the zeroed buffer as a
    // terminator, even if the name is cut short.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const TNetworkSettings unset = LoadNetworkSettings((home / "none.ini").string());
    // An unset site name stays empty in the settings. The fallback to the host name happens only
    // in SiteNameOf.
    EXPECT_EQ(unset.SiteName, "");
    EXPECT_EQ(SiteNameOf(unset), CleanSiteName(host));
    EXPECT_FALSE(SiteNameOf(unset).empty());

    // A control byte would make the whole file unusable; a tab is the one a settings file may hold.
    home.Write("u.ini", "[Network]\nSiteName=  plant-7 \t\n");
    const TNetworkSettings set = LoadNetworkSettings((home / "u.ini").string());
    // Spaces and the tab on both sides are trimmed from the value.
    EXPECT_EQ(set.SiteName, "plant-7");
    EXPECT_EQ(SiteNameOf(set), "plant-7");

    home.Write("blank.ini", "[Network]\nSiteName=   \n");
    // A value of only spaces counts as unset, so SiteNameOf falls back to the host name again.
    EXPECT_EQ(SiteNameOf(LoadNetworkSettings((home / "blank.ini").string())), CleanSiteName(host));
}

TEST(NetworkSettings, SavingTheSectionLeavesTheKnownSectionsAsTheyWere)
{
    test::TempFolder home;
    const std::string known = "[CommPort]\nComName=COM3\nProtocol=2\n[CommMast]\nWaitTimer=15\n"
                              "[Language]\nLanguage=1\n[DataLog]\nRecInterval=600\n";
    home.Write("u.ini", known);
    TNetworkSettings s;
    s.NutEnabled = true;
    s.NutPort = 3500;
    SaveNetworkSettings(s, (home / "u.ini").string());
    const std::string text = home.Read("u.ini");
    // The sections already in the file must come back byte for byte, with [Network] appended after
    // them.
    EXPECT_EQ(text.substr(0, known.size()), known);
    // Every key is written, including empty ones and keys still at their defaults.
    EXPECT_EQ(text.substr(known.size()),
              "[Network]\nNutEnabled=1\nNutListen=127.0.0.1\nNutPort=3500\nNutUser=\nNutPassword=\n"
              "MetricsEnabled=0\nMetricsListen=127.0.0.1\nMetricsPort=9750\nSiteName=\n");
    // Reading the file back gives settings equal to those saved.
    EXPECT_EQ(LoadNetworkSettings((home / "u.ini").string()), s);
}

TEST(NetworkSettings, TheProgramsOwnSaveKeepsTheNetworkSection)
{
    test::TempFolder home;
    test::ScopedEnv env("PELLOR5000_HOME", home.Path());
    // [Network] comes before a section the program itself owns, so the program's save has to keep
    // a section it does not write.
    home.Write("UserParaIni.ini", "[Network]\nNutEnabled=1\nNutPort=3600\n[CommPort]\nComName=COM4\n");
    ResetProgramState();
    LoadUserParams();
    SaveUserParams();
    const TNetworkSettings s = LoadNetworkSettings((home / "UserParaIni.ini").string());
    EXPECT_TRUE(s.NutEnabled);
    EXPECT_EQ(s.NutPort, 3600);
    // The loaded parameters are global, so they are cleared before the next test.
    ResetProgramState();
}

TEST(NetworkSettings, AFileHoldingTheNutPasswordIsSavedForItsOwnerOnly)
{
    namespace fs = std::filesystem;
    test::TempFolder home;
    test::ScopedEnv env("PELLOR5000_HOME", home.Path());
    const std::string path = (home / "UserParaIni.ini").string();
    // Masking drops the file-type bits and leaves only the permission bits to compare.
    const auto mode = [&] { return fs::status(path).permissions() & fs::perms::mask; };
    const auto rw_r__r__ =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const auto rw_______ = fs::perms::owner_read | fs::perms::owner_write;

    // Whichever save writes the file: the [Network] one or the program's own.
    const std::function<void(const std::string&)> saves[] = {
        [&](const std::string& password) {
            TNetworkSettings s;
            s.NutUser = "upsmon";
            s.NutPassword = password;
            SaveNetworkSettings(s, path);
        },
        [&](const std::string& password) {
            home.Write("UserParaIni.ini", "[Network]\nNutUser=upsmon\nNutPassword=" + password + "\n");
            // The file is set to the usual mode before each save, so the test sees the save narrow
            // the mode rather than merely keep it.
            fs::permissions(path, rw_r__r__);
            ResetProgramState();
            LoadUserParams();
            SaveUserParams();
        },
    };
    for (const auto& save : saves) {
        // Removing the file makes the first save of each round create it from scratch.
        fs::remove(path);
        save("");
        EXPECT_EQ(mode(), rw_r__r__) << "no password: the usual mode";
        save("secret");
        EXPECT_EQ(mode(), rw_______) << "a password: the owner's eyes only";
        EXPECT_EQ(LoadNetworkSettings(path).NutPassword, "secret");
    }

    // A name too long for a temporary file beside it: the file is rewritten in place, and made
    // private all the same.
    const std::string longName = std::string(240, 'u') + ".ini";
    // Write returns the full path of the file it created.
    const std::string longPath = home.Write(longName, "[Network]\n");
    fs::permissions(longPath, rw_r__r__);
    TNetworkSettings s;
    s.NutPassword = "secret";
    SaveNetworkSettings(s, longPath);
    EXPECT_EQ(fs::status(longPath).permissions() & fs::perms::mask, rw_______);
    // The password is still read back after the file was rewritten in place.
    EXPECT_EQ(LoadNetworkSettings(longPath).NutPassword, "secret");
    ResetProgramState();
}

}  // namespace
}  // namespace pellor
