/*
 * Loads and saves UserParaIni.ini in a temporary folder named by PELLOR5000_HOME, and checks what
 * a load does to the settings in memory and what a save leaves in the file. The cases cover a
 * missing file, how each stored number is narrowed or clamped, a load replacing every setting, the
 * fixed section order of a fresh save, keeping sections the program does not own, and refusing to
 * save over a file that could not be read. The settings are globals, so each fixture test resets
 * them before and after.
 */
#include "state/user_params.h"

#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace pellor {
namespace {

class UserParamsTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetUserParams(); }
    void TearDown() override { ResetUserParams(); }

    // FFolder must be declared before FHome: members are built in declaration order, and FHome
    // reads FFolder.Path() when it is built.
    test::TempFolder FFolder;
    test::ScopedEnv FHome{"PELLOR5000_HOME", FFolder.Path()};
};

// Every setting changed beforehand must come back as its default, and the folder must stay empty:
// a load with no file writes nothing.
TEST_F(UserParamsTest, MissingFileGivesDefaultsAndCreatesNoFile)
{
    PortInfo.ComName = "COM9";
    PortInfo.MaxReSend = 7;
    Language = 1;
    RecInterval = 1234;
    LoadUserParams();

    EXPECT_EQ(PortInfo.ComName, "COM1");
    EXPECT_EQ(PortInfo.BaudRate, 9600);
    EXPECT_EQ(PortInfo.StopBits, 1);
    EXPECT_FALSE(PortInfo.AutoStart);
    EXPECT_EQ(PortInfo.Protocol, 0);
    EXPECT_EQ(PortInfo.ReadIntervalTimeout, 200);
    EXPECT_EQ(PortInfo.WaitTimer, 15);
    EXPECT_EQ(PortInfo.MaxReSend, 2);
    EXPECT_EQ(PortInfo.CommErrCnt, 5);
    EXPECT_EQ(PortInfo.CommLostCnt, 10);
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(RecInterval, 600);
    EXPECT_TRUE(std::filesystem::is_empty(FFolder.Path()));
}

// Each case shows how a load narrows a stored value. Byte fields wrap (MaxReSend 300 gives 44,
// WaitTimer -1 gives 255, Protocol 258 gives 2, CommLostCnt 511 gives 255). RecInterval keeps 0,
// raises anything from 1 to 49 or negative to 50, and uses 600 for text. BaudRate takes the
// default for text or trailing junk. AutoStart is true for any non-zero number, 256 included, and
// false for text. Language 2 is kept as it is.
TEST_F(UserParamsTest, ValuesAreReadAsTheFileHoldsThem)
{
    struct Case
    {
        const char* file;
        // A plain function pointer, so each lambda must capture nothing and reads the globals
        // directly.
        int (*field)();
        int expected;
    };
    const Case cases[] = {
        {"[CommMast]\nMaxReSend=300\n", [] { return int(PortInfo.MaxReSend); }, 44},   // 300 - 256
        {"[CommMast]\nWaitTimer=-1\n", [] { return int(PortInfo.WaitTimer); }, 255},
        {"[CommPort]\nStopBits=5\n", [] { return int(PortInfo.StopBits); }, 5},
        {"[CommPort]\nProtocol=258\n", [] { return int(PortInfo.Protocol); }, 2},
        {"[DataLog]\nRecInterval=0\n", [] { return int(RecInterval); }, 0}, // off stays off
        {"[DataLog]\nRecInterval=1\n", [] { return int(RecInterval); }, 50},
        {"[DataLog]\nRecInterval=-600\n", [] { return int(RecInterval); }, 50},
        {"[DataLog]\nRecInterval=49\n", [] { return int(RecInterval); }, 50},
        {"[DataLog]\nRecInterval=51\n", [] { return int(RecInterval); }, 51},
        {"[DataLog]\nRecInterval=x\n", [] { return int(RecInterval); }, 600},
        {"[CommPort]\nBaudRate=abc\n", [] { return int(PortInfo.BaudRate); }, 9600},
        {"[CommPort]\nBaudRate=19200x\n", [] { return int(PortInfo.BaudRate); }, 9600},
        {"[CommPort]\nBaudRate=600\n", [] { return int(PortInfo.BaudRate); }, 600},
        {"[CommPort]\nReadIntervalTimeout=50\n", [] { return int(PortInfo.ReadIntervalTimeout); }, 50},
        {"[CommPort]\nAutoStart=1\n", [] { return int(PortInfo.AutoStart); }, 1},
        {"[CommPort]\nAutoStart=-1\n", [] { return int(PortInfo.AutoStart); }, 1},
        {"[CommPort]\nAutoStart=256\n", [] { return int(PortInfo.AutoStart); }, 1},
        {"[CommPort]\nAutoStart=0\n", [] { return int(PortInfo.AutoStart); }, 0},
        {"[CommPort]\nAutoStart=yes\n", [] { return int(PortInfo.AutoStart); }, 0},
        {"[Language]\nLanguage=1\n", [] { return int(Language); }, 1},
        {"[Language]\nLanguage=2\n", [] { return int(Language); }, 2},
        {"[CommMast]\nCommErrCnt=3\nCommLostCnt=511\n", [] { return int(PortInfo.CommLostCnt); }, 255},
    };
    for (const Case& c : cases) {
        // Each case rewrites the file and resets first, so a value left by the case before cannot
        // pass for the expected one.
        FFolder.Write("UserParaIni.ini", c.file);
        ResetUserParams();
        LoadUserParams();
        EXPECT_EQ(c.field(), c.expected) << c.file;
    }
}

