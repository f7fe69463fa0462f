/*
 * Tests the CSV export of table models: how a chosen file name gains .csv, how each cell is
 * quoted, the bytes and progress calls of WriteModelCsv, which columns VisibleColumnOrder picks,
 * and that a write failing part way leaves no partial or damaged file. Grid builds the small
 * models most tests share, and FilesIn lists a folder so a test can check nothing stray was left
 * behind. ExportGridToCsv is driven through hooks that stand in for the file dialog and the error
 * box. TfrmProgress is checked in both languages through the global Language, which tests set back
 * to 0 afterwards.
 */
#include "ui/log_export/csv_export.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "state/user_params.h"
#include "support/temp_folder.h"
#include "ui/log_export/csv_cell_source.h"
#include "ui/log_export/frm_progress.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

namespace fs = std::filesystem;

// Expected prefix of every written file, ahead of the heading row.
const std::string kBom = "\xEF\xBB\xBF";

// Three columns "A", "B", "C"; cell (r, c) holds "r<r>c<c>".
std::unique_ptr<QStandardItemModel> Grid(int rows)
{
    auto model = std::make_unique<QStandardItemModel>(rows, 3);
    model->setHorizontalHeaderLabels({"A", "B", "C"});
    // Every cell text is distinct, so a misplaced or repeated column shows in the compared output;
    // row 1, column 2 holds r1c2.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    return model;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before tests compare them
    // with an expected list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CsvExport, NameGetsCsvUnlessItContainsItAnywhere)
{
    struct Case
    {
        const char* Chosen;
        const char* Written;
    };
    // .csv is appended unless the path already contains the lowercase text .csv anywhere, even
    // inside a folder name such as a.csvx. The check is case sensitive, so .CSV still gets a
    // suffix, and another extension stays with .csv after it.
    const Case cases[] = {
        {"/tmp/events", "/tmp/events.csv"},
        {"/tmp/events.csv", "/tmp/events.csv"},
        {"/tmp/events.csv.old", "/tmp/events.csv.old"},
        {"/tmp/a.csvx/events", "/tmp/a.csvx/events"},
        {"/tmp/events.txt", "/tmp/events.txt.csv"},
        {"/tmp/events.CSV", "/tmp/events.CSV.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvExportFileName(QString::fromUtf8(c.Chosen)).toStdString(), c.Written) << c.Chosen;
}

TEST(CsvExport, CellsAreQuotedWhenTheyHoldCommaQuoteOrLineBreak)
{
    struct Case
    {
        const char* Text;
        const char* Cell;
    };
    // Every cell gets a trailing comma. Text holding a comma, double quote, LF or CR is wrapped in
    // quotes with each inner quote doubled, so a lone quote becomes four quote characters before
    // the comma. Non-ASCII text passes unquoted.
    const Case cases[] = {
        {"", ","},
        {"2026-12-13 10:00:00", "2026-12-13 10:00:00,"},
        {"Fan Fault, stage 2", "\"Fan Fault, stage 2\","},
        {"say \"hi\"", "\"say \"\"hi\"\"\","},
        {"\"", "\"\"\"\","},
        {"two\nlines", "\"two\nlines\","},
        {"cr\rhere", "\"cr\rhere\","},
        {"恢复于: 005-03 整流电源故障", "恢复于: 005-03 整流电源故障,"},
        {"风扇, \"故障\"", "\"风扇, \"\"故障\"\"\","},
    };
    for (const Case& c : cases) {
        std::string line;
        // The cell is appended to an existing string, so a row is built by repeated calls.
        AppendCsvCell(line, QString::fromUtf8(c.Text));
        EXPECT_EQ(line, c.Cell) << c.Text;
    }
}

TEST(CsvExport, WritesBomHeadingAndRowsEachCellFollowedByComma)
{
    test::EnsureQtApp();
    test::TempFolder folder;
    auto model = Grid(2);
    // Non-ASCII text with a comma checks quoting and UTF-8 output in one cell.
    model->setItem(1, 1, new QStandardItem(QStringLiteral("通讯中断, 2")));
    std::vector<std::pair<int, int>> progress;
    // The column list gives the order written. The callback fires once per line, heading included:
    // 2 rows report 1, 2 and 3 out of 3.
    const auto result = WriteModelCsv(*model, {0, 1, 2}, QString::fromStdString(folder.Path() + "out.csv"),
                                      [&](int written, int total) { progress.emplace_back(written, total); });
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    // Each cell, heading included, ends with a comma, and each line ends with CRLF.
    EXPECT_EQ(folder.Read("out.csv"), kBom + "A,B,C,\r\n"
                                             "r0c0,r0c1,r0c2,\r\n"
                                             "r1c0,\"通讯中断, 2\",r1c2,\r\n");
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    // A successful write leaves no file other than out.csv in the folder.
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"out.csv"});
}

// Gives its cells as UTF-8 text too, and counts how often the export used that.
class SourceModel : public QStandardItemModel, public TCsvCellSource
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Appends the raw display text with no quoting. The output must still match the plain model
    // byte for byte, so the export has to quote this text itself.
    void AppendCellText(int row, int column, std::string& out) const override
    {
        ++calls;
        out += data(index(row, column)).toString().toStdString();
    }
    // Mutable because AppendCellText is const; it counts every call the export makes.
    mutable int calls = 0;
};

