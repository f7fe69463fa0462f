#include "equipment/equipment_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace pellor {
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

namespace {

std::vector<uint8_t> Record(uint8_t node, uint8_t address, std::vector<uint8_t> name, uint8_t pad = 0x0D)
{
    std::vector<uint8_t> r = {node, address};
    name.resize(kEquipmentNameSize, pad);
    r.insert(r.end(), name.begin(), name.end());
    return r;
}

class EquipmentFileTest : public ::testing::Test
{
protected:
    std::filesystem::path File() const { return FFolder.path() / "TreeNode.dat"; }
    const std::filesystem::path& Folder() const { return FFolder.path(); }

    TEquipmentList FList;
    TEquipmentSelection FSel;

private:
    TempFolder FFolder;
};

// Two records written out by hand: a dialog-made name padded with 0x0D and a NUL-terminated
// GBK name; the node index bytes are stale on purpose.
const std::vector<uint8_t> kTwoRecords = {
    0x03, 0x07, 'U',  'P',  'S',  '-',  'A',  0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D,
    0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D,
    0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x55, 0xFC, 0xC9, 0xCF, 0xBA, 0xA3, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

TEST_F(EquipmentFileTest, LoadsHandWrittenRecords)
{
    ASSERT_EQ(kTwoRecords.size(), 84u);
    WriteBytes(File(), kTwoRecords);

    ASSERT_TRUE(LoadEquipmentFile(FList, FSel, Folder()));

    ASSERT_EQ(FList.Count, 2);
    EXPECT_EQ(FList.Entries[0].Address, 7);
    EXPECT_EQ(EquipmentDisplayName(FList.Entries[0].Name), "UPS-A");
    EXPECT_EQ(FList.Entries[0].Name[39], 0x0D);
    EXPECT_EQ(FList.Entries[1].Address, 252);
    EXPECT_EQ(EquipmentNameText(FList.Entries[1].Name), "\xC9\xCF\xBA\xA3");
    // The stored node bytes are recomputed, not trusted.
    EXPECT_EQ(FList.Entries[0].NodeIndex, 0);
    EXPECT_EQ(FList.Entries[1].NodeIndex, 3);
    EXPECT_EQ(FSel.FSelItem, 1);
    EXPECT_EQ(FSel.FSelDevAddr, 7);
    EXPECT_EQ(FSel.FidxSelNode, 0);
}

TEST_F(EquipmentFileTest, SaveWritesFortyTwoByteRecordsFieldByField)
{
    WriteBytes(File(), kTwoRecords);
    ASSERT_TRUE(LoadEquipmentFile(FList, FSel, Folder()));
    SaveEquipmentFile(FList, Folder());

    std::vector<uint8_t> expected = kTwoRecords;
    expected[0] = 0x00;  // node index of record 0
    expected[42] = 0x03; // node index of record 1
    EXPECT_EQ(ReadBytes(File()), expected);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "TreeNode.dat.tmp"));
}

TEST_F(EquipmentFileTest, NodeIndexBeyondOneByteIsStoredAsItsLowByte)
{
    EquipmentEntry e;
    e.NodeIndex = 258;
    e.Address = 87;
    e.Name = MakeEquipmentName("N");
    const EquipmentRecordBytes bytes = EncodeEquipmentEntry(e);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), Record(0x02, 87, {'N'}));
}

TEST_F(EquipmentFileTest, RoundTripKeepsNamesAndOrder)
{
    const char* names[] = {"first", "", "third"};
    for (int i = 0; i < 3; ++i) {
        FList.Entries[i].Address = static_cast<uint8_t>(200 - i);
        FList.Entries[i].Name = MakeEquipmentName(names[i]);
    }
    FList.Entries[3].Address = 1;
    FList.Entries[3].Name.fill('W'); // 40 bytes, no terminator
    FList.Entries[4].Address = 2;    // NUL-padded name, as older files hold
    FList.Entries[4].Name[0] = 'n';
    FList.Count = 5;
    RebuildTreeState(FList, FSel);
    SaveEquipmentFile(FList, Folder());
    EXPECT_EQ(std::filesystem::file_size(File()), 5u * 42u);

    TEquipmentList loaded;
    TEquipmentSelection sel;
    ASSERT_TRUE(LoadEquipmentFile(loaded, sel, Folder()));
    ASSERT_EQ(loaded.Count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded.Entries[i].Address, FList.Entries[i].Address) << i;
        EXPECT_EQ(loaded.Entries[i].Name, FList.Entries[i].Name) << i;
        EXPECT_EQ(loaded.Entries[i].NodeIndex, 3 * i) << i;
    }
    EXPECT_EQ(EquipmentNameText(loaded.Entries[3].Name), std::string(40, 'W'));
}

