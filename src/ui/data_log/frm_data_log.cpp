/*
 * A modal dialog that shows one month of the data log in a grid, filtered by day and by address
 * and sorted by pressing a column. Loading and sorting each run through RunInBackground, and FBusy
 * makes the window's own commands do nothing meanwhile, because input still arrives during the
 * wait. The model holds the loaded table; a sort hands it a new row order, and the history command
 * maps the current grid row back to its table row. A language switch sets every caption and column
 * width again, and showing the dialog resets the filter to today and searches.
 */
#include "ui/data_log/frm_data_log.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/day_time.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/data_log/background_work.h"
#include "ui/data_log/data_log_model.h"
#include "ui/data_log/data_log_texts.h"
#include "ui/data_log/frm_data_log_set.h"
#include "ui/data_log/frm_del_data_rec.h"
#include "ui/history/frm_history.h"
#include "ui/history/history_open.h"
#include "ui/history/history_texts.h"
#include "ui/log_view/log_filter_bar.h"
#include "ui/log_view/log_grid.h"
#include "ui/common/language_change.h"

namespace pellor {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr int kDefaultColumnWidth = 60;
constexpr int kTimeColumnWidth = 130;

} // namespace

// The model must exist before BuildControls, which builds the grid on it. The month mode is
// checked, then both click handlers run once so the day and address boxes start in the right
// enabled state. Captions come last, once every control exists.
TFrmDataLog::TFrmDataLog(std::string recordDir, QWidget* parent) : QDialog(parent), FDir(std::move(recordDir))
{
    setObjectName(QStringLiteral("FrmDataLog"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    FModel = new TDataLogModel(this);
    BuildControls();
    FFilter.ViewMode->button(kViewMonth)->setChecked(true);
    rdDataViewModeClick();
    CheckBox1Click();
    ApplyLanguage();
    resize(1000, 600);
}

TFrmDataLog::~TFrmDataLog() = default;

void TFrmDataLog::BuildControls()
{
    auto* root = new QVBoxLayout(this);
    auto* filterRow = new QHBoxLayout;
    root->addLayout(filterRow);

    FFilter = BuildLogFilterBar(this, filterRow, {"rdDataViewMode", {"rdDataViewModeMonth", "rdDataViewModeDate"}, "spedtYearD", "spedtMonthD", "spedtDateD"});
    connect(FFilter.ViewMode, &QButtonGroup::idClicked, this, [this] { rdDataViewModeClick(); });
    connect(FFilter.CheckAddr, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    filterRow->addStretch();

    auto* commandRow = new QHBoxLayout;
    root->addLayout(commandRow);
    commandRow->addStretch();
    FSearch = LogViewButton("btnSearch", this);
    FRefresh = LogViewButton("btnRefresh", this);
    FLogSetting = LogViewButton("bsSkinButton2", this);
    FExport = LogViewButton("bsSkinButton1", this);
    FClearMonth = LogViewButton("btnClearMonthData", this);
    FHistory = LogViewButton("btnHistory", this);
    // The history button comes first in the row, ahead of the search commands.
    for (QPushButton* b : {FHistory, FSearch, FRefresh, FLogSetting, FExport, FClearMonth})
        commandRow->addWidget(b);
    connect(FHistory, &QPushButton::clicked, this, &TFrmDataLog::OpenHistory);
    connect(FSearch, &QPushButton::clicked, this, &TFrmDataLog::Search);
    connect(FRefresh, &QPushButton::clicked, this, &TFrmDataLog::Search);
    connect(FLogSetting, &QPushButton::clicked, this, &TFrmDataLog::OpenLogSetting);
    // Export does nothing while a load or sort runs, since the model may then be replaced.
    connect(FExport, &QPushButton::clicked, this, [this] {
        if (!FBusy)
            ExportGridToCsv(*FGrid, FExportHooks);
    });
    connect(FClearMonth, &QPushButton::clicked, this, &TFrmDataLog::OpenClearMonth);

    FGrid = BuildLogGrid("grdRecData", FModel, this);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = FGrid->horizontalHeader();
    // The indicator stays hidden until a sort has finished; ShowSortState turns it on.
    header->setSortIndicatorShown(false);
    header->setDefaultSectionSize(kDefaultColumnWidth);
    // Sorting starts on the press, not on the click. Presses with the right button do not sort, so
    // opening a menu does not reorder the grid. sectionClicked then sets the indicator again from
    // this window's own sort state.
    connect(header, &QHeaderView::sectionPressed, this, [this](int column) {
        if (!(QGuiApplication::mouseButtons() & Qt::RightButton))
            SortPressed(column);
    });
    connect(header, &QHeaderView::sectionClicked, this, &TFrmDataLog::ShowSortState);
    // A left press on any cell also sorts, by that cell's column.
    connect(FGrid, &QTableView::pressed, this, [this](const QModelIndex& index) {
        if (index.isValid() && !(QGuiApplication::mouseButtons() & Qt::RightButton))
            SortPressed(index.column());
    });
    root->addWidget(FGrid, 1);
    // The history button follows the current row; a model reset leaves no current row, so the
    // button is updated then too.
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmDataLog::UpdateHistoryButton);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TFrmDataLog::UpdateHistoryButton);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click first makes the row under the pointer current, so the menu acts on it. The
    // menu appears only while history is enabled and reuses the button's text.
    connect(FGrid, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = FGrid->indexAt(at);
        if (index.isValid())
            FGrid->setCurrentIndex(index);
        if (!FHistory->isEnabled())
            return;
        QMenu menu(this);
        QAction* history = menu.addAction(FHistory->text());
        history->setObjectName(QStringLiteral("mniHistory"));
        connect(history, &QAction::triggered, this, &TFrmDataLog::OpenHistory);
        menu.exec(FGrid->viewport()->mapToGlobal(at));
    });
    // The grid starts empty, so the button starts disabled.
    UpdateHistoryButton();

    FDebug = BuildSortLine(this);
    root->addWidget(FDebug);
}

