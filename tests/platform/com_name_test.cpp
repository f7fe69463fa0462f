#include "platform/com_name.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pellor {
namespace {

TEST(ComName, PortNumberIsCharactersFourAndFive)
{
    struct Case
    {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"COM1", 1},   {"COM3", 3},    {"COM12", 12},  {"COM25", 25}, {"COM100", 10}, {"COM256", 25},
        {"COM01", 1},  {"COM1X", 0},   {"COMX1", 0},   {"COM", 0},    {"", 0},        {"COM0", 0},
        {"COM-1", 0},  {"COM 1", 0},   {"COM+1", 0},   {"XYZ7", 7},   {"com4", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComPortNumber(c.name), c.expected) << c.name;
}

TEST(ComName, DevicePathFollowsTheNumberRanges)
{
    test::TempFolder app;   // no dev/ links in it
    struct Case
    {
        const char* name;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM32", "/dev/ttyS31"},
        {"COM33", "/dev/ttyUSB0"},
        {"COM64", "/dev/ttyUSB31"},
        {"COM65", "/dev/ttyACM0"},
        {"COM96", "/dev/ttyACM31"},
        {"com2", "/dev/ttyS1"},
        {"COM01", "/dev/ttyS0"},
        {"COM97", ""},          // only a link could name it
        {"COM100", ""},         // valid number (10) but no device of its own
        {"COM256", ""},
        {"COM12X", ""},
        {"XYZ3", ""},
        {"COM0", std::nullopt},  // stays closed without a message
        {"COM1X", std::nullopt},
        {"COM", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComDevicePath(c.name, app.Path()), c.expected) << c.name;
}

TEST(ComName, ALinkInTheDevFolderComesFirst)
{
    test::TempFolder app;
    std::filesystem::create_directory(app.Path() + "dev");
    std::filesystem::create_symlink("/dev/pts/7", app.Path() + "dev/COM3");
    std::filesystem::create_symlink("/dev/pts/8", app.Path() + "dev/COM150");
    app.Write("dev/COM40", "");   // any kind of file counts, the demo may use one

    EXPECT_EQ(ComDevicePath("COM3", app.Path()), app.Path() + "dev/COM3");
    EXPECT_EQ(ComDevicePath("COM150", app.Path()), app.Path() + "dev/COM150");
    EXPECT_EQ(ComDevicePath("COM40", app.Path()), app.Path() + "dev/COM40");
    EXPECT_EQ(ComDevicePath("COM4", app.Path()), "/dev/ttyS3");
    // The folder may be given without its final slash.
    std::string noSlash = app.Path();
    noSlash.pop_back();
    EXPECT_EQ(ComDevicePath("COM3", noSlash), app.Path() + "dev/COM3");
    // An invalid number stays closed even when a link of that name exists.
    std::filesystem::create_symlink("/dev/null", app.Path() + "dev/COM0");
    EXPECT_EQ(ComDevicePath("COM0", app.Path()), std::nullopt);
}

// Where a name's link would be, present or not: what a port opened through it keeps to.
TEST(ComName, TheLinkPathIsKnownWhetherOrNotTheLinkExists)
{
    const struct
    {
        const char* name;
        const char* folder;
        const char* link;
    } cases[] = {
        {"COM3", "/app/", "/app/dev/COM3"}, {"COM150", "/app", "/app/dev/COM150"},
        {"COM0", "/app/", ""},              {"COM12/../../x", "/app/", ""},
        {"COMX", "/app/", ""},              {"COM", "/app/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComLinkPath(c.name, c.folder), c.link) << c.name;
}

}  // namespace
}  // namespace pellor
