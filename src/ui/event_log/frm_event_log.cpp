/*
 * A window that shows the live event log or one of its archives in a sortable grid, filtered by
 * date and device address. The constructor builds the controls, selects the Month view and starts
 * a two-second timer. A show by the application resets the date spins to today, rebuilds the file
 * list and calls Search, which reads the chosen file whole, loads it into the model through
 * BuildFilter, sorts it and reselects a row. When the log reports a change and the live log is
 * shown, the timer calls Follow, which reloads while keeping the selected record and the top
 * visible record. SortColumn, SortDescending and SelectedGridRow are shared by Search, Follow, the
 * grid's press handler and the header's press handler.
 */
#include "ui/event_log/frm_event_log.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "state/engine_state.h"
#include "state/user_params.h"
#include "log/event_log.h"
#include "log/event_log_archives.h"
#include "ui/escape_close.h"
#include "ui/event_log/event_log_model.h"
#include "ui/event_log/event_log_texts.h"
#include "ui/log_view/log_filter_bar.h"
#include "ui/log_view/log_grid.h"
#include "ui/common/language_change.h"

namespace pellor {

namespace {

// The caption literals are UTF-8 bytes, so they are converted with fromUtf8 to keep the Chinese
// characters intact.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Starting widths in pixels, one per column in column order; the last section also stretches to
// fill the grid.
constexpr int kColumnWidths[kEventColumnCount] = {67, 148, 101, 448};

} // namespace

TFrmEventLog::TFrmEventLog(TEventLog& log, QWidget* parent) : QWidget(parent, Qt::Window), FLog(log)
{
    setObjectName(QStringLiteral("FrmEventLog"));
    // The model must exist before BuildControls, because BuildLogGrid binds the grid to it.
    FModel = new TEventLogModel(this);
    BuildControls();

    // setChecked emits neither idClicked nor clicked, so both handlers are called here to match
    // the spin boxes' enabled state to the initial choices.
    FFilter.ViewMode->button(kViewMonth)->setChecked(true);
    rdViewModeClick();
    CheckBox1Click();

    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("tmr1"));
    connect(FTimer, &QTimer::timeout, this, &TFrmEventLog::tmr1Timer);
    // The timer runs even while the window is hidden; tmr1Timer returns at once unless the log has
    // flagged a change.
    FTimer->start(kFollowMs);

    ApplyLanguage();
    CloseOnEscape(this);
    resize(840, 560);
}

