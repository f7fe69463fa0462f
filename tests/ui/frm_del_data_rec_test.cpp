/*
 * Tests the dialog that lists month data-log files in a folder and deletes the one picked. SetUp
 * fills a temporary folder with decoys and two real month files, then builds TFrmDelDataRec there.
 * It replaces the yes/no question with a lambda that counts calls and returns answer, and the
 * error report with one that collects messages. It also counts MonthDeleted signals as searches.
 * Tests check the listing, deletion on yes, nothing done on no or no selection, a failed delete,
 * and a file that has already gone.
 */
#include "ui/data_log/frm_del_data_rec.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "main_window_fixture.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

class FrmDelDataRecTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::App();
        Language = 0;
        // Only the two DataLog .dat files are months. The .txt file, the other names and the
        // DataLog2011_01.dat directory must all stay off the list.
        for (const char* name : {"EventLog.dat", "DataLog2009_01.dat", "TreeNode.dat", "DataLog2008_12.dat",
                                 "DataLog2010_02.txt", "Other.dat"})
            folder.Write(name, "x");
        fs::create_directory(folder / "DataLog2011_01.dat");
        dialog = std::make_unique<TFrmDelDataRec>(folder.Path());
        dialog->SetQuestion([this] {
            ++questions;
            return answer;
        });
        dialog->SetErrorReport([this](const QString& m) { errors << m; });
        QObject::connect(dialog.get(), &TFrmDelDataRec::MonthDeleted, [this] { ++searches; });
        dialog->show();
    }
    void TearDown() override { Language = 0; }

    QListWidget* List() const { return dialog->findChild<QListWidget*>("ListBox1"); }
    QStringList Entries() const
    {
        QStringList out;
        for (int i = 0; i < List()->count(); ++i)
            out << List()->item(i)->text();
        return out;
    }
    void Select(const QString& name)
    {
        // When no item matches, value(0) yields nullptr, which clears the current item.
        List()->setCurrentItem(List()->findItems(name, Qt::MatchExactly).value(0));
    }
    void Delete() { dialog->findChild<QPushButton*>("btnDelete")->click(); }

    test::TempFolder folder;
    std::unique_ptr<TFrmDelDataRec> dialog;
    int questions = 0, searches = 0;
    bool answer = true;
    QStringList errors;
};

TEST_F(FrmDelDataRecTest, ListsOnlyTheMonthFilesByName)
{
    // Entries drop the extension and are sorted, although the files were written in the other
    // order.
    EXPECT_EQ(Entries(), (QStringList{"DataLog2008_12", "DataLog2009_01"}));
    EXPECT_EQ(dialog->windowTitle(), "Delete Data Log");
}

TEST_F(FrmDelDataRecTest, YesDeletesTheSelectedMonthAndTheViewerSearchesAgain)
{
    // Deleting must not change the process's working directory.
    const fs::path cwd = fs::current_path();
    Select("DataLog2008_12");
    Delete();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(fs::exists(folder / "DataLog2008_12.dat"));
    EXPECT_TRUE(fs::exists(folder / "EventLog.dat"));
    EXPECT_EQ(Entries(), QStringList{"DataLog2009_01"});
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(fs::current_path(), cwd);
}

TEST_F(FrmDelDataRecTest, NoOrNothingSelectedDeletesNothing)
{
    answer = false;
    Select("DataLog2008_12");
    Delete();
    answer = true;
    List()->clearSelection();
    List()->setCurrentItem(nullptr);
    Delete();
    // The question is asked in both cases, even with nothing selected, yet no file goes and no
    // search signal fires.
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(fs::exists(folder / "DataLog2008_12.dat"));
    EXPECT_EQ(Entries().size(), 2);
    EXPECT_EQ(searches, 0);
}

TEST_F(FrmDelDataRecTest, FailedDeletionIsReportedAndTheMonthStaysListed)
{
    // The list was filled in SetUp, so the entry is still there after its file is swapped for a
    // non-empty directory.
    Select("DataLog2009_01");
    // Something that cannot be deleted took the file's place (even root cannot remove a
    // folder that is not empty with remove()).
    fs::remove(folder / "DataLog2009_01.dat");
    fs::create_directory(folder / "DataLog2009_01.dat");
    folder.Write("DataLog2009_01.dat/keep", "x");
    Delete();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("DataLog2009_01")) << errors[0].toStdString();
    // The failed month stays listed and no search signal is sent.
    EXPECT_EQ(Entries(), (QStringList{"DataLog2008_12", "DataLog2009_01"}));
    EXPECT_EQ(searches, 0);
}

TEST_F(FrmDelDataRecTest, AMonthAlreadyGoneLeavesTheList)
{
    Select("DataLog2008_12");
    fs::remove(folder / "DataLog2008_12.dat");
    // A file that is already gone is dropped from the list without any error.
    Delete();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(Entries(), QStringList{"DataLog2009_01"});
}

} // namespace
} // namespace pellor
