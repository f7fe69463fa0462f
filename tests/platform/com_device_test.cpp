/*
 * Checks InspectComDevice, which maps a COM name to a device path. A symbolic link under the app
 * folder's dev folder comes first, reported with its target and whether an ordinary user could
 * open it. Without a link, a default mapping gives a system device or no path at all.
 */
#include "platform/com_device.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pellor {
namespace {

// The access a user without special rights gets: run as such a user when the tests run as root,
// for whom every file is readable and writable.
TDeviceAccess AccessAsOrdinaryUser(const std::string& comName, const std::string& appFolder)
{
    // A non-root process already is an ordinary user, so its own answer is used.
    if (::geteuid() != 0)
        return InspectComDevice(comName, appFolder).Access;
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // Supplementary groups are cleared first and the group is set before the user, because
        // root's groups would otherwise still grant access, and after setuid the group could no
        // longer be changed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(InspectComDevice(comName, appFolder).Access));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "could not become an ordinary user";
    return static_cast<TDeviceAccess>(WEXITSTATUS(status));
}

TEST(ComDevice, LinksInTheAppFolderAndTheirState)
{
    test::TempFolder app;
    std::filesystem::create_directories(app / "dev");
    // Reachable by everyone, so that only the device's own mode decides.
    std::filesystem::permissions(app.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    const std::string open = app.Write("open-device", "");
    const std::string closed = app.Write("closed-device", "");
    ::chmod(open.c_str(), 0666);
    ::chmod(closed.c_str(), 0600);
    std::filesystem::create_symlink(open, app / "dev/COM1");
    std::filesystem::create_symlink(closed, app / "dev/COM2");
    // COM3 points at a file that is never created, a dangling link.
    std::filesystem::create_symlink(app / "gone", app / "dev/COM3");

    struct Case
    {
        const char* com;
        std::string target;
        TDeviceAccess access;
    };
    const Case cases[] = {
        {"COM1", open, TDeviceAccess::Present},
        {"COM2", closed, TDeviceAccess::NoPermission},
        {"COM3", (app / "gone").string(), TDeviceAccess::Missing},
    };
    for (const Case& c : cases) {
        const TComDevice device = InspectComDevice(c.com, app.Path());
        // The reported path is the link itself and the target comes separately, even when the
        // target is missing.
        EXPECT_EQ(device.Path, app.Path() + "dev/" + c.com);
        EXPECT_EQ(device.Target, c.target);
        EXPECT_EQ(AccessAsOrdinaryUser(c.com, app.Path()), c.access) << c.com;
    }
}

TEST(ComDevice, NamesWithoutALinkUseTheDefaultMapping)
{
    test::TempFolder app;
    struct Case
    {
        const char* com;
        const char* path;
    };
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"}, {"COM33", "/dev/ttyUSB0"}, {"COM66", "/dev/ttyACM1"}, {"COM200", ""},
        {"COM0", ""},
    };
    for (const Case& c : cases) {
        const TComDevice device = InspectComDevice(c.com, app.Path());
        EXPECT_EQ(device.Path, c.path) << c.com;
        EXPECT_EQ(device.Target, "");
        // A mapped path only needs an access value other than NoDevice, since whether that device
        // exists depends on the host.
        if (device.Path.empty())
            EXPECT_EQ(device.Access, TDeviceAccess::NoDevice) << c.com;
        else
            EXPECT_NE(device.Access, TDeviceAccess::NoDevice) << c.com;
    }
}

} // namespace
} // namespace pellor
