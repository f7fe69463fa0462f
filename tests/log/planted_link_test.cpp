// The program's own files in a folder someone else could write to: a symbolic link planted in
// a file's place is refused, never written through, and the folders and files the program
// creates have fixed modes whatever the umask.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "equipment/equipment_file.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "log/event_triggers.h"
#include "platform/day_time.h"
#include "platform/file_system.h"
#include "state/user_params.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVictimText = "someone else's file";

// Uses lstat so a link's own mode is read, not its target's; the mask keeps the permission,
// setuid, setgid and sticky bits.
mode_t ModeOf(const fs::path& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class PlantedLink : public ::testing::Test
{
protected:
    // Each test gets a Record folder and a victim file standing for a file the program must never
    // change.
    void SetUp() override
    {
        fs::create_directories(home / "Record");
        home.Write("victim", kVictimText);
    }
    // Puts a link to the victim where the program expects its file.
    void Plant(const std::string& name) { fs::create_symlink(home / "victim", home / name); }
    // The victim still holding its original text shows that nothing was written through a link.
    void ExpectVictimUntouched() { EXPECT_EQ(home.Read("victim"), kVictimText); }

    test::TempFolder home;
};

TEST_F(PlantedLink, LogFilesRefuseALinkAndSaySo)
{
    const std::string record = (home / "Record").string();
    const DataLogRecord snapshot = [] {
        DataLogRecord r;
        r.Time = 46000.5;
        r.Address = 1;
        return r;
    }();
    TDataLog dataLog(record);
    // The month file's name follows from the snapshot time, so the link is planted at exactly the
    // name AddRecord opens.
    const std::string monthFile = fs::path(dataLog.MonthFilePath(snapshot.Time)).filename().string();

    // A write refused at the poll comes back as the store's failure; a read refused at start-up or
    // in a viewer as an exception. Either way the reason must say what was refused.
    struct TCase
    {
        const char* What;
        std::string Planted;
        std::function<std::string()> Write;
    };
    // The write cases report through Health.Failure; the read cases return an empty string and
    // pass only by throwing, with the exception text caught below.
    const TCase cases[] = {
        {"event log append", "Record/EventLog.dat",
         [&] {
             TEventLog log(record, "EventLog.dat", (home / "Backup").string());
             log.AddProgramEvent(kTriggerProgramStarted);
             return log.Health.Failure();
         }},
        {"event log count at start-up", "Record/EventLog.dat",
         [&] {
             // A temporary log whose count opens the live file, which must refuse the link.
             TEventLog(record, "EventLog.dat", (home / "Backup").string()).EventLogCount();
             return std::string();
         }},
        {"event log viewer", "Record/EventLog.dat",
         [&] {
             TEventLog::ReadRecords((home / "Record/EventLog.dat").string());
             return std::string();
         }},
        {"data log snapshot", "Record/" + monthFile,
         [&] {
             dataLog.AddRecord(snapshot);
             return dataLog.Health.Failure();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Plant(c.Planted);
        std::string failure;
        try {
            failure = c.Write();
        } catch (const fs::filesystem_error& e) {
            failure = e.what();
        }
        EXPECT_FALSE(failure.empty()) << "went through the link without a word";
        EXPECT_NE(failure.find("symbolic link"), std::string::npos) << failure;
        ExpectVictimUntouched();
        EXPECT_TRUE(fs::is_symlink(home / c.Planted)) << "the link itself is left for the operator to see";
        // Removing the link keeps each case independent of the one before.
        fs::remove(home / c.Planted);
    }
}

TEST_F(PlantedLink, EquipmentAndSettingsFilesAreNeverWrittenThroughALink)
{
    // Loading from a linked TreeNode.dat reports false instead of reading the victim.
    Plant("Record/TreeNode.dat");
    TEquipmentList list;
    TEquipmentSelection sel;
    EXPECT_FALSE(LoadEquipmentFile(list, sel, home / "Record"));
    // With the .tmp name linked as well, the save must throw rather than write through either
    // link.
    Plant("Record/TreeNode.dat.tmp");
    list.Count = 1;
    list.Entries[0].Address = 7;
    EXPECT_THROW(SaveEquipmentFile(list, home / "Record"), std::runtime_error);
    ExpectVictimUntouched();

    // Points the program's home at the temporary folder within this test, so UserParaIni.ini is
    // looked for there.
    test::ScopedEnv appFolder("PELLOR5000_HOME", home.Path());
    Plant("UserParaIni.ini");
    ResetUserParams();
    PortInfo.BaudRate = 19200;
    EXPECT_THROW(SaveUserParams(), std::runtime_error);
    ExpectVictimUntouched();
}

// Runs once under umask 0000 and once under 0077, and expects 0755 folders and 0644 files under
// both, so neither the permissive nor the strict umask may change them.
TEST(OwnFileModes, FoldersAre0755AndFiles0644WhateverTheUmask)
{
    for (const mode_t mask : {mode_t{0000}, mode_t{0077}}) {
        SCOPED_TRACE(mask);
        test::TempFolder home;
        // The old umask is restored before the checks, so later tests run with it.
        const mode_t old = ::umask(mask);
        const std::string record = (home / "Record").string();
        // CreateFolder has to make both levels, and both are checked below.
        ASSERT_TRUE(CreateFolder((home / "Backup/deeper").string()));
        TEventLog log(record, "EventLog.dat", (home / "Backup").string());
        log.AddProgramEvent(kTriggerProgramStarted);
        TDataLog dataLog(record);
        DataLogRecord snapshot;
        snapshot.Time = 46000.5;
        ASSERT_TRUE(dataLog.AddRecord(snapshot));
        TEquipmentList list;
        SaveEquipmentFile(list, home / "Record");
        {
            test::ScopedEnv appFolder("PELLOR5000_HOME", home.Path());
            ResetUserParams();
            SaveUserParams();
        }
        ::umask(old);

        for (const char* folder : {"Record", "Backup", "Backup/deeper"})
            EXPECT_EQ(ModeOf(home / folder), 0755u) << folder;
        for (const fs::path& file :
             {home / "Record/EventLog.dat", fs::path(dataLog.MonthFilePath(snapshot.Time)),
              home / "Record/TreeNode.dat", home / "UserParaIni.ini"})
            EXPECT_EQ(ModeOf(file), 0644u) << file;
    }
}

} // namespace
} // namespace pellor