void TFrmDataLog::ApplyLanguage()
{
    const DataLogTexts& t = Pick(kDataLogTexts);
    setWindowTitle(U(t.Window));
    ApplyLogFilterTexts(FFilter, t.ViewModeTitle, t.ViewModes);
    FSearch->setText(U(t.Search));
    FRefresh->setText(U(t.Refresh));
    FLogSetting->setText(U(t.LogSetting));
    FExport->setText(U(t.ExportCsv));
    FClearMonth->setText(U(t.ClearMonth));
    FHistory->setText(U(Pick(kHistoryTexts).History));
    FHistory->setAccessibleName(FHistory->text());
    FGrid->setAccessibleName(U(t.Window));
    FModel->LanguageChanged();
    // Columns as wide as their headings, so no heading is cut in either language.
    const QFontMetrics metrics = FGrid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < kDataColumnCount; ++c) {
        const int least = c == kDataColTime ? kTimeColumnWidth : kDefaultColumnWidth;
        FGrid->setColumnWidth(
            c, std::max(least, metrics.horizontalAdvance(U(t.Columns[static_cast<size_t>(c)])) + 28));
    }
}

void TFrmDataLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events sent by the window system, such as a restore from minimized, leave the filter
    // and the grid as they are.
    if (event->spontaneous())
        return;
    const QDate today = QDate::currentDate();
    FFilter.Year->setValue(today.year());
    FFilter.Month->setValue(today.month());
    FFilter.Date->setValue(today.day());
    Search();
}

void TFrmDataLog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only a real change of language sets the captions again.
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
}

// Day is 0 unless the date mode is chosen, and Address is 0 unless the address box is checked.
DataLogFilter TFrmDataLog::BuildFilter() const
{
    DataLogFilter f;
    f.Year = static_cast<uint16_t>(FFilter.Year->value());
    f.Month = static_cast<uint16_t>(FFilter.Month->value());
    f.Day = FFilter.ViewMode->checkedId() == kViewDate ? static_cast<uint16_t>(FFilter.Date->value()) : 0;
    f.Address = FFilter.CheckAddr->isChecked() ? static_cast<uint16_t>(FFilter.SpinAddr->value()) : 0;
    return f;
}

std::string TFrmDataLog::MonthFile() const
{
    return DataLogFilePath(FDir, FFilter.Year->value(), FFilter.Month->value());
}

