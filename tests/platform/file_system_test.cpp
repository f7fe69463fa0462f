/*
 * Checks the file helpers on real files in a temporary folder: folder creation with parents,
 * telling files from folders, file size, copying with an opt-in refusal to overwrite, deletion
 * that spares folders, and the sorted listing of .dat files. Each helper reports failure through
 * its return value, as false, an empty optional or an empty list.
 */
#include "platform/file_system.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pellor {
namespace {

using test::TempFolder;

TEST(FileSystem, CreateFolderMakesParentsAndReportsFailure)
{
    TempFolder t;
    EXPECT_TRUE(CreateFolder(t.Path() + "a/b/c/"));
    EXPECT_TRUE(FolderExists(t.Path() + "a/b/c"));
    EXPECT_TRUE(CreateFolder(t.Path() + "a/b/c"));   // already there
    t.Write("file", "x");
    EXPECT_FALSE(CreateFolder(t.Path() + "file"));
    // A regular file in the way makes creation fail, both when it is the target itself and when it
    // is a parent.
    EXPECT_FALSE(CreateFolder(t.Path() + "file/below"));
    EXPECT_FALSE(CreateFolder(""));
}

TEST(FileSystem, ExistenceTellsFilesFromFolders)
{
    TempFolder t;
    t.Write("f.dat", "12345");
    EXPECT_TRUE(FileExists(t.Path() + "f.dat"));
    EXPECT_FALSE(FolderExists(t.Path() + "f.dat"));
    EXPECT_TRUE(FolderExists(t.Path()));
    EXPECT_FALSE(FileExists(t.Path()));
    EXPECT_FALSE(FileExists(t.Path() + "missing"));
    EXPECT_FALSE(FolderExists(t.Path() + "missing"));
    EXPECT_EQ(FileSize(t.Path() + "f.dat"), 5u);
    EXPECT_EQ(FileSize(t.Path() + "missing"), std::nullopt);
    // A folder has no file size, so it gives no value, just like a missing path.
    EXPECT_EQ(FileSize(t.Path()), std::nullopt);
}

TEST(FileSystem, CopyRefusesToOverwriteOnlyWhenAsked)
{
    TempFolder t;
    t.Write("src", "new");
    t.Write("dst", "old");
    // The third argument true refuses to overwrite, so the copy fails and dst keeps its old bytes.
    EXPECT_FALSE(CopyFile(t.Path() + "src", t.Path() + "dst", true));
    EXPECT_EQ(t.Read("dst"), "old");
    EXPECT_TRUE(CopyFile(t.Path() + "src", t.Path() + "dst", false));
    EXPECT_EQ(t.Read("dst"), "new");
    EXPECT_TRUE(CopyFile(t.Path() + "src", t.Path() + "fresh", true));
    EXPECT_EQ(t.Read("fresh"), "new");
    EXPECT_FALSE(CopyFile(t.Path() + "missing", t.Path() + "x", false));
    // A failed copy from a missing source leaves no destination file behind.
    EXPECT_FALSE(FileExists(t.Path() + "x"));
    EXPECT_FALSE(CopyFile(t.Path() + "src", t.Path() + "no/such/folder/x", false));
}

TEST(FileSystem, DeleteRemovesFilesOnly)
{
    TempFolder t;
    t.Write("f", "x");
    EXPECT_TRUE(DeleteFile(t.Path() + "f"));
    EXPECT_FALSE(FileExists(t.Path() + "f"));
    EXPECT_FALSE(DeleteFile(t.Path() + "f"));
    std::filesystem::create_directory(t.Path() + "d");
    EXPECT_FALSE(DeleteFile(t.Path() + "d"));
    EXPECT_TRUE(FolderExists(t.Path() + "d"));
}

TEST(FileSystem, ListDatFilesGivesSortedNamesOfDatFilesOnly)
{
    TempFolder t;
    for (const char* name : {"201305.dat", "201212.dat", "EventLog.DAT", "notes.txt", "x.data", "dat", ".dat"})
        t.Write(name, "");
    std::filesystem::create_directory(t.Path() + "folder.dat");
    // The extension matches without regard to case, a bare .dat name counts and a folder named
    // like one does not; the sort is bytewise, so '.' comes before the digits and the digits
    // before 'E'.
    const std::vector<std::string> expected = {".dat", "201212.dat", "201305.dat", "EventLog.DAT"};
    EXPECT_EQ(ListDatFiles(t.Path()), expected);
    EXPECT_TRUE(ListDatFiles(t.Path() + "missing").empty());
    EXPECT_TRUE(ListDatFiles(t.Path() + "notes.txt").empty());
}

}  // namespace
}  // namespace pellor