// Both models get the same data, with column 1 holding the cells in reverse order. Writing columns
// {1, 0} from each must give identical files.
TEST(CsvExport, CellSourceWritesTheSameBytesAsData)
{
    test::EnsureQtApp();
    test::TempFolder folder;
    const QString cells[] = {
        "plain", "a,b", "say \"hi\"", "two\nlines", "恢复于: 005-03 整流电源故障", "风扇,\"故障\"", ""};
    QStandardItemModel plain(7, 2);
    SourceModel source(7, 2);
    // The cast gives both pointers one type for the initializer list.
    for (QStandardItemModel* m : {&plain, static_cast<QStandardItemModel*>(&source)}) {
        m->setHorizontalHeaderLabels({"事件", "B"});
        for (int r = 0; r < 7; ++r) {
            m->setItem(r, 0, new QStandardItem(cells[r]));
            m->setItem(r, 1, new QStandardItem(cells[6 - r]));
        }
    }
    ASSERT_TRUE(WriteModelCsv(plain, {1, 0}, QString::fromStdString(folder.Path() + "plain.csv")).Ok);
    ASSERT_TRUE(WriteModelCsv(source, {1, 0}, QString::fromStdString(folder.Path() + "source.csv")).Ok);
    // 7 rows times 2 columns gives 14 calls: one per body cell and none for the heading.
    EXPECT_EQ(source.calls, 14);
    EXPECT_EQ(folder.Read("source.csv"), folder.Read("plain.csv"));
    // cells[3] and cells[6 - 3] are the same entry, so that row has two quoted cells, each keeping
    // its LF, between CRLFs.
    EXPECT_NE(folder.Read("plain.csv").find("\r\n\"two\nlines\",\"two\nlines\",\r\n"), std::string::npos);
}

// Logical column indexes come back in on-screen order, skipping hidden columns.
TEST(CsvExport, VisibleColumnsInOnScreenOrder)
{
    test::EnsureQtApp();
    auto model = Grid(1);
    QTableView view;
    view.setModel(model.get());
    EXPECT_EQ(VisibleColumnOrder(*view.horizontalHeader()), (std::vector<int>{0, 1, 2}));

    view.horizontalHeader()->moveSection(2, 0); // C A B
    view.setColumnHidden(0, true);              // C B
    EXPECT_EQ(VisibleColumnOrder(*view.horizontalHeader()), (std::vector<int>{2, 1}));

    view.setColumnHidden(0, false);
    view.horizontalHeader()->setMinimumSectionSize(0);
    // Column 1 is shown but given zero width, and the expected result leaves it out like a hidden
    // column.
    view.setColumnWidth(1, 0); // C A
    EXPECT_EQ(VisibleColumnOrder(*view.horizontalHeader()), (std::vector<int>{2, 0}));
}

// A file size limit makes the writes fail half way, as a full disk would.
class FileSizeLimit
{
public:
    // Lowers only the soft limit, keeping the hard one, for the whole process. SIGXFSZ is ignored,
    // so a write past the limit fails with an error instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FSaved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Both settings are restored, so later writes meet no limit.
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    // Limit in force before construction, put back by the destructor.
    rlimit FSaved{};
    void (*FOldHandler)(int) = nullptr;
};