// The file names only ComName, yet BaudRate, Language and RecInterval return to their defaults: a
// load replaces the settings in memory rather than merging into them.
TEST_F(UserParamsTest, LoadReplacesEverySettingInMemory)
{
    FFolder.Write("UserParaIni.ini", "[CommPort]\nComName=COM3\n");
    PortInfo.BaudRate = 19200;
    Language = 1;
    RecInterval = 70;
    LoadUserParams();
    EXPECT_EQ(PortInfo.ComName, "COM3");
    EXPECT_EQ(PortInfo.BaudRate, 9600);
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(RecInterval, 600);
}

// With no file, a save writes the four sections in this order with each key once; FastPoll is
// absent because this file never had it.
TEST_F(UserParamsTest, FreshSaveWritesTheFourSectionsInOrder)
{
    PortInfo.AutoStart = true;
    SaveUserParams();
    EXPECT_EQ(FFolder.Read("UserParaIni.ini"), "[CommPort]\n"
                                               "ComName=COM1\n"
                                               "BaudRate=9600\n"
                                               "StopBits=1\n"
                                               "ReadIntervalTimeout=200\n"
                                               "AutoStart=1\n"
                                               "Protocol=0\n"
                                               "[CommMast]\n"
                                               "WaitTimer=15\n"
                                               "MaxReSend=2\n"
                                               "CommErrCnt=5\n"
                                               "CommLostCnt=10\n"
                                               "[Language]\n"
                                               "Language=0\n"
                                               "[DataLog]\n"
                                               "RecInterval=600\n");
}

// Values away from the defaults, including Language 2 and RecInterval 0, must come back unchanged
// after a save and a fresh load.
TEST_F(UserParamsTest, SaveAndLoadRoundTrip)
{
    PortInfo.ComName = "COM25";
    PortInfo.BaudRate = 19200;
    PortInfo.StopBits = 2;
    PortInfo.AutoStart = false;
    PortInfo.Protocol = 2;
    PortInfo.MaxReSend = 44;
    Language = 2;
    RecInterval = 0;   // logging off survives the save and the next load
    SaveUserParams();
    EXPECT_NE(FFolder.Read("UserParaIni.ini").find("RecInterval=0\n"), std::string::npos);

    ResetUserParams();
    LoadUserParams();
    EXPECT_EQ(PortInfo.ComName, "COM25");
    EXPECT_EQ(PortInfo.BaudRate, 19200);
    EXPECT_EQ(PortInfo.StopBits, 2);
    EXPECT_EQ(PortInfo.Protocol, 2);
    EXPECT_EQ(PortInfo.MaxReSend, 44);
    EXPECT_EQ(Language, 2);
    EXPECT_EQ(RecInterval, 0);
}

// The foreign section must stay first and untouched; MaxReSend is written back as the wrapped 44,
// not the 300 the file held.
TEST_F(UserParamsTest, SaveKeepsWhatElseTheFileHolds)
{
    FFolder.Write("UserParaIni.ini", "[Mine]\nNote=1\n[CommMast]\nMaxReSend=300\n");
    LoadUserParams();
    SaveUserParams();
    const std::string text = FFolder.Read("UserParaIni.ini");
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the expected prefix.
    EXPECT_EQ(text.rfind("[Mine]\nNote=1\n[CommMast]\nMaxReSend=44\n", 0), 0u) << text;
}

// Home points below a regular file, so no folder can be made there and the save must throw; this
// test has no fixture, so it resets the settings itself.
TEST(UserParamsSave, UnwritableFolderThrows)
{
    test::TempFolder folder;
    folder.Write("file", "x");
    test::ScopedEnv home("PELLOR5000_HOME", folder.Path() + "file/below/");
    EXPECT_THROW(SaveUserParams(), std::runtime_error);
    ResetUserParams();
}

