#include "platform/ini_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace pellor {
namespace {

using test::TempFolder;

// Text with embedded NULs, all bytes of the literal but its terminator.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

TEST(IniFile, NastyFilesNeverCrashTheReader)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int32_t expected;   // CommPort/BaudRate with default 9600
    };
    const std::string longLine(1 << 20, 'x');
    const Case cases[] = {
        {"empty file", "", 9600},
        {"binary junk with NULs", Bytes("\x00\xFF[CommPort\x00]\n\xFE=\x01\n\x00\x00"), 9600},
        {"NUL inside the value", Bytes("[CommPort]\nBaudRate=12\x00" "3\n"), 9600},
        {"NUL before the section", Bytes("\x00\n[CommPort]\nBaudRate=4800\n"), 4800},
        {"no trailing newline", "[CommPort]\nBaudRate=19200", 19200},
        {"CRLF lines", "[CommPort]\r\nBaudRate=19200\r\n", 19200},
        {"very long line first", longLine + "\n[CommPort]\nBaudRate=14400\n", 14400},
        {"very long key", "[CommPort]\n" + longLine + "=1\nBaudRate=14400\n", 14400},
        {"names in other case, blanks around", "[ commport ]\n  BAUDRATE =\t19200 \n", 19200},
        {"key before any section", "BaudRate=1\n[CommPort]\n", 9600},
        {"section without closing bracket", "[CommPort\nBaudRate=1\n", 9600},
        {"key in another section", "[CommMast]\nBaudRate=1\n", 9600},
        {"commented-out key", "[CommPort]\n;BaudRate=1\n", 9600},
        {"first of two keys wins", "[CommPort]\nBaudRate=1200\nBaudRate=2400\n", 1200},
        {"only a newline", "\n", 9600},
        {"only CR bytes", "\r\r\r", 9600},
        {"equals sign only", "[CommPort]\n=\n", 9600},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const IniFile ini(folder.Write("nasty.ini", c.bytes));
        EXPECT_EQ(ini.ReadInteger("CommPort", "BaudRate", 9600), c.expected) << c.what;
        EXPECT_NO_THROW(ini.ReadString("CommPort", "ComName", "COM1")) << c.what;
    }
}

TEST(IniFile, OnlyASignedDecimalThatFitsIs32BitsIsAnInteger)
{
    struct Case
    {
        const char* value;
        int32_t expected;   // default 77
    };
    const Case cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+5", 5},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 77},
        {"-2147483649", 77},
        {"99999999999999999999999", 77},
        {"", 77},
        {"+", 77},
        {"-", 77},
        {"12ab", 77},
        {"0x10", 77},
        {"1 2", 77},
        {"--1", 77},
        {"1.5", 77},
        {"\xEF\xBC\x91", 77},   // a full-width digit one
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const IniFile ini(folder.Write("n.ini", std::string("[S]\nK=") + c.value + "\n"));
        EXPECT_EQ(ini.ReadInteger("S", "K", 77), c.expected) << "'" << c.value << "'";
    }
}