void TFrmEventLog::BuildControls()
{
    auto* root = new QVBoxLayout(this);

    auto* filterRow = new QHBoxLayout;
    root->addLayout(filterRow);

    FFilter = BuildLogFilterBar(this, filterRow, {"rdViewMode", {"rdViewModeAll", "rdViewModeYear", "rdViewModeMonth", "rdViewModeDate"}, "spedtYear", "spedtMonth", "spedtDate"});
    connect(FFilter.ViewMode, &QButtonGroup::idClicked, this, [this] { rdViewModeClick(); });
    connect(FFilter.CheckAddr, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    filterRow->addStretch();

    auto* commandRow = new QHBoxLayout;
    root->addLayout(commandRow);
    FLogFileLabel = new QLabel(this);
    FLogFile = new QComboBox(this);
    FLogFile->setObjectName(QStringLiteral("cmbLogFile"));
    FLogFile->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FLogFile->setMinimumContentsLength(16);
    FLogFileLabel->setBuddy(FLogFile);
    FReadOnly = new QLabel(this);
    FReadOnly->setObjectName(QStringLiteral("lblReadOnly"));
    FReadOnly->setProperty("role", "caption");
    commandRow->addWidget(FLogFileLabel);
    commandRow->addWidget(FLogFile);
    commandRow->addWidget(FReadOnly);
    commandRow->addStretch();
    // activated fires only on a user's pick, not on RefreshLogFiles' setCurrentIndex. A new file
    // resets the selection to the first data row (1-based) and reloads.
    connect(FLogFile, &QComboBox::activated, this, [this] {
        SelectedGridRow = 1;
        Search();
    });

    FSearch = LogViewButton("btnSearch", this);
    FRefresh = LogViewButton("bsSkinButton1", this);
    FExport = LogViewButton("bsSkinButton2", this);
    FClear = LogViewButton("btnClear", this);
    for (QPushButton* b : {FSearch, FRefresh, FExport, FClear})
        commandRow->addWidget(b);
    connect(FSearch, &QPushButton::clicked, this, &TFrmEventLog::Search);
    // Refresh only sorts the rows already loaded again; it does not read the file.
    connect(FRefresh, &QPushButton::clicked, this, &TFrmEventLog::SortGrid);
    connect(FExport, &QPushButton::clicked, this, [this] { ExportGridToCsv(*FGrid, FExportHooks); });
    connect(FClear, &QPushButton::clicked, this, &TFrmEventLog::btnClearClick);

    FGrid = BuildLogGrid("grdEvntRec", FModel, this);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* header = FGrid->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    for (int c = 0; c < kEventColumnCount; ++c)
        FGrid->setColumnWidth(c, kColumnWidths[c]);
    connect(header, &QHeaderView::sectionPressed, this, &TFrmEventLog::HeaderPressed);
    // After the header has handled the click, the arrow is drawn again from SortColumn and
    // SortDescending, so it shows the window's own sort.
    connect(header, &QHeaderView::sectionClicked, this, [this] { ShowSortArrow(*FGrid, SortColumn, SortDescending); });
    connect(FGrid, &QTableView::pressed, this, &TFrmEventLog::GridPressed);
    root->addWidget(FGrid, 1);

    FDebug = BuildSortLine(this);
    root->addWidget(FDebug);
}

void TFrmEventLog::ApplyLanguage()
{
    const EventLogTexts& t = Pick(kEventLogTexts);
    setWindowTitle(U(t.Window));
    ApplyLogFilterTexts(FFilter, t.ViewModeTitle, t.ViewModes);
    FSearch->setText(U(t.Search));
    FRefresh->setText(U(t.Refresh));
    FExport->setText(U(t.ExportCsv));
    FClear->setText(U(t.Clear));
    // Wide enough for either language, so the row does not shift on a switch.
    const EventLogTexts& zh = kEventLogTexts.Chinese;
    const EventLogTexts& en = kEventLogTexts.English;
    // Each entry pairs a button with a pointer to its caption member. The minimum width is the
    // wider of the two languages' captions plus 32 px; for example, 40 px and 60 px give 92.
    const std::pair<QPushButton*, const char * EventLogTexts::*> buttons[] = {
        {FSearch, &EventLogTexts::Search},
        {FRefresh, &EventLogTexts::Refresh},
        {FExport, &EventLogTexts::ExportCsv},
        {FClear, &EventLogTexts::Clear}};
    for (const auto& [button, text] : buttons)
        button->setMinimumWidth(std::max(button->fontMetrics().horizontalAdvance(U(zh.*text)),
                                         button->fontMetrics().horizontalAdvance(U(en.*text))) +
                                32);
    FLogFileLabel->setText(U(t.LogFile));
    FReadOnly->setText(ShowsArchive() ? U(t.ReadOnly) : QString());
    // Item 0 is always the live log entry that RefreshLogFiles adds first. Archive items show file
    // names and need no translation.
    if (FLogFile->count() > 0)
        FLogFile->setItemText(0, U(t.LiveLog));
    FGrid->setAccessibleName(U(t.Window));
    FModel->LanguageChanged();
}

void TFrmEventLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as a restore by the window system, keeps the user's filter and
    // rows. Only an application show resets the dates and reloads.
    if (event->spontaneous())
        return;
    const QDate today = QDate::currentDate();
    FFilter.Year->setValue(today.year());
    FFilter.Month->setValue(today.month());
    FFilter.Date->setValue(today.day());
    // The file list is rebuilt before Search, so ShownFile sees the archives as they are now.
    RefreshLogFiles();
    Search();
}

void TFrmEventLog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
}

void TFrmEventLog::RefreshLogFiles()
{
    // The choice is remembered by its data (the full path, or empty for the live log). If that
    // archive is gone, findData gives -1 and the live log at index 0 is chosen.
    const QString current = FLogFile->currentData().toString();
    FLogFile->clear();
    FLogFile->addItem(U(Pick(kEventLogTexts).LiveLog), QString());
    const std::string backupDir = FLog.BackupDir();
    for (const std::string& name : ListEventLogArchives(backupDir))
        FLogFile->addItem(QString::fromStdString(name),
                          QString::fromStdString((std::filesystem::path(backupDir) / name).string()));
    const int again = FLogFile->findData(current);
    FLogFile->setCurrentIndex(again >= 0 ? again : 0);
}