TEST_F(EquipmentFileTest, LoadKeepsWholeRecordsAndAtMost252)
{
    struct Case
    {
        const char* Name;
        size_t Records;
        size_t ExtraBytes;
        int Count;
    };
    const Case cases[] = {
        {"empty file", 0, 0, 0},
        {"torn record only", 0, 41, 0},
        {"three and a torn one", 3, 20, 3},
        {"exactly full", 252, 0, 252},
        {"more than fit", 300, 0, 252},
        {"more than fit, torn end", 253, 5, 252},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < c.Records; ++i) {
            const auto r = Record(0, static_cast<uint8_t>(i % 252 + 1), {'d'});
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        bytes.resize(bytes.size() + c.ExtraBytes, 0xEE);
        WriteBytes(File(), bytes);

        TEquipmentList list;
        list.Count = 9; // anything held before is replaced
        list.Entries[8].Address = 99;
        TEquipmentSelection sel;
        ASSERT_TRUE(LoadEquipmentFile(list, sel, Folder())) << c.Name;
        EXPECT_EQ(list.Count, c.Count) << c.Name;
        EXPECT_EQ(list.Entries[8].Address, c.Count > 8 ? 9 : 0) << c.Name;
        if (c.Count == 252) {
            EXPECT_EQ(list.Entries[251].Address, 252) << c.Name;
            EXPECT_EQ(list.Entries[251].NodeIndex, 753) << c.Name;
        }
        if (c.Count == 0) {
            EXPECT_EQ(sel.FidxSelNode, -1) << c.Name;
            EXPECT_EQ(sel.FSelDevAddr, 0) << c.Name;
        }
    }
}

TEST_F(EquipmentFileTest, MissingFileIsCreatedEmpty)
{
    ASSERT_TRUE(LoadEquipmentFile(FList, FSel, Folder()));
    EXPECT_EQ(FList.Count, 0);
    EXPECT_EQ(FSel.FidxSelNode, -1);
    ASSERT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
}

TEST_F(EquipmentFileTest, UnreadableFileLeavesTheListAsItWas)
{
    FList.Entries[0].Address = 5;
    FList.Count = 1;
    FSel = TEquipmentSelection{7, 1, 5};

    std::filesystem::create_directory(File()); // opens, but cannot be read
    EXPECT_FALSE(LoadEquipmentFile(FList, FSel, Folder()));
    EXPECT_FALSE(LoadEquipmentFile(FList, FSel, Folder() / "no-such-folder"));

    EXPECT_EQ(FList.Count, 1);
    EXPECT_EQ(FList.Entries[0].Address, 5);
    EXPECT_EQ(FSel.FidxSelNode, 7);
}

TEST_F(EquipmentFileTest, SaveReplacesALongerFileWhole)
{
    WriteBytes(File(), std::vector<uint8_t>(10 * 42 + 7, 0xAB));
    FList.Entries[0].Address = 3;
    FList.Entries[0].Name = MakeEquipmentName("x");
    FList.Count = 1;
    SaveEquipmentFile(FList, Folder());
    EXPECT_EQ(ReadBytes(File()), Record(0, 3, {'x'}));

    FList.Count = 0;
    SaveEquipmentFile(FList, Folder());
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
}

TEST_F(EquipmentFileTest, SaveFailureThrowsAndKeepsTheOldFile)
{
    FList.Entries[0].Address = 3;
    FList.Count = 1;

    try {
        SaveEquipmentFile(FList, Folder() / "missing");
        FAIL() << "no error for a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("TreeNode.dat"), std::string::npos) << e.what();
    }

    // The old file cannot be replaced: it is a folder with something in it.
    std::filesystem::create_directories(File() / "inside");
    EXPECT_THROW(SaveEquipmentFile(FList, Folder()), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(File() / "inside"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "TreeNode.dat.tmp")) << "temporary file left behind";
}

}  // namespace
}  // namespace pellor