TEST(IniFile, ReadStringGivesTheTrimmedValueOrTheDefault)
{
    TempFolder folder;
    const IniFile ini(folder.Write("s.ini", "[CommPort]\nComName =  COM3 \nEmpty=\n"));
    EXPECT_EQ(ini.ReadString("commport", "comname", "COM1"), "COM3");
    EXPECT_EQ(ini.ReadString("CommPort", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadString("CommPort", "Missing", "x"), "x");
    EXPECT_EQ(ini.ReadString("Missing", "ComName", "x"), "x");
}

TEST(IniFile, WritingKeepsTheLayoutAndAppendsNewNamesInTheOrderWritten)
{
    TempFolder folder;
    const std::string path = folder.Write("w.ini",
                                          "; kept comment\r\n"
                                          "[Other]\r\n"
                                          "x=1\r\n"
                                          "[commport]\r\n"
                                          "BAUDRATE=1200\r\n"
                                          "Extra=keep\r\n"
                                          "\r\n"
                                          "[Tail]\r\n"
                                          "y=2");
    IniFile ini(path);
    ini.WriteInteger("CommPort", "BaudRate", 9600);   // in place, spelling of the file kept
    ini.WriteString("CommPort", "ComName", "COM7");   // after the section's last key
    ini.WriteInteger("DataLog", "RecInterval", 600);  // new sections in the order written
    ini.WriteInteger("Language", "Language", 1);
    ini.WriteInteger("DataLog", "Second", -3);
    ini.Save();

    EXPECT_EQ(folder.Read("w.ini"), "; kept comment\n"
                                    "[Other]\n"
                                    "x=1\n"
                                    "[commport]\n"
                                    "BAUDRATE=9600\n"
                                    "Extra=keep\n"
                                    "ComName=COM7\n"
                                    "\n"
                                    "[Tail]\n"
                                    "y=2\n"
                                    "[DataLog]\n"
                                    "RecInterval=600\n"
                                    "Second=-3\n"
                                    "[Language]\n"
                                    "Language=1\n");
}

TEST(IniFile, ALineBreakInAValueCannotAddAKey)
{
    TempFolder folder;
    IniFile ini(folder.Path() + "b.ini");
    ini.WriteString("CommPort", "ComName", "COM1\nBaudRate=5\r\n[X]");
    ini.Save();
    const IniFile back(folder.Path() + "b.ini");
    EXPECT_EQ(back.ReadInteger("CommPort", "BaudRate", 9600), 9600);
    EXPECT_EQ(back.ReadString("CommPort", "ComName", ""), "COM1 BaudRate=5  [X]");
}

TEST(IniFile, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const std::string path = folder.Write("a.ini", "[S]\nK=1\n");
    IniFile ini(path);
    ini.WriteInteger("S", "K", 2);
    ini.Save();
    EXPECT_EQ(folder.Read("a.ini"), "[S]\nK=2\n");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

// A link in the settings file's place could point at any file the program may write.
TEST(IniFile, ASymbolicLinkInTheFilesPlaceIsNeitherReadNorWrittenThrough)
{
    TempFolder folder;
    folder.Write("real.ini", "[S]\nK=1\n");
    std::filesystem::create_symlink(folder.Path() + "real.ini", folder.Path() + "link.ini");
    IniFile ini(folder.Path() + "link.ini");
    EXPECT_EQ(ini.ReadInteger("S", "K", 7), 7) << "read through the link";
    ini.WriteInteger("S", "K", 5);
    try {
        ini.Save();
        ADD_FAILURE() << "saved through a link";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() + "link.ini"));
    EXPECT_EQ(folder.Read("real.ini"), "[S]\nK=1\n");
}

TEST(IniFile, AByteOrderMarkDoesNotHideTheFirstSection)
{
    TempFolder folder;
    const std::string path = folder.Write("bom.ini", "\xEF\xBB\xBF[CommPort]\r\nComName=COM7\r\nProtocol=2\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("CommPort", "ComName", "COM1"), "COM7");
    EXPECT_EQ(ini.ReadInteger("CommPort", "Protocol", 0), 2);
    ini.WriteInteger("CommPort", "Protocol", 3);
    ini.Save();
    EXPECT_EQ(folder.Read("bom.ini"), "[CommPort]\nComName=COM7\nProtocol=3\n") << "one section, no mark";
}

TEST(IniFile, SaveRewritesInPlaceWhenNoTemporaryFileCanBeMade)
{
    // A temporary name past the file system's name limit fails for every user; a folder without
    // write permission fails only for others than the superuser.
    TempFolder folder;
    const std::string longName = std::string(240, 'u') + ".ini";
    struct Case
    {
        std::string name;
        bool lockFolder;
    };
    std::vector<Case> cases = {{longName, false}};
    if (::geteuid() != 0)
        cases.push_back({"locked.ini", true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const std::string sub = c.lockFolder ? "locked" : "long";
        std::filesystem::create_directory(folder.Path() + sub);
        const std::string path = folder.Write(sub + "/" + c.name, "[S]\nK=1000\nLongLineThatGoesAway=xxxxxxxxxxxxxxxx\n");
        if (c.lockFolder)
            std::filesystem::permissions(folder.Path() + sub, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        IniFile ini(path);
        ini.WriteInteger("S", "K", 2);
        EXPECT_NO_THROW(ini.Save());
        EXPECT_EQ(folder.Read(sub + "/" + c.name), "[S]\nK=2\nLongLineThatGoesAway=xxxxxxxxxxxxxxxx\n");
        if (c.lockFolder)
            std::filesystem::permissions(folder.Path() + sub, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    }

    // A file that is missing as well cannot be rewritten: that is still reported.
    IniFile missing(folder.Path() + "long/" + std::string(250, 'v'));
    missing.WriteInteger("S", "K", 1);
    EXPECT_THROW(missing.Save(), std::runtime_error);
}

TEST(IniFile, FailedSaveThrowsNamingTheFileAndKeepsTheOldOne)
{
    TempFolder folder;
    folder.Write("plain-file", "x");
    // A path below a regular file cannot be created, not even by the superuser.
    const std::string path = folder.Path() + "plain-file/sub/u.ini";
    IniFile ini(path);
    ini.WriteInteger("S", "K", 1);
    try {
        ini.Save();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }

    // A folder in the file's place cannot be replaced; the folder stays.
    std::filesystem::create_directory(folder.Path() + "dir.ini");
    IniFile onDir(folder.Path() + "dir.ini");
    EXPECT_EQ(onDir.ReadInteger("S", "K", 3), 3);
    onDir.WriteInteger("S", "K", 1);
    EXPECT_THROW(onDir.Save(), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "dir.ini"));
}

}  // namespace
}  // namespace pellor

namespace pellor {
namespace {

// Found by fuzzing: a value holding a lone carriage return came back with a blank in its place
// after a save, so what was loaded was not what was kept.
TEST(IniFile, ALoneCarriageReturnEndsALineSoValuesSurviveASave)
{
    test::TempFolder folder;
    folder.Write("u.ini", "[CommPort]\nComName=CO\rM\rBaudRate=4800\r\n");
    IniFile ini(folder.Path() + "u.ini");
    EXPECT_EQ(ini.ReadString("CommPort", "ComName", "?"), "CO");
    EXPECT_EQ(ini.ReadInteger("CommPort", "BaudRate", 0), 4800);
    ini.Save();
    const IniFile again(folder.Path() + "u.ini");
    EXPECT_EQ(again.ReadString("CommPort", "ComName", "?"), "CO");
}

}  // namespace
}  // namespace pellor
