/*
 * Tests reading and writing TreeNode.dat, a run of 42-byte records with no header. Each record
 * holds a node byte, an address byte and a 40-byte name. Records are written by hand or built with
 * Record, then loaded into a list and selection and checked. Node indexes are recomputed on load,
 * and torn tails, surplus records and damaged records are left out and reported. A load never
 * rewrites the file, though it creates a missing one empty. A save replaces the file whole and
 * leaves no TreeNode.dat.tmp, and non-regular files and symbolic links are refused.
 */
#include "equipment/equipment_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "support/temp_folder.h"

namespace pellor {
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

namespace {

// Builds one record: node byte, address byte, then the name cut or padded to kEquipmentNameSize
// with pad, which defaults to the 0x0D that dialog-made names use.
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
    // Two records of 1 + 1 + 40 bytes each.
    ASSERT_EQ(kTwoRecords.size(), 84u);
    WriteBytes(File(), kTwoRecords);

    ASSERT_TRUE(LoadEquipmentFile(FList, FSel, Folder()));

    ASSERT_EQ(FList.Count, 2);
    EXPECT_EQ(FList.Entries[0].Address, 7);
    EXPECT_EQ(EquipmentDisplayName(FList.Entries[0].Name), "UPS-A");
    // Padding stays in the stored name; only the display form drops it.
    EXPECT_EQ(FList.Entries[0].Name[39], 0x0D);
    EXPECT_EQ(FList.Entries[1].Address, 252);
    // Name text ends at the first NUL, and the bytes before it are compared raw, with no
    // conversion.
    EXPECT_EQ(EquipmentNameText(FList.Entries[1].Name), "\xC9\xCF\xBA\xA3");
    // The stored node bytes are recomputed, not trusted.
    EXPECT_EQ(FList.Entries[0].NodeIndex, 0);
    // Record 1 gets node 3 from its position, whatever its stored byte said.
    EXPECT_EQ(FList.Entries[1].NodeIndex, 3);
    // After a load the first unit is selected, at item 1 and node 0.
    EXPECT_EQ(FSel.FSelItem, 1);
    EXPECT_EQ(FSel.FSelDevAddr, 7);
    EXPECT_EQ(FSel.FidxSelNode, 0);
}

TEST_F(EquipmentFileTest, SaveWritesFortyTwoByteRecordsFieldByField)
{
    WriteBytes(File(), kTwoRecords);
    ASSERT_TRUE(LoadEquipmentFile(FList, FSel, Folder()));
    SaveEquipmentFile(FList, Folder());

    // The saved file differs from the input only in the node bytes, which now hold the recomputed
    // 0 and 3. Padding and NUL bytes are written back unchanged.
    std::vector<uint8_t> expected = kTwoRecords;
    expected[0] = 0x00;  // node index of record 0
    expected[42] = 0x03; // node index of record 1
    EXPECT_EQ(ReadBytes(File()), expected);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "TreeNode.dat.tmp"));
}

// 258 does not fit a byte, so the record stores 258 mod 256 = 2; the name "N" gets the default
// 0x0D padding.
TEST_F(EquipmentFileTest, NodeIndexBeyondOneByteIsStoredAsItsLowByte)
{
    EquipmentEntry e;
    e.NodeIndex = 258;
    e.Address = 87;
    e.Name = MakeEquipmentName("N");
    const EquipmentRecordBytes bytes = EncodeEquipmentEntry(e);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), Record(0x02, 87, {'N'}));
}