// The grid is emptied and FSorted cleared before the read, because the new table comes in file
// order. The lambda captures locals by reference, which works because RunInBackground joins the
// worker before it returns.
void TFrmDataLog::Search()
{
    if (FBusy)
        return;
    FBusy = true;
    FModel->Clear();
    FSorted = false;
    ShowSortState();
    const DataLogFilter filter = BuildFilter();
    const std::string file = MonthFile();
    const DataLogTexts& t = Pick(kDataLogTexts);
    DataLogProgress progress;
    std::optional<DataLogTable> table;
    RunInBackground(this, U(t.Loading), U(t.Cancel), progress,
                    [&] { table = LoadDataLogTable(file, filter, &progress); });
    // A cancelled read leaves the grid empty, as a missing month does.
    if (table)
        FModel->SetTable(std::move(*table));
    FBusy = false;
}

void TFrmDataLog::SortGrid()
{
    if (FBusy)
        return;
    FBusy = true;
    const DataLogTexts& t = Pick(kDataLogTexts);
    DataLogProgress progress;
    std::optional<std::vector<uint32_t>> order;
    // The worker reads the model's table through this reference; FBusy keeps Search and month
    // deletion from replacing the table while the sort runs.
    const DataLogTable& table = FModel->Table();
    // The sort settings are copied, so the worker does not read this window's members.
    const int column = SortColumn;
    const bool descending = SortDescending;
    RunInBackground(this, U(t.Sorting), U(t.Cancel), progress,
                    [&] { order = SortDataLogTable(table, column, descending, &progress); });
    // A cancelled sort leaves the previous row order and FSorted as they were.
    if (order) {
        FModel->SetOrder(std::move(*order));
        FSorted = true;
    }
    FBusy = false;
    ShowSortState();
}

void TFrmDataLog::SortPressed(int column)
{
    if (FBusy)
        return;
    // SortColumn and SortDescending are passed by reference to PressSortColumn, and the grid is
    // then sorted by whatever they hold.
    PressSortColumn(column, SortColumn, SortDescending);
    SortGrid();
}

void TFrmDataLog::ShowSortState()
{
    FGrid->horizontalHeader()->setSortIndicatorShown(FSorted);
    if (FSorted)
        ShowSortArrow(*FGrid, SortColumn, SortDescending);
    // The sort line shows SortColumn and SortDescending depending on CommDebug.DebugShow.
    ShowSortLine(*FDebug, CommDebug.DebugShow, SortColumn, SortDescending);
}

void TFrmDataLog::rdDataViewModeClick()
{
    FFilter.Date->setEnabled(FFilter.ViewMode->checkedId() == kViewDate);
}

void TFrmDataLog::CheckBox1Click()
{
    FFilter.SpinAddr->setEnabled(FFilter.CheckAddr->isChecked());
}

void TFrmDataLog::OpenLogSetting()
{
    // When the hook is set, it replaces the dialog; OpenClearMonth does the same with
    // FOpenClearMonth.
    if (FOpenLogSetting) {
        FOpenLogSetting();
        return;
    }
    TFrmDataLogSet dialog(this);
    dialog.exec();
}

void TFrmDataLog::OpenClearMonth()
{
    if (FBusy)
        return;
    if (FOpenClearMonth) {
        FOpenClearMonth();
        return;
    }
    TFrmDelDataRec dialog(FDir, this);
    // After a month is deleted, the grid reloads with the current filter.
    connect(&dialog, &TFrmDelDataRec::MonthDeleted, this, &TFrmDataLog::Search);
    dialog.exec();
}

void TFrmDataLog::UpdateHistoryButton()
{
    FHistory->setEnabled(FGrid->currentIndex().isValid());
}

void TFrmDataLog::OpenHistory()
{
    const QModelIndex current = FGrid->currentIndex();
    if (FBusy || !current.isValid())
        return;
    // The grid may be sorted, so the current grid row is mapped back to its table row first.
    const uint32_t row = FModel->TableRow(current.row());
    const auto date = DecodeDateTime(FModel->Table().Time(row));
    // A row whose time does not decode opens nothing.
    if (!date)
        return;
    THistorySource source = HistorySourceOfStores();
    source.RecordDir = FDir;
    // Opens a one-day history of the record's address on the record's date, reading from this
    // dialog's record directory.
    OpenHistoryWindow(this, source, FModel->Table().Address(row), HistorySpan::Day,
                      QDate(date->Year, date->Month, date->Day));
}

} // namespace pellor