bool TFrmEventLog::ShowsArchive() const
{
    // The live entry carries an empty string as data; each archive entry carries its path under
    // the backup folder.
    return !FLogFile->currentData().toString().isEmpty();
}

std::string TFrmEventLog::ShownFile() const
{
    return ShowsArchive() ? FLogFile->currentData().toString().toStdString() : FLog.FilePath();
}

EventLogFilter TFrmEventLog::BuildFilter() const
{
    EventLogFilter f;
    const int mode = FFilter.ViewMode->checkedId();
    // The modes are ordered All < Year < Month < Date, so each finer mode also sets the coarser
    // fields. Month (2) sets Year and Month and leaves Day at its default.
    if (mode >= kViewYear)
        f.Year = static_cast<uint16_t>(FFilter.Year->value());
    if (mode >= kViewMonth)
        f.Month = static_cast<uint16_t>(FFilter.Month->value());
    if (mode >= kViewDate)
        f.Day = static_cast<uint16_t>(FFilter.Date->value());
    if (FFilter.CheckAddr->isChecked())
        f.Address = static_cast<uint16_t>(FFilter.SpinAddr->value());
    return f;
}

void TFrmEventLog::Search()
{
    const bool archive = ShowsArchive();
    // Archives cannot be cleared; btnClearClick checks the same condition again.
    FClear->setEnabled(!archive);
    FReadOnly->setText(archive ? U(Pick(kEventLogTexts).ReadOnly) : QString());
    std::vector<EventRecord> records;
    try {
        if (!archive)
            FLog.EventLogCount(); // creates the folder and an empty file when missing
        records = TEventLog::ReadRecords(ShownFile());
    } catch (const std::exception&) {
        // An unreadable log shows as an empty grid, as a missing one does.
        ClearGrid();
        return;
    }
    // The rows are sorted before SelectGridRow runs, because it picks a row by its position in the
    // sorted grid.
    FModel->Load(records, BuildFilter());
    SortGrid();
    SelectGridRow();
}

bool TFrmEventLog::NewestRowInView() const
{
    const int newest = FModel->NewestRow();
    // NewestRow gives a negative value when the model holds no rows.
    if (newest < 0)
        return true; // nothing shown yet: the first events are what there is to see
    const int top = FGrid->rowViewportPosition(newest);
    // The newest row counts as in view only when it fits wholly inside the viewport. A row at
    // y=500 with a height of 20 in a 510-pixel viewport does not.
    return top >= 0 && top + FGrid->rowHeight(newest) <= FGrid->viewport()->height();
}

void TFrmEventLog::Follow()
{
    // What the operator looks at, by record rather than by row: new events move the rows.
    const QModelIndexList selected = FGrid->selectionModel()->selectedRows();
    std::optional<EventLogEntry> selectedEntry;
    // A selection is carried over only when exactly one row is selected.
    if (selected.size() == 1)
        selectedEntry = FModel->EntryAt(selected[0].row());
    // rowAt(0) is the row at the viewport's top edge, or -1 for an empty grid.
    const int topRow = FGrid->rowAt(0);
    std::optional<EventLogEntry> topEntry;
    if (topRow >= 0)
        topEntry = FModel->EntryAt(topRow);
    // This is measured before the reload, while the rows are still those the operator sees.
    const bool followNewest = NewestRowInView();

    std::vector<EventRecord> records;
    try {
        records = TEventLog::ReadRecords(ShownFile());
    } catch (const std::exception&) {
        ClearGrid();
        return;
    }
    FModel->Follow(records, BuildFilter());
    SortGrid();

    const int selectedRow = selectedEntry ? FModel->RowOf(*selectedEntry) : -1;
    // RowOf gives -1 when the record is no longer shown, so SelectedGridRow becomes 0 and
    // SelectGridRow will select nothing.
    SelectedGridRow = selectedRow + 1;
    if (selectedRow >= 0)
        FGrid->selectRow(selectedRow);
    else
        FGrid->clearSelection();

    // The scroll range follows the new rows only at the next layout; it is needed now.
    FGrid->doItemsLayout();
    const int newest = FModel->NewestRow();
    const int anchor = topEntry ? FModel->RowOf(*topEntry) : -1;
    // The newest row is scrolled to only when it was in view before. Otherwise the former top
    // record is put back at the top. When neither applies, the scroll position stays.
    if (followNewest && newest >= 0)
        FGrid->scrollTo(FModel->index(newest, 0));
    else if (anchor >= 0)
        FGrid->scrollTo(FModel->index(anchor, 0), QAbstractItemView::PositionAtTop);
}

