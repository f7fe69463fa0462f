#include "state/user_params.h"

#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pellor {
namespace {

class UserParamsTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetUserParams(); }
    void TearDown() override { ResetUserParams(); }

    test::TempFolder FFolder;
    test::ScopedEnv FHome{"PELLOR5000_HOME", FFolder.Path()};
};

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

TEST_F(UserParamsTest, ValuesAreReadAsTheFileHoldsThem)
{
    struct Case
    {
        const char* file;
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
        FFolder.Write("UserParaIni.ini", c.file);
        ResetUserParams();
        LoadUserParams();
        EXPECT_EQ(c.field(), c.expected) << c.file;
    }
}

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

TEST_F(UserParamsTest, SaveKeepsWhatElseTheFileHolds)
{
    FFolder.Write("UserParaIni.ini", "[Mine]\nNote=1\n[CommMast]\nMaxReSend=300\n");
    LoadUserParams();
    SaveUserParams();
    const std::string text = FFolder.Read("UserParaIni.ini");
    EXPECT_EQ(text.rfind("[Mine]\nNote=1\n[CommMast]\nMaxReSend=44\n", 0), 0u) << text;
}

TEST(UserParamsSave, UnwritableFolderThrows)
{
    test::TempFolder folder;
    folder.Write("file", "x");
    test::ScopedEnv home("PELLOR5000_HOME", folder.Path() + "file/below/");
    EXPECT_THROW(SaveUserParams(), std::runtime_error);
    ResetUserParams();
}

}  // namespace
}  // namespace pellor