// Also covers a name filling all 40 bytes and one padded with NUL, which MakeEquipmentName does
// not produce; a load must give back exactly the same bytes.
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
    // Five records of 42 bytes and nothing else: 210 bytes.
    EXPECT_EQ(std::filesystem::file_size(File()), 5u * 42u);

    TEquipmentList loaded;
    TEquipmentSelection sel;
    ASSERT_TRUE(LoadEquipmentFile(loaded, sel, Folder()));
    ASSERT_EQ(loaded.Count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded.Entries[i].Address, FList.Entries[i].Address) << i;
        EXPECT_EQ(loaded.Entries[i].Name, FList.Entries[i].Name) << i;
        // The recomputed indexes are 0, 3, 6, 9, 12, whatever was saved.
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
            // Addresses cycle through 1 to 252, so every whole record is valid; the torn tail is
            // filled with 0xEE.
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
        // Slot 8 holds address 9 only when at least nine records were read. Otherwise the old 99
        // must be gone, so a load clears slots past its count.
        EXPECT_EQ(list.Entries[8].Address, c.Count > 8 ? 9 : 0) << c.Name;
        if (c.Count == 252) {
            EXPECT_EQ(list.Entries[251].Address, 252) << c.Name;
            // The 252nd unit sits at node 251 * 3 = 753.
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
    // A missing file counts as an empty list and is created with zero length.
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
    // In member order this is node 7, item 1, address 5.
    FSel = TEquipmentSelection{7, 1, 5};

    std::filesystem::create_directory(File()); // opens, but cannot be read
    EXPECT_FALSE(LoadEquipmentFile(FList, FSel, Folder()));
    // A folder that does not exist also fails, and the list and selection stay as they were.
    EXPECT_FALSE(LoadEquipmentFile(FList, FSel, Folder() / "no-such-folder"));

    EXPECT_EQ(FList.Count, 1);
    EXPECT_EQ(FList.Entries[0].Address, 5);
    EXPECT_EQ(FSel.FidxSelNode, 7);
}

TEST_F(EquipmentFileTest, SaveReplacesALongerFileWhole)
{
    // The old content is longer than the new one and not a whole number of records. After the save
    // only the new record remains, and an empty list then gives a zero-length file.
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
        // The error message must name TreeNode.dat.
        EXPECT_NE(std::string(e.what()).find("TreeNode.dat"), std::string::npos) << e.what();
    }

    // The old file cannot be replaced: it is a folder with something in it.
    std::filesystem::create_directories(File() / "inside");
    EXPECT_THROW(SaveEquipmentFile(FList, Folder()), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(File() / "inside"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "TreeNode.dat.tmp")) << "temporary file left behind";
}