void TFrmEventLog::SortGrid()
{
    FModel->SortRows(SortColumn, SortDescending);
    ShowSortArrow(*FGrid, SortColumn, SortDescending);
    ShowSortLine(*FDebug, CommDebug.DebugShow, SortColumn, SortDescending);
}

void TFrmEventLog::SelectGridRow()
{
    const int rows = FModel->rowCount();
    if (SelectedGridRow <= 0 || rows == 0)
        return;
    // SelectedGridRow is 1-based and clamped to the last row: a value of 10 with 4 rows selects
    // row index 3.
    const int row = (SelectedGridRow < rows ? SelectedGridRow : rows) - 1;
    FGrid->selectRow(row);
    FGrid->scrollTo(FModel->index(row, 0));
}

void TFrmEventLog::ClearGrid()
{
    FModel->Clear();
}

void TFrmEventLog::rdViewModeClick()
{
    const int mode = FFilter.ViewMode->checkedId();
    // The same ordering as in BuildFilter: each finer mode enables the coarser spin boxes too.
    FFilter.Year->setEnabled(mode >= kViewYear);
    FFilter.Month->setEnabled(mode >= kViewMonth);
    FFilter.Date->setEnabled(mode >= kViewDate);
}

void TFrmEventLog::CheckBox1Click()
{
    FFilter.SpinAddr->setEnabled(FFilter.CheckAddr->isChecked());
}

void TFrmEventLog::GridPressed(const QModelIndex& index)
{
    // A press with the right mouse button held leaves the selection state, the marks and the sort
    // alone.
    if (!index.isValid() || (QGuiApplication::mouseButtons() & Qt::RightButton))
        return;
    // The row is stored 1-based. The model is asked to forget its new-event marks, and the rows
    // are sorted again.
    SelectedGridRow = index.row() + 1;
    FModel->ForgetNew();
    SortGrid();
}

void TFrmEventLog::HeaderPressed(int column)
{
    // PressSortColumn updates SortColumn and SortDescending through references before the grid is
    // sorted again.
    PressSortColumn(column, SortColumn, SortDescending);
    SortGrid();
}

void TFrmEventLog::btnClearClick()
{
    if (ShowsArchive())
        return;
    const EventLogTexts& t = Pick(kEventLogTexts);
    bool yes = false;
    // A question hook set through SetClearQuestion replaces the message box.
    if (FAskClear) {
        yes = FAskClear();
    } else {
        QMessageBox box(QMessageBox::Warning, U(t.ClearCaption), U(t.ClearQuestion),
                        QMessageBox::Yes | QMessageBox::No, this);
        // No is both the default and the escape button, so neither Enter nor Escape clears the
        // log.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        yes = box.exec() == QMessageBox::Yes;
    }
    if (!yes)
        return;
    try {
        // If clearing throws, the grid and the file list are left as they were.
        FLog.ClearEventLog();
    } catch (const std::exception& e) {
        ReportError(QString::fromLocal8Bit(e.what()));
        return;
    }
    ClearGrid();
    RefreshLogFiles();
}

void TFrmEventLog::tmr1Timer()
{
    // An archive never changes; the live log is read again when it is chosen.
    if (FLog.Changed == 0 || ShowsArchive())
        return;
    // The flag is reset before the read, so a change flagged during Follow is picked up on the
    // next tick.
    FLog.Changed = 0;
    // The file list is rebuilt on each change, so newly written archives appear while the window
    // is open.
    RefreshLogFiles();
    Follow();
}

void TFrmEventLog::ReportError(const QString& message)
{
    // A report hook set through SetErrorReport replaces the message box.
    if (FReportError)
        FReportError(message);
    else
        QMessageBox::critical(this, QApplication::applicationDisplayName(), message);
}

} // namespace pellor