// A file that is there but cannot be read keeps the settings in memory as they were (the
// defaults at start) and is never replaced by them: the file's other sections, the network
// credentials among them, would be gone for good.
TEST_F(UserParamsTest, AFileThatCannotBeReadIsNeverSavedOver)
{
    // A readable file with non-default values and a Network section, reached only through the
    // symbolic link case.
    const std::string good = "[CommPort]\nProtocol=2\nBaudRate=19200\n[Network]\nNutUser=op\nNutPassword=secret\n";
    struct Case
    {
        const char* what;
        std::function<void(const test::TempFolder&)> make;
    };
    // Three files that cannot be read: binary bytes with NULs, a directory under the file's name,
    // and a link whose target would read well. The link counts as unreadable too.
    const Case cases[] = {
        {"binary junk", [](const test::TempFolder& f) { f.Write("UserParaIni.ini", std::string("\x89PNG\r\n\x1A\n\0\0", 10)); }},
        {"a folder", [](const test::TempFolder& f) { std::filesystem::create_directory(f / "UserParaIni.ini"); }},
        {"a symbolic link",
         [&](const test::TempFolder& f) {
             f.Write("elsewhere.ini", good);
             std::filesystem::create_symlink(f / "elsewhere.ini", f / "UserParaIni.ini");
         }},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        test::ScopedEnv home("PELLOR5000_HOME", folder.Path());
        c.make(folder);
        // A directory has no text to compare, so its state is checked afterwards by being empty.
        const bool folderInPlace = std::filesystem::is_directory(folder / "UserParaIni.ini");
        const std::string before = folderInPlace ? std::string() : folder.Read("UserParaIni.ini");
        ResetUserParams();
        LoadUserParams();
        // The load must report a problem and keep the reset defaults; Protocol 2 and BaudRate
        // 19200 behind the link must not be taken.
        EXPECT_FALSE(UserParams.FileProblem.empty()) << c.what;
        EXPECT_EQ(PortInfo.Protocol, 0) << c.what;
        EXPECT_EQ(PortInfo.BaudRate, 9600) << c.what;

        // Every save (exit, software parameters, language, log settings) goes through here.
        Language = 1;
        // Language was changed so the save has something new to write; it must still throw, with a
        // message saying the file could not be read.
        try {
            SaveUserParams();
            ADD_FAILURE() << c.what << ": saved over it";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("could not be read"), std::string::npos) << e.what();
        }
        if (folderInPlace) {
            EXPECT_TRUE(std::filesystem::is_empty(folder / "UserParaIni.ini")) << c.what;
        } else {
            EXPECT_EQ(folder.Read("UserParaIni.ini"), before) << c.what;
        }
        // The link stays a link exactly when its target exists, which is only the link case, and
        // the target's text is untouched.
        EXPECT_EQ(std::filesystem::is_symlink(folder / "UserParaIni.ini"),
                  std::filesystem::exists(folder / "elsewhere.ini")) << c.what;
        if (std::filesystem::exists(folder / "elsewhere.ini")) {
            EXPECT_EQ(folder.Read("elsewhere.ini"), good) << c.what;
        }
    }
}

// The port button loads the file again: while it cannot be read, what is in memory stays; once
// it reads again, its values are in memory and saving is safe once more.
TEST_F(UserParamsTest, AReloadKeepsTheSettingsUntilTheFileReadsAgain)
{
    FFolder.Write("UserParaIni.ini", "[CommPort]\nProtocol=2\n");
    LoadUserParams();
    ASSERT_EQ(PortInfo.Protocol, 2);
    // A file of NULs: the reload reports a problem but keeps Protocol 2 from the earlier load, and
    // saving is refused.
    FFolder.Write("UserParaIni.ini", std::string("\0\0\0\0", 4));
    LoadUserParams();
    EXPECT_EQ(PortInfo.Protocol, 2);
    EXPECT_THROW(SaveUserParams(), std::runtime_error);

    // Once the file reads again, the problem is cleared, its values replace memory, and a save
    // keeps its Network section.
    FFolder.Write("UserParaIni.ini", "[CommPort]\nProtocol=3\n[Network]\nNutEnabled=1\n");
    LoadUserParams();
    EXPECT_TRUE(UserParams.FileProblem.empty()) << UserParams.FileProblem;
    EXPECT_EQ(PortInfo.Protocol, 3);
    EXPECT_NO_THROW(SaveUserParams());
    EXPECT_NE(FFolder.Read("UserParaIni.ini").find("NutEnabled=1"), std::string::npos);
}

}  // namespace
}  // namespace pellor

namespace pellor {
namespace {

// The line pace is kept by every save once set, and a file that never had it stays without it.
TEST_F(UserParamsTest, FastPollIsKeptOnSave)
{
    // A file that has FastPoll must keep it through a save and reload, and a value of 0 is written
    // out rather than dropped.
    FFolder.Write("UserParaIni.ini", "[CommMast]\nFastPoll=1\n");
    LoadUserParams();
    EXPECT_EQ(PortInfo.FastPoll, 1);
    SaveUserParams();
    ResetUserParams();
    LoadUserParams();
    EXPECT_EQ(PortInfo.FastPoll, 1);

    PortInfo.FastPoll = 0; // turned off in the dialog
    SaveUserParams();
    EXPECT_NE(FFolder.Read("UserParaIni.ini").find("FastPoll=0\n"), std::string::npos);
    LoadUserParams();
    EXPECT_EQ(PortInfo.FastPoll, 0);

    // The stored 7 is read back as 1.
    FFolder.Write("UserParaIni.ini", "[CommMast]\nFastPoll=7\n");
    LoadUserParams();
    EXPECT_EQ(PortInfo.FastPoll, 1) << "any non-zero value turns it on";
}

} // namespace
} // namespace pellor