// A damaged list still gives the units it names properly, each address once and only 1 to 252;
// what was left out is said once per kind of damage, and the file stays as it is.
TEST_F(EquipmentFileTest, DamagedRecordsAreLeftOutAndSaid)
{
    // Concatenates records into one file image.
    const auto join = [](std::initializer_list<std::vector<uint8_t>> records) {
        std::vector<uint8_t> bytes;
        for (const auto& r : records)
            bytes.insert(bytes.end(), r.begin(), r.end());
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> addresses;     // of the units listed, in order
        std::vector<std::string> skipped;   // the start of each line said
    };
    // There are 253 valid records plus 5 torn bytes. The 253rd record and the tail make 42 + 5 =
    // 47 bytes past the 252nd record.
    std::vector<uint8_t> full;
    for (int i = 0; i < 253; ++i) {
        const auto r = Record(0, static_cast<uint8_t>(i % 252 + 1), {'u'});
        full.insert(full.end(), r.begin(), r.end());
    }
    full.resize(full.size() + 5, 0xEE);
    std::vector<uint8_t> fullAddresses(252);
    for (int i = 0; i < 252; ++i)
        fullAddresses[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    // Records are numbered from 1 in the messages. With repeats, the first occurrence is the one
    // kept.
    const Case cases[] = {
        {"sound", join({Record(0, 1, {'a'}), Record(0, 252, {'b'})}), {1, 252}, {}},
        {"addresses 0, 253 and 255",
         join({Record(0, 0, {'z'}), Record(0, 4, {'a'}), Record(0, 253, {'x'}), Record(0, 255, {'y'})}),
         {4},
         {"records with an address outside 1 to 252 were left out: record 1 (address 0), record 3 (address 253), "
          "record 4 (address 255)"}},
        {"the same address twice", join({Record(0, 9, {'a'}), Record(0, 8, {'b'}), Record(0, 9, {'c'})}), {9, 8},
         {"records repeating an address listed before were left out: record 3 (address 9)"}},
        {"a torn last record", join({Record(0, 3, {'a'}), std::vector<uint8_t>{0, 4, 'b'}}), {3},
         {"the last record is cut short (3 of 42 bytes) and was left out"}},
        // The 253rd record repeats address 1, but past the 252nd only the excess is said.
        {"more than 252 records and a torn end", full, fullAddresses,
         {"the 47 bytes after the 252nd record were left out: a list holds at most 252 units"}},
    };
    for (const Case& c : cases) {
        WriteBytes(File(), c.bytes);
        TEquipmentList list;
        TEquipmentSelection sel;
        TEquipmentFileReport report;
        // With a report passed, the load puts one line per kind of damage in Skipped, and the
        // reason for a failure in Error, which is empty here.
        ASSERT_TRUE(LoadEquipmentFile(list, sel, Folder(), &report)) << c.what;
        ASSERT_EQ(list.Count, c.addresses.size()) << c.what;
        for (size_t i = 0; i < c.addresses.size(); ++i)
            EXPECT_EQ(list.Entries[i].Address, c.addresses[i]) << c.what << " unit " << i;
        ASSERT_EQ(report.Skipped.size(), c.skipped.size()) << c.what;
        for (size_t i = 0; i < c.skipped.size(); ++i)
            EXPECT_EQ(report.Skipped[i], c.skipped[i]) << c.what;
        EXPECT_EQ(report.Error, "") << c.what;
        // The file must come back byte for byte, so damaged records are skipped, never repaired on
        // disk.
        EXPECT_EQ(ReadBytes(File()), c.bytes) << c.what << ": the file was changed by its load";
    }
}

// Random bytes give at most one unit per address 1 to 252; the poll cursor then visits each once.
TEST_F(EquipmentFileTest, RandomBytesListEachAddressOnceAndOnlyRealOnes)
{
    // Enough bytes for 252 records plus a torn tail of 17. They come from a fixed seed, so every
    // run sees the same bytes.
    std::vector<uint8_t> bytes(252 * 42 + 17);
    uint32_t seed = 12345;
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    WriteBytes(File(), bytes);
    TEquipmentFileReport report;
    ASSERT_TRUE(LoadEquipmentFile(FList, FSel, Folder(), &report));
    ASSERT_GT(FList.Count, 0);
    std::vector<bool> seen(256, false);
    for (int i = 0; i < FList.Count; ++i) {
        const uint8_t address = FList.Entries[i].Address;
        EXPECT_TRUE(address >= 1 && address <= 252) << int(address);
        EXPECT_FALSE(seen[address]) << "address " << int(address) << " listed twice";
        seen[address] = true;
    }
    // The test expects at least one record to be reported as left out.
    EXPECT_FALSE(report.Skipped.empty());
    // Advancing the cursor Count times from a fresh list must visit each listed address exactly
    // once and no other.
    std::vector<int> polled(256, 0);
    for (int i = 0; i < FList.Count; ++i) {
        AdvancePollCursor(FList);
        polled[FList.PollAddress] += 1;
    }
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(polled[a], seen[a] ? 1 : 0) << "address " << a;
}

// A FIFO (or any other non-regular file) in the file's place is refused at once, not waited on.
TEST_F(EquipmentFileTest, ANonRegularFileIsRefusedWithoutWaiting)
{
    // Puts a FIFO at the file's path.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    auto load = std::async(std::launch::async, [this] {
        TEquipmentFileReport report;
        const bool loaded = LoadEquipmentFile(FList, FSel, Folder(), &report);
        return std::make_pair(loaded, report.Error);
    });
    // If the load still blocks after five seconds, a non-blocking open for writing releases a
    // reader waiting in open. The thread can then finish before the test fails.
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        const int writer = ::open(File().c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        load.wait();
        FAIL() << "the load waited for a writer of the FIFO";
    }
    const auto [loaded, error] = load.get();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error, "it is not a regular file");

    std::filesystem::remove(File());
    // A symbolic link, here to a missing file, is refused too, and the load must not create the
    // file it points at.
    std::filesystem::create_symlink(Folder() / "elsewhere.dat", File());
    TEquipmentFileReport report;
    EXPECT_FALSE(LoadEquipmentFile(FList, FSel, Folder(), &report));
    EXPECT_EQ(report.Error, "it is a symbolic link");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "elsewhere.dat"));
}

}  // namespace
}  // namespace pellor
