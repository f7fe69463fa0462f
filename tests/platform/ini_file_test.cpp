/*
 * Exercises IniFile, which loads a settings file once at construction and answers ReadString and
 * ReadInteger from what was loaded. WriteString and WriteInteger collect edits in memory, and Save
 * writes them all out. Section and key names match without regard to case, blanks are trimmed, the
 * first matching key wins, and a value that cannot be parsed falls back to the caller's default.
 * Save keeps comments and layout and writes LF line ends. It replaces the file through a temporary
 * file or else rewrites it in place, and throws std::runtime_error naming the path. A missing path
 * gives defaults; anything else that cannot be used is reported by ReadProblem and is never
 * written over.
 */
#include "platform/ini_file.h"

#include "support/temp_folder.h"
#include "support/without_file_privileges.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <filesystem>
#include <sys/stat.h>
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
    // N counts the terminating NUL, so N - 1 keeps every byte before it, including embedded NULs
    // at which a const char* constructor would stop.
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
    // 1 << 20 is 1,048,576 bytes, a line far longer than any fixed buffer a line reader might
    // assume.
    const std::string longLine(1 << 20, 'x');
    const Case cases[] = {
        {"empty file", "", 9600},
        {"binary junk with NULs", Bytes("\x00\xFF[CommPort\x00]\n\xFE=\x01\n\x00\x00"), 9600},
        {"NUL inside the value", Bytes("[CommPort]\nBaudRate=12\x00" "3\n"), 9600},
        {"NUL before the section: no text file", Bytes("\x00\n[CommPort]\nBaudRate=4800\n"), 9600},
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
        // Each case rewrites the same file and builds a fresh reader, so nothing carries over from
        // one case to the next.
        const IniFile ini(folder.Write("nasty.ini", c.bytes));
        EXPECT_EQ(ini.ReadInteger("CommPort", "BaudRate", 9600), c.expected) << c.what;
        // ReadString is only checked not to throw, since ComName is absent or garbled in these
        // files.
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
    // Only plain decimal digits count. A leading plus or minus, blanks around the number and
    // leading zeros are accepted, and 007 is read as seven, not as octal. Hex, fractions, inner
    // blanks, a doubled sign and values one past either 32-bit bound all give the default.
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
    // An empty value comes back as empty rather than being replaced by the default; only a missing
    // key or section gives the default.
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

    // Every CR LF becomes LF, a final newline is added after y=2, and the comment and the blank
    // line stay. ComName lands after Extra but before the blank line, and DataLog's second key
    // joins its own section although Language was written in between.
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
    // Each CR and each LF in the value is written as a blank, so \r\n becomes two blanks and the
    // whole text stays on the ComName line.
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
    // Only a.ini may remain; a temporary file left over from the replace would show up as a second
    // entry.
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
    // A link is not followed even for reading, so the caller's default comes back instead of the
    // target's K=1.
    EXPECT_EQ(ini.ReadInteger("S", "K", 7), 7) << "read through the link";
    ini.WriteInteger("S", "K", 5);
    try {
        ini.Save();
        ADD_FAILURE() << "saved through a link";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
    }
    // After the refused save, the link is still a link and its target still holds K=1.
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
    // The mark is dropped on save and CR LF becomes LF, while the section that followed the mark
    // is edited in place rather than added a second time.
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
    // The long-name case runs for every user; the locked-folder case runs only without root,
    // because root's writes ignore the folder's missing write bit.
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
        // K=1000 becomes K=2, three bytes shorter, so the exact comparison also proves that the
        // in-place rewrite cuts the file to its new length instead of leaving old bytes at the
        // end.
        EXPECT_EQ(folder.Read(sub + "/" + c.name), "[S]\nK=2\nLongLineThatGoesAway=xxxxxxxxxxxxxxxx\n");
        // Write permission is given back so that the temporary folder can be removed.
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
        // The exception text is searched for the whole path that was given to the constructor.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }

    // A folder in the file's place cannot be replaced; the folder stays.
    std::filesystem::create_directory(folder.Path() + "dir.ini");
    IniFile onDir(folder.Path() + "dir.ini");
    // A folder at the path reads as empty, so the default 3 comes back.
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
    // A lone CR ends the line, so ComName holds only CO, M stands alone as a line that is no key,
    // and BaudRate is found on the next piece.
    EXPECT_EQ(ini.ReadString("CommPort", "ComName", "?"), "CO");
    EXPECT_EQ(ini.ReadInteger("CommPort", "BaudRate", 0), 4800);
    ini.Save();
    const IniFile again(folder.Path() + "u.ini");
    // After the save, the reloaded value matches what was read before it, so the CR did not turn
    // into a blank.
    EXPECT_EQ(again.ReadString("CommPort", "ComName", "?"), "CO");
}

