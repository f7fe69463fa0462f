/*
 * Tests the add, delete and rename edits on an equipment list held in the fixture. Each edit works
 * against a temporary folder, so the saved TreeNode.dat can be read back by a fresh load. An edit
 * takes the list, the tree selection and the folder together. The tests check that each edit
 * renumbers nodes and fixes the selection before it writes. They also check that a failed save
 * throws yet keeps the change in memory, and that rename finds a unit by its full node index
 * rather than the one byte the file holds.
 */
#include "equipment/equipment_edit.h"

#include <gtest/gtest.h>

#include "equipment/equipment_file.h"
#include "support/temp_folder.h"

namespace pellor {
using test::TempFolder;

namespace {

class EquipmentEditTest : public ::testing::Test
{
protected:
    // NodeIndex keeps its default here; every edit renumbers the nodes, so callers only set
    // address and name.
    EquipmentEntry Unit(uint8_t address, const char* name)
    {
        EquipmentEntry e;
        e.Address = address;
        e.Name = MakeEquipmentName(name);
        return e;
    }

    // Each AddEquipment call also saves, so after this helper the folder's file matches FList.
    void AddUnits(std::initializer_list<uint8_t> addresses)
    {
        for (uint8_t a : addresses)
            ASSERT_TRUE(AddEquipment(FList, FSel, Unit(a, "u"), Folder()));
    }

    std::vector<int> Addresses() const
    {
        std::vector<int> out;
        for (int i = 0; i < FList.Count; ++i)
            out.push_back(FList.Entries[i].Address);
        return out;
    }

    // What a fresh start would read back from the file.
    TEquipmentList Reloaded() const
    {
        // The selection read back is thrown away; only the reloaded list is compared.
        TEquipmentList list;
        TEquipmentSelection sel;
        EXPECT_TRUE(LoadEquipmentFile(list, sel, Folder()));
        return list;
    }

    const std::filesystem::path& Folder() const { return FFolder.path(); }

