#include "service/folder_instance.h"

#include "support/instance_socket.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellor {
namespace {

std::string LockFile(const test::TempFolder& folder)
{
    return folder.Path() + kFolderLockFileName;
}

// The abstract socket name that once held a folder: any local user could bind it first.
int BindFormerFolderName(const std::string& appFolder)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : appFolder) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const test::TInstanceAddress address = test::InstanceAddress("Pellor 5000 folder " + std::string(hex));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(fd, address.Get(), address.Length) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(FolderInstance, OneHolderPerFolderAndTheLockGoesWithIt)
{
    test::TempFolder folder;
    test::TempFolder other;
    const mode_t oldMask = ::umask(0);
    auto first = std::make_unique<TFolderInstance>(folder.Path());
    ::umask(oldMask);
    ASSERT_TRUE(first->IsHeld()) << first->Problem();
    struct stat st{};
    ASSERT_EQ(::lstat(LockFile(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "other users could open the lock file and hold it";

    TFolderInstance second(folder.Path());
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(second.HeldByAnother());
    EXPECT_TRUE(TFolderInstance(other.Path()).IsHeld()) << "a monitor of another folder was refused";

    first.reset();
    TFolderInstance after(folder.Path());
    EXPECT_TRUE(after.IsHeld()) << after.Problem();
}

// Somebody else holding the name the folder was once locked by no longer keeps the service out.
TEST(FolderInstance, AnotherHolderOfTheFormerSocketNameDoesNotBlock)
{
    test::TempFolder folder;
    const int squatter = BindFormerFolderName(folder.Path());
    ASSERT_GE(squatter, 0);
    TFolderInstance instance(folder.Path());
    EXPECT_TRUE(instance.IsHeld()) << instance.Problem();
    ::close(squatter);
}

// A lock file somebody planted is not used: neither followed through a link nor shared with
// another user who could hold it; the start is refused with the reason and nothing is changed.
TEST(FolderInstance, APlantedLockFileIsRefusedAndLeftAlone)
{
    {
        test::TempFolder folder;
        folder.Write("target", "keep");
        std::filesystem::create_symlink(folder / "target", LockFile(folder));
        TFolderInstance instance(folder.Path());
        EXPECT_FALSE(instance.IsHeld());
        EXPECT_FALSE(instance.HeldByAnother());
        EXPECT_NE(instance.Problem().find("symbolic link"), std::string::npos) << instance.Problem();
        EXPECT_EQ(folder.Read("target"), "keep");
    }
    {
        test::TempFolder folder;
        ASSERT_EQ(::mkfifo(LockFile(folder).c_str(), 0600), 0);
        TFolderInstance instance(folder.Path());
        EXPECT_FALSE(instance.IsHeld());
        EXPECT_NE(instance.Problem().find("not a regular file"), std::string::npos) << instance.Problem();
    }
    if (::geteuid() == 0) {
        test::TempFolder folder;
        folder.Write(kFolderLockFileName, "");
        ASSERT_EQ(::chown(LockFile(folder).c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(LockFile(folder).c_str(), 0666), 0);
        TFolderInstance instance(folder.Path());
        EXPECT_FALSE(instance.IsHeld());
        EXPECT_NE(instance.Problem().find("belongs to user 65534"), std::string::npos) << instance.Problem();
        struct stat st{};
        ASSERT_EQ(::stat(LockFile(folder).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
    }
}

// A lock file of ours that others may open is made private before it is locked.
TEST(FolderInstance, AnOwnLockFileOthersCouldOpenIsMadePrivate)
{
    test::TempFolder folder;
    folder.Write(kFolderLockFileName, "");
    ASSERT_EQ(::chmod(LockFile(folder).c_str(), 0666), 0);
    TFolderInstance instance(folder.Path());
    EXPECT_TRUE(instance.IsHeld()) << instance.Problem();
    struct stat st{};
    ASSERT_EQ(::stat(LockFile(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace pellor