// What is in a path's place: the bytes of a regular file, otherwise its kind (a FIFO would
// hold a reader).
std::string WhatIsThere(const std::string& path)
{
    // symlink_status does not follow a link, so a link is described by its own kind and not by its
    // target's.
    const auto status = std::filesystem::symlink_status(path);
    if (status.type() != std::filesystem::file_type::regular)
        return "kind " + std::to_string(static_cast<int>(status.type()));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only a missing file means defaults. Anything else in the file's place that cannot be read as
// settings is said, reads as empty and is never written over: it may be a good file that only
// cannot be read now, and the next save would put the defaults in its place.
TEST(IniFile, AFileThatCannotBeUsedIsNamedAndNeverSavedOver)
{
    // This text is 55 bytes long, so a NUL appended to it sits at offset 55, the offset the NUL
    // case expects in ReadProblem.
    const std::string settings = "[CommPort]\nBaudRate=19200\n[Network]\nNutPassword=secret\n";
    struct Case
    {
        const char* what;
        std::function<void(const TempFolder&)> make;
        const char* reason;   // part of ReadProblem()
    };
    const Case cases[] = {
        {"a folder", [](const TempFolder& f) { std::filesystem::create_directory(f / "u.ini"); }, "folder"},
        {"a symbolic link to good settings",
         [&](const TempFolder& f) {
             f.Write("real.ini", settings);
             std::filesystem::create_symlink(f / "real.ini", f / "u.ini");
         },
         "symbolic link"},
        {"a dangling symbolic link",
         [](const TempFolder& f) { std::filesystem::create_symlink(f / "nowhere.ini", f / "u.ini"); }, "symbolic link"},
        {"a FIFO", [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f / "u.ini").c_str(), 0644), 0); }, "regular file"},
        {"binary junk", [](const TempFolder& f) { f.Write("u.ini", Bytes("\x7F" "ELF\x02\x01\x01\x00\xFE[CommPort]\n")); },
         "byte 0x7F at offset 0"},
        {"settings with a NUL", [&](const TempFolder& f) { f.Write("u.ini", settings + std::string(1, '\0')); },
         "byte 0x00 at offset 55"},
        {"settings with an escape byte", [&](const TempFolder& f) { f.Write("u.ini", "\x1B" + settings); },
         "not a text file"},
        {"larger than any settings file",
         [&](const TempFolder& f) { f.Write("u.ini", settings + std::string(kMaxIniFileSize, ' ')); }, "larger than 4 MB"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        c.make(folder);
        const std::string path = folder.Path() + "u.ini";
        // The error_code overloads keep a missing or unusual path from throwing inside the loop.
        std::error_code ec;
        const bool wasLink = std::filesystem::is_symlink(path, ec);
        // The state before construction is recorded so that any change made by the failed save
        // shows in the checks below.
        const std::string before = WhatIsThere(path);

        IniFile ini(path);
        // Each reason is matched as a substring of ReadProblem, so the full message may say more.
        EXPECT_NE(ini.ReadProblem().find(c.reason), std::string::npos) << c.what << ": " << ini.ReadProblem();
        EXPECT_EQ(ini.ReadInteger("CommPort", "BaudRate", 9600), 9600) << c.what;
        ini.WriteInteger("CommPort", "BaudRate", 4800);
        EXPECT_THROW(ini.Save(), std::runtime_error) << c.what;
        EXPECT_EQ(std::filesystem::is_symlink(path, ec), wasLink) << c.what;
        EXPECT_EQ(WhatIsThere(path), before) << c.what;
        // Only the link-to-good-settings case creates real.ini; its settings must survive the save
        // attempted through u.ini.
        if (std::filesystem::exists(folder / "real.ini")) {
            EXPECT_EQ(folder.Read("real.ini"), settings) << c.what;
        }
    }
}

// Mode 000 is checked without the capabilities that let root read any file.
TEST(IniFile, AFileNobodyMayReadIsNamedAndNeverSavedOver)
{
    TempFolder folder;
    const std::string path = folder.Write("u.ini", "[CommPort]\nBaudRate=19200\n");
    // Mode 0 removes every permission, so opening for reading fails with EACCES, whose text is
    // Permission denied.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // The lambda returns true only when the read problem names the denial and the save then
    // throws; any other outcome returns false.
    EXPECT_TRUE(test::RunWithoutFilePrivileges([&] {
        IniFile ini(path);
        if (ini.ReadProblem().find("Permission denied") == std::string::npos)
            return false;
        ini.WriteInteger("CommPort", "BaudRate", 4800);
        try {
            ini.Save();
            return false;
        } catch (const std::runtime_error&) {
        }
        return true;
    }));
    ::chmod(path.c_str(), 0644);
    // The mode was given back first so that the file can be read, to check that it still holds the
    // original settings.
    EXPECT_EQ(folder.Read("u.ini"), "[CommPort]\nBaudRate=19200\n");
}

// Everything a person's editor or this program writes stays usable: a byte-order mark, CR LF,
// tabs, comments, GBK bytes, lines that are no key, an empty file, no file.
TEST(IniFile, EveryTextFileIsUsable)
{
    const char* texts[] = {
        "\xEF\xBB\xBF[CommPort]\r\nBaudRate=19200\r\n",
        "; made by hand\n# another comment\n[CommPort]\n\tBaudRate = 19200\n",
        "[CommPort]\nComName=\xB4\xAE\xBF\xDA\nBaudRate=19200\n",
        "a line that is no key\n[CommPort]\nBaudRate=19200\n[broken\n",
        "[CommPort]\rBaudRate=19200\r",
        "",
    };
    TempFolder folder;
    for (const char* text : texts) {
        IniFile ini(folder.Write("u.ini", text));
        // None of these texts is reported as a problem, including the one with bytes above 0x7F
        // and the one whose last section lacks its closing bracket.
        EXPECT_EQ(ini.ReadProblem(), "") << text;
        ini.WriteInteger("DataLog", "RecInterval", 70);
        EXPECT_NO_THROW(ini.Save()) << text;
        // A new reader over the saved file shows that what Save wrote is as usable as what was
        // loaded.
        const IniFile saved(ini.Path());
        EXPECT_EQ(saved.ReadProblem(), "") << text;
        EXPECT_EQ(saved.ReadInteger("DataLog", "RecInterval", 0), 70) << text;
    }
    const IniFile missing(folder.Path() + "none.ini");
    // A path with no file is not a problem; it only means defaults.
    EXPECT_EQ(missing.ReadProblem(), "");
}

}  // namespace
}  // namespace pellor