TEST(CsvExport, FailedWriteLeavesNoFileAndKeepsAnOldOne)
{
    test::EnsureQtApp();
    test::TempFolder folder;
    folder.Write("old.csv", "previous export");
    // 100000 rows far exceed the 64 KiB limit, so each write fails part way.
    auto model = Grid(100000); // some megabytes
    CsvWriteResult fresh, over;
    {
        FileSizeLimit limit(64 * 1024);
        fresh = WriteModelCsv(*model, {0, 1, 2}, QString::fromStdString(folder.Path() + "new.csv"));
        // Writing over an existing file under the same limit must fail without touching old.csv.
        over = WriteModelCsv(*model, {0, 1, 2}, QString::fromStdString(folder.Path() + "old.csv"));
    }
    EXPECT_FALSE(fresh.Ok);
    EXPECT_FALSE(fresh.Error.isEmpty());
    EXPECT_FALSE(over.Ok);
    // No partial new.csv or other file remains, and old.csv keeps its earlier content.
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"old.csv"});
    EXPECT_EQ(folder.Read("old.csv"), "previous export");

    // The limit is lifted by now; the write fails because the folder does not exist.
    const auto missing = WriteModelCsv(*model, {0}, QString::fromStdString(folder.Path() + "no/such/x.csv"));
    EXPECT_FALSE(missing.Ok);
}

// Each test gets a two-row Grid shown in a QTableView, with Language set to 0 and reset to 0
// afterwards.
class GridExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureQtApp();
        Language = 0;
        model = Grid(2);
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
    }
    void TearDown() override { Language = 0; }

    // The first hook returns name as the user's choice and counts its calls in asked. The second
    // collects each error message instead of showing it. An empty name acts as a cancelled dialog.
    CsvExportHooks Hooks(QString name)
    {
        return {[this, name](QWidget*) {
                    ++asked;
                    return name;
                },
                [this](QWidget*, const QString& message) { errors.push_back(message); }};
    }

    test::TempFolder folder;
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> view;
    int asked = 0;
    QStringList errors;
};

TEST_F(GridExportTest, WritesTheVisibleColumnsUnderTheCsvName)
{
    view->setColumnHidden(1, true);
    // The chosen name lacks .csv, so grid.csv is written, and hidden column B is left out of the
    // heading and the rows.
    EXPECT_TRUE(ExportGridToCsv(*view, Hooks(QString::fromStdString(folder.Path() + "grid"))));
    EXPECT_EQ(folder.Read("grid.csv"), kBom + "A,C,\r\nr0c0,r0c2,\r\nr1c0,r1c2,\r\n");
    EXPECT_TRUE(errors.isEmpty());
    // No progress form remains as a child of the view afterwards.
    EXPECT_EQ(view->findChild<TfrmProgress*>(), nullptr);
}

TEST_F(GridExportTest, CancelWritesNothing)
{
    // An empty name gives false, with nothing written and no error reported.
    EXPECT_FALSE(ExportGridToCsv(*view, Hooks(QString())));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(FilesIn(folder.path()).empty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridExportTest, FailureIsReportedWithTheFileName)
{
    // The folder does not exist. The message must name the final path with .csv, not the name as
    // chosen.
    const QString chosen = QString::fromStdString(folder.Path() + "missing/grid");
    EXPECT_FALSE(ExportGridToCsv(*view, Hooks(chosen)));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(chosen + QStringLiteral(".csv"))) << errors[0].toStdString();
}

TEST(FrmProgress, PositionIsClampedToTotalAndCounted)
{
    test::EnsureQtApp();
    for (uint8_t lang : {0, 1}) {
        Language = lang;
        TfrmProgress progress;
        // A position above the total is clamped to it on the bar and in the count label. Language
        // 1 selects the Chinese status text and 0 the English one.
        progress.UpdateProgress(12, 10);
        auto* bar = progress.findChild<QProgressBar*>("PrgBar1");
        auto* count = progress.findChild<QLabel*>("stCount");
        auto* status = progress.findChild<QLabel*>("StaticText1");
        ASSERT_TRUE(bar && count && status);
        EXPECT_EQ(bar->maximum(), 10);
        EXPECT_EQ(bar->value(), 10);
        EXPECT_EQ(count->text(), "10");
        EXPECT_EQ(status->text(),
                  lang == 1 ? QStringLiteral("正在汇出......") : QStringLiteral("Remitting......"));
        // However soon after, the last row is always shown.
        progress.UpdateProgress(3, 20);
        progress.UpdateProgress(20, 20);
        EXPECT_EQ(count->text(), "20");
    }
    // Language is global, so it is reset for later tests.
    Language = 0;
}

} // namespace
} // namespace pellor