    TEquipmentList FList;
    TEquipmentSelection FSel;

private:
    TempFolder FFolder;
};

// Units append in call order, and device nodes step by three, so the third unit sits at node 0, 3,
// 6 → 6. The first unit, position 1, stays selected after later adds.
TEST_F(EquipmentEditTest, AddAppendsSelectsFirstAndSaves)
{
    AddUnits({10, 11, 12});
    EXPECT_EQ(Addresses(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(FList.Entries[2].NodeIndex, 6);
    EXPECT_EQ(FSel.FSelItem, 1);
    EXPECT_EQ(FSel.FSelDevAddr, 10);
    EXPECT_EQ(Reloaded().Count, 3);
}

// The list is filled directly rather than through AddEquipment, so no file exists yet. A refused
// add must leave both the count and the folder untouched.
TEST_F(EquipmentEditTest, FullListIgnoresTheNextUnit)
{
    for (int i = 0; i < kMaxEquipment; ++i)
        FList.Entries[i] = Unit(static_cast<uint8_t>(i + 1), "u");
    FList.Count = kMaxEquipment;
    EXPECT_FALSE(AddEquipment(FList, FSel, Unit(7, "extra"), Folder()));
    EXPECT_EQ(FList.Count, kMaxEquipment);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "TreeNode.dat")) << "nothing to save";
}

TEST_F(EquipmentEditTest, DeleteReselectsByPosition)
{
    struct Case
    {
        const char* Name;
        int32_t Selected; // 1-based position clicked before the deletion
        std::vector<int> Left;
        int32_t SelItem;
        uint8_t SelAddr;
    };
    const Case cases[] = {
        {"first unit: the former second is selected", 1, {2, 3}, 1, 2},
        {"middle unit: the former third is selected", 2, {1, 3}, 2, 3},
        {"last unit: the new last one is selected", 3, {1, 2}, 2, 2},
    };
    // List and selection are reset for each case, but the folder is shared; each AddUnits
    // overwrites the previous case's save.
    for (const Case& c : cases) {
        FList = TEquipmentList{};
        FSel = TEquipmentSelection{};
        AddUnits({1, 2, 3});
        // A 1-based position turns into its device node: position 2 gives (2 - 1) * 3 = 3.
        SelectTreeNode(FList, FSel, (c.Selected - 1) * 3);

        DeleteEquipment(FList, FSel, Folder());

        EXPECT_EQ(Addresses(), c.Left) << c.Name;
        EXPECT_EQ(FSel.FSelItem, c.SelItem) << c.Name;
        EXPECT_EQ(FSel.FSelDevAddr, c.SelAddr) << c.Name;
        // The selected node follows the selected item, so item 2 gives node 3.
        EXPECT_EQ(FSel.FidxSelNode, (c.SelItem - 1) * 3) << c.Name;
        // Later units shift forward over the deleted one, and the freed slot past Count is
        // cleared.
        EXPECT_EQ(FList.Entries[2].Address, 0) << c.Name << ": removed unit left behind the count";
        EXPECT_EQ(Reloaded().Count, 2) << c.Name;
    }
}

// Entries are set directly so that two units share address 5. RebuildTreeState selects the first
// of them, so one delete removes both.
TEST_F(EquipmentEditTest, DeleteRemovesEveryUnitOfTheAddressAndEmptiesSelection)
{
    FList.Entries[0] = Unit(5, "a");
    FList.Entries[1] = Unit(6, "b");
    FList.Entries[2] = Unit(5, "c"); // duplicate address, only possible from a file
    FList.Count = 3;
    RebuildTreeState(FList, FSel);
    ASSERT_EQ(FSel.FSelDevAddr, 5);

    DeleteEquipment(FList, FSel, Folder());
    EXPECT_EQ(Addresses(), (std::vector<int>{6}));

    // The second delete removes the last unit. An empty list leaves nothing selected, with node
    // -1, and the save writes a zero-length file.
    DeleteEquipment(FList, FSel, Folder());
    EXPECT_EQ(FList.Count, 0);
    EXPECT_EQ(FSel.FSelItem, 0);
    EXPECT_EQ(FSel.FSelDevAddr, 0);
    EXPECT_EQ(FSel.FidxSelNode, -1);
    EXPECT_EQ(std::filesystem::file_size(Folder() / "TreeNode.dat"), 0u);
}

TEST_F(EquipmentEditTest, RenameFindsUnitsPastTheEightySixth)
{
    // Unit i sits at node 3 * i, so the 87th unit (index 86) is at 258.
    for (int i = 0; i < 100; ++i)
        FList.Entries[i] = Unit(static_cast<uint8_t>(i + 1), "old");
    FList.Count = 100;
    RebuildTreeState(FList, FSel);

    // Node 258 is the 87th unit; its file byte would read 2, a page node of the first unit.
    RenameEquipment(FList, FSel, 258, MakeEquipmentName("renamed"), Folder());
    EXPECT_EQ(EquipmentDisplayName(FList.Entries[86].Name), "renamed");
    // The neighbours on either side keep their names, and so does unit 0, whose page node 2
    // matches 258's low byte.
    for (int i : {0, 85, 87})
        EXPECT_EQ(EquipmentDisplayName(FList.Entries[i].Name), "old") << "unit " << i;
    EXPECT_EQ(EquipmentDisplayName(Reloaded().Entries[86].Name), "renamed");
}

TEST_F(EquipmentEditTest, RenameOfAPageNodeChangesNothingButStillSaves)
{
    AddUnits({1, 2});
    std::filesystem::remove(Folder() / "TreeNode.dat");
    // Node 1 is a page node of the first unit, so no name changes. The file was removed just
    // before, to show that the save still runs.
    RenameEquipment(FList, FSel, 1, MakeEquipmentName("page"), Folder());
    EXPECT_EQ(EquipmentDisplayName(FList.Entries[0].Name), "u");
    EXPECT_EQ(EquipmentDisplayName(FList.Entries[1].Name), "u");
    EXPECT_EQ(Reloaded().Count, 2);
}

TEST_F(EquipmentEditTest, FailedSaveReportsButKeepsTheChange)
{
    // A folder that does not exist makes the save throw, but only after the list and selection
    // were already changed.
    const std::filesystem::path missing = Folder() / "missing";
    EXPECT_THROW(AddEquipment(FList, FSel, Unit(9, "n"), missing), std::runtime_error);
    EXPECT_EQ(Addresses(), (std::vector<int>{9}));
    EXPECT_EQ(FSel.FSelDevAddr, 9) << "the tree state is rebuilt before the save";

    EXPECT_THROW(DeleteEquipment(FList, FSel, missing), std::runtime_error);
    EXPECT_EQ(FList.Count, 0);
}

}  // namespace
}  // namespace pellor
