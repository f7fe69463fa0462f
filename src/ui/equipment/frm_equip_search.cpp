/*
 * Runs the bus search window: the user picks an address range, starts or stops the search held in
 * FSearch, moves found addresses into an editable grid of address and name rows, and appends those
 * rows to the global EquipmentList. The engine reaches the window through NextSearchAddress and
 * ReportFoundAddress after the registration hook has been given the window; it is unregistered
 * when the dialog closes or is destroyed. FSearch.OnChange calls UpdateControls, which flips the
 * button caption and the progress area. The grid keeps a blank row at its end for typing; GridRows
 * drops it and SetGridRows adds it back.
 */
#include "ui/equipment/frm_equip_search.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "equipment/equipment_edit.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_lookup.h"
#include "equipment/equipment_selection.h"
#include "platform/app_folder.h"
#include "state/user_params.h"
#include "ui/equipment/equipment_texts.h"
#include "ui/equipment/search_hint.h"

namespace pellor {

namespace {

constexpr int kDefaultLastAddress = 16;
constexpr int kAddrColumn = 0;
constexpr int kNameColumn = 1;
// The text shown in place of the completion message when a search did not complete.
const QString kFourBlanks = QStringLiteral("    ");

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A cell that was never edited has no item; it reads as empty text instead of being dereferenced.
QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Replaces the list's whole contents; each address shows as a decimal number.
void FillAddressList(QListWidget* list, const std::vector<uint8_t>& addresses)
{
    list->clear();
    for (uint8_t a : addresses)
        list->addItem(QString::number(a));
}

} // namespace

TFrmEquipSearch::TFrmEquipSearch(HookRegistration registerHooks, std::function<void()> listChanged,
                                 QWidget* parent)
    : QDialog(parent), FRegister(std::move(registerHooks)), FListChanged(std::move(listChanged)),
      FMessage([this](const QString& text) { ShowPlainMessage(this, text); })
{
    setObjectName(QStringLiteral("FrmEquipSearch"));
    setModal(true);
    BuildWidgets();
    ApplyTexts();
    // At construction the listed addresses appear in list order; they are sorted only after an
    // append.
    FillExist(false);
    FSearch.OnChange = [this] { UpdateControls(); };
    UpdateControls();

    // Without a hook the engine is never handed the window, and FRegistered stays false, so
    // Unregister does nothing.
    if (FRegister) {
        FRegister(this);
        FRegistered = true;
    }
}

TFrmEquipSearch::~TFrmEquipSearch()
{
    // Destroyed with its owner in the middle of a search: the engine must neither go on
    // searching nor reach this window again.
    FSearch.OnChange = nullptr;
    if (FSearch.Running())
        FSearch.Stop();
    Unregister();
}

void TFrmEquipSearch::Unregister()
{
    // Both done and the destructor call this; FRegistered makes the second call pass nothing to
    // the hook.
    if (FRegistered && FRegister)
        FRegister(nullptr);
    FRegistered = false;
}

void TFrmEquipSearch::BuildWidgets()
{
    auto* root = new QVBoxLayout(this);
    root->setSpacing(10);

    // The search: range, start/stop, progress.
    FSearchGroup = new QGroupBox(this);
    auto* searchRow = new QHBoxLayout(FSearchGroup);
    searchRow->setSpacing(12);
    FRangeGroup = new QGroupBox(FSearchGroup);
    auto* range = new QHBoxLayout(FRangeGroup);
    FFromLabel = new QLabel(FRangeGroup);
    seAddrS = new QSpinBox(FRangeGroup);
    seAddrS->setObjectName(QStringLiteral("seAddrS"));
    FToLabel = new QLabel(FRangeGroup);
    seAddrE = new QSpinBox(FRangeGroup);
    seAddrE->setObjectName(QStringLiteral("seAddrE"));
    // Order matters: the end is set to 16 before the start's maximum is lowered to 16, so the
    // first range runs from the first bus address to 16 with start never above end; the links
    // below are connected after these limits are set.
    seAddrS->setRange(kFirstBusAddress, kLastBusAddress);
    seAddrE->setRange(kFirstBusAddress, kLastBusAddress);
    seAddrE->setValue(kDefaultLastAddress);
    seAddrS->setValue(kFirstBusAddress);
    seAddrS->setMaximum(kDefaultLastAddress);
    for (QSpinBox* box : {seAddrS, seAddrE}) {
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("2520")) + 36);
    }
    FFromLabel->setBuddy(seAddrS);
    FToLabel->setBuddy(seAddrE);
    range->addWidget(FFromLabel);
    range->addWidget(seAddrS);
    range->addSpacing(8);
    range->addWidget(FToLabel);
    range->addWidget(seAddrE);
    range->addStretch(1);
    searchRow->addWidget(FRangeGroup);

    // The range stays ordered: neither box can pass the other.
    connect(seAddrS, &QSpinBox::valueChanged, this, [this](int first) { seAddrE->setMinimum(first); });
    // Example: moving the start to 10 raises the end's minimum to 10, and moving the end to 12
    // lowers the start's maximum to 12.
    connect(seAddrE, &QSpinBox::valueChanged, this, [this](int last) { seAddrS->setMaximum(last); });

    auto* run = new QVBoxLayout;
    btnSearch = new QPushButton(FSearchGroup);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setDefault(false);
    btnSearch->setAutoDefault(false);
    connect(btnSearch, &QPushButton::clicked, this, &TFrmEquipSearch::btnSearchClick);
    FProgressPlace = new QStackedWidget(FSearchGroup);
    PrgBarSearch = new QProgressBar(FProgressPlace);
    PrgBarSearch->setObjectName(QStringLiteral("PrgBarSearch"));
    // The address being probed and the last one: what an engineer waiting on the bus wants.
    PrgBarSearch->setFormat(QStringLiteral("%v / %m"));
    // The bar and this label share one stacked place, so switching between them does not shift the
    // layout.
    txtFinished = new QLabel(kFourBlanks, FProgressPlace);
    txtFinished->setObjectName(QStringLiteral("txtFinished"));
    txtFinished->setAlignment(Qt::AlignCenter);
    FProgressPlace->addWidget(PrgBarSearch);
    FProgressPlace->addWidget(txtFinished);
    FProgressPlace->setMinimumWidth(220);
    FProgressPlace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    run->addWidget(btnSearch, 0, Qt::AlignLeft);
    run->addWidget(FProgressPlace);
    searchRow->addLayout(run, 1);
    root->addWidget(FSearchGroup);
    lblNothingFound = new QLabel(this);
    lblNothingFound->setObjectName(QStringLiteral("lblNothingFound"));
    lblNothingFound->setWordWrap(true);
    lblNothingFound->setProperty("role", "hint");
    lblNothingFound->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lblNothingFound->setFocusPolicy(Qt::TabFocus);
    lblNothingFound->setVisible(false);
    root->addWidget(lblNothingFound);

    // The found and the listed addresses, the moves, and the grid of new units.
    auto* lists = new QHBoxLayout;
    lists->setSpacing(10);
    // The group and list are written back through the reference parameters, so both address lists
    // get the same shape.
    auto addressGroup = [&](QGroupBox*& group, QListWidget*& list, const char* name) {
        group = new QGroupBox(this);
        auto* box = new QVBoxLayout(group);
        list = new QListWidget(group);
        list->setObjectName(QString::fromLatin1(name));
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("Searched:")) + 40);
        box->addWidget(list);
        lists->addWidget(group, 1);
    };
    addressGroup(FSearchedGroup, lstSearched, "lstSearched");
    addressGroup(FExistGroup, lstExist, "lstExist");

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    btnSelect1 = new QPushButton(QStringLiteral(">"), this);
    btnSelect1->setObjectName(QStringLiteral("btnSelect1"));
    btnSelectAll = new QPushButton(QStringLiteral(">>"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    for (QPushButton* b : {btnSelect1, btnSelectAll}) {
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 32);
        moves->addWidget(b);
    }
    moves->addStretch(1);
    connect(btnSelect1, &QPushButton::clicked, this, &TFrmEquipSearch::btnSelect1Click);
    connect(btnSelectAll, &QPushButton::clicked, this, &TFrmEquipSearch::btnSelectAllClick);
    lists->addLayout(moves);

    auto* edit = new QVBoxLayout;
    FNameEditLabel = new QLabel(this);
    // The grid starts with one row, the blank row where the first unit is typed.
    grdAppend = new QTableWidget(1, 2, this);
    grdAppend->setObjectName(QStringLiteral("grdAppend"));
    FNameEditLabel->setBuddy(grdAppend);
    grdAppend->verticalHeader()->setVisible(false);
    grdAppend->verticalHeader()->setDefaultSectionSize(grdAppend->fontMetrics().height() + 8);
    grdAppend->horizontalHeader()->setSectionResizeMode(kAddrColumn, QHeaderView::Fixed);
    grdAppend->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    grdAppend->setColumnWidth(kAddrColumn,
                              grdAppend->fontMetrics().horizontalAdvance(QStringLiteral("Addr 252")) + 16);
    grdAppend->setMinimumWidth(grdAppend->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 30);
    grdAppend->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid; the arrow keys move between its cells.
    grdAppend->setTabKeyNavigation(false);
    // An edit can fill the last row, so KeepEmptyLastRow adds a fresh blank one after it.
    connect(grdAppend, &QTableWidget::itemChanged, this, [this] { KeepEmptyLastRow(); });
    edit->addWidget(FNameEditLabel);
    edit->addWidget(grdAppend, 1);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    btnClear = new QPushButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnAdd = new QPushButton(this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    for (QPushButton* b : {btnClear, btnAdd}) {
        b->setAutoDefault(false);
        editButtons->addWidget(b);
    }
    connect(btnClear, &QPushButton::clicked, this, &TFrmEquipSearch::btnClearClick);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmEquipSearch::btnAddClick);
    edit->addLayout(editButtons);
    lists->addLayout(edit, 3);
    root->addLayout(lists, 1);

    // Kept for its name only: naming units by their address is what the moves already do.
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setVisible(false);

    setMinimumSize(720, 440);
}

void TFrmEquipSearch::ApplyTexts()
{
    const SearchWindowTexts& t = Pick(kSearchTexts);
    setWindowTitle(U(t.Caption));
    FSearchGroup->setTitle(U(t.SearchGroup));
    FRangeGroup->setTitle(U(t.RangeGroup));
    FFromLabel->setText(U(t.From));
    FToLabel->setText(U(t.To));
    FSearchedGroup->setTitle(U(t.SearchedGroup));
    FExistGroup->setTitle(U(t.ExistGroup));
    lstSearched->setAccessibleName(U(t.SearchedGroup));
    lstExist->setAccessibleName(U(t.ExistGroup));
    FNameEditLabel->setText(U(t.NameEdit));
    grdAppend->setHorizontalHeaderLabels({U(t.AddrHeading), U(t.NameHeading)});
    btnSelect1->setToolTip(U(t.SelectOneHint));
    btnSelect1->setAccessibleName(U(t.SelectOneHint));
    btnSelectAll->setToolTip(U(t.SelectAllHint));
    btnSelectAll->setAccessibleName(U(t.SelectAllHint));
    btnClear->setText(U(t.Clear));
    btnAdd->setText(U(t.Append));
    CheckBox1->setText(U(t.SaveNameByAddress));
    PrgBarSearch->setAccessibleName(U(t.Progress));
    // Room for the longer caption, so the button does not change size when it flips.
    const int wide = std::max(btnSearch->fontMetrics().horizontalAdvance(U(t.Search)),
                              btnSearch->fontMetrics().horizontalAdvance(U(t.Stop)));
    btnSearch->setMinimumWidth(wide + 40);
}

void TFrmEquipSearch::UpdateControls()
{
    const SearchWindowTexts& t = Pick(kSearchTexts);
    const bool running = FSearch.Running();
    // Once it has run, the button caption follows the search state and the range boxes are locked
    // while a search runs.
    btnSearch->setText(U(running ? t.Stop : t.Search));
    seAddrS->setEnabled(!running);
    seAddrE->setEnabled(!running);
    if (running) {
        // FSearchAddr is the address being probed; with a range of 5 to 16 the bar reads, for
        // example, "9 / 16".
        PrgBarSearch->setValue(FSearch.FSearchAddr);
        FProgressPlace->setCurrentWidget(PrgBarSearch);
    } else {
        // Only a completed search is announced; a search that was stopped shows the blank
        // placeholder.
        txtFinished->setText(FSearch.Outcome() == SearchOutcome::Completed ? U(t.Completed) : kFourBlanks);
        FProgressPlace->setCurrentWidget(txtFinished);
        // A search that heard nobody says what it tried, so the operator knows what to check.
        const bool nothing = FSearch.Outcome() == SearchOutcome::Completed && FSearch.Found().empty();
        if (nothing) {
            // The hint is built from the port's protocol and baud rate and the searched range, in
            // the current language.
            lblNothingFound->setText(
                NothingFoundText(PortInfo.Protocol, PortInfo.BaudRate, FSearch.First(), FSearch.Last(),
                                 CurrentLanguage()));
            // The accessible name follows the text, so a screen reader gives the same hint.
            lblNothingFound->setAccessibleName(lblNothingFound->text());
        }
        lblNothingFound->setVisible(nothing);
    }
    PrgBarSearch->setVisible(running);
    txtFinished->setVisible(!running);
}

uint8_t TFrmEquipSearch::NextSearchAddress()
{
    return FSearch.NextSearchAddress();
}

void TFrmEquipSearch::ReportFoundAddress(uint8_t address)
{
    // The list is rebuilt only when the found count changed, so a report that adds nothing keeps
    // the user's current row.
    const std::size_t before = FSearch.Found().size();
    FSearch.ReportFoundAddress(address);
    if (FSearch.Found().size() != before)
        ShowFound();
}

void TFrmEquipSearch::ShowFound()
{
    FillAddressList(lstSearched, FSearch.Found());
    // The first found address becomes current, so ">" works without a click in the list.
    if (lstSearched->count() > 0)
        lstSearched->setCurrentRow(0);
}

void TFrmEquipSearch::FillExist(bool sorted)
{
    std::vector<uint8_t> listed = ListedAddresses(EquipmentList);
    if (sorted)
        std::stable_sort(listed.begin(), listed.end());
    FillAddressList(lstExist, listed);
}

void TFrmEquipSearch::btnSearchClick()
{
    // One button both starts and stops; while a search runs a click only stops it.
    if (FSearch.Running()) {
        FSearch.Stop();
        return;
    }
    const int first = seAddrS->value();
    const int last = seAddrE->value();
    // The bar counts the probes: empty before the first, full at the last.
    PrgBarSearch->setRange(first - 1, last);
    PrgBarSearch->setValue(first - 1);
    // The casts narrow values that the spin boxes keep within the bus address range.
    FSearch.Start(static_cast<uint8_t>(first), static_cast<uint8_t>(last));
    // The previous search's results are cleared when the new one starts.
    lstSearched->clear();
}

void TFrmEquipSearch::btnSelect1Click()
{
    const QListWidgetItem* item = lstSearched->currentItem();
    if (!item)
        return;
    const SearchWindowTexts& t = Pick(kSearchTexts);
    std::vector<AppendRow> rows = GridRows();
    // A text that does not parse becomes address 0, which then goes to MoveFoundAddress like any
    // other.
    const uint8_t address = ParseBusAddress(item->text().toStdString()).value_or(0);
    // MoveFoundAddress works on the copy in rows; the grid is rewritten only when the address was
    // moved, so a refusal leaves the typed grid as it was.
    switch (MoveFoundAddress(EquipmentList, rows, address)) {
    case MoveResult::AlreadyListed:
        Message(t.AlreadyListed);
        return;
    case MoveResult::AlreadyInGrid:
        Message(t.AlreadyInGrid);
        return;
    case MoveResult::Moved:
        SetGridRows(rows);
        return;
    }
}

void TFrmEquipSearch::btnSelectAllClick()
{
    if (FSearch.Found().empty())
        return;
    // The grid is rebuilt from all found addresses, replacing whatever was typed there before.
    SetGridRows(MoveAllFound(EquipmentList, FSearch.Found()));
}

void TFrmEquipSearch::btnClearClick()
{
    // An empty vector leaves only the blank typing row.
    SetGridRows({});
}

void TFrmEquipSearch::btnAddClick()
{
    const SearchWindowTexts& t = Pick(kSearchTexts);
    const std::vector<AppendRow> rows = GridRows();
    // Every row is checked before anything is appended, so a refused append changes neither the
    // list nor the grid.
    const AppendCheck check = CheckAppendRows(EquipmentList, rows);
    if (check.problem != AppendProblem::None) {
        // A negative row means the problem names no row, and the current cell stays where it is.
        if (check.row >= 0)
            grdAppend->setCurrentCell(check.row, check.problem == AppendProblem::MissingName ? kNameColumn
                                                                                             : kAddrColumn);
        switch (check.problem) {
        case AppendProblem::NothingToAppend:
            Message(t.NothingToAppend);
            break;
        case AppendProblem::MissingName:
            Message(t.MissingName);
            break;
        case AppendProblem::BadAddress:
            // The offending row's address, as typed, fills %1.
            FMessage(U(t.BadAddress)
                         .arg(QString::fromStdString(rows[static_cast<std::size_t>(check.row)].address)));
            break;
        case AppendProblem::AlreadyListed:
            Message(t.AlreadyListed);
            break;
        case AppendProblem::EnteredTwice:
            Message(t.AlreadyInGrid);
            break;
        case AppendProblem::None:
            break;
        }
        grdAppend->setFocus();
        return;
    }

    // AppendRows can leave rows out when the list is full; notAppended counts them.
    const AppendOutcome outcome = AppendRows(EquipmentList, rows);
    QString saveError;
    try {
        // A failed save is caught and its text kept, so it is shown only after the window has been
        // refreshed.
        CommitEquipmentList(EquipmentList, EquipmentSelection, RecordDir());
    } catch (const std::exception& e) {
        saveError = QString::fromLocal8Bit(e.what());
    }
    // The list has changed even when the file could not follow.
    if (FListChanged)
        FListChanged();
    // After an append the listed addresses are shown sorted, unlike the first fill.
    FillExist(true);
    SetGridRows({});
    if (!saveError.isEmpty())
        FMessage(saveError);
    // Example: a notAppended of 2 shows the ListFull text with 2 for %1.
    if (outcome.notAppended > 0)
        FMessage(U(t.ListFull).arg(outcome.notAppended));
}

std::vector<AppendRow> TFrmEquipSearch::GridRows() const
{
    std::vector<AppendRow> rows;
    // Rows are read in grid order, with empty cells as empty strings.
    for (int r = 0; r < grdAppend->rowCount(); ++r)
        rows.push_back({CellText(grdAppend, r, kAddrColumn).toStdString(),
                        CellText(grdAppend, r, kNameColumn).toStdString()});
    // The trailing empty row is where the next unit goes, not a unit.
    while (!rows.empty() && IsBlankRow(rows.back()))
        rows.pop_back();
    return rows;
}

void TFrmEquipSearch::SetGridRows(const std::vector<AppendRow>& rows)
{
    // Signals are blocked so that filling the cells does not run KeepEmptyLastRow once per cell;
    // the extra row provides the blank row instead.
    const QSignalBlocker quiet(grdAppend);
    grdAppend->clearContents();
    // Example: two rows give a grid of three rows, the last one blank.
    grdAppend->setRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const AppendRow& row = rows[static_cast<std::size_t>(r)];
        grdAppend->setItem(r, kAddrColumn, new QTableWidgetItem(QString::fromStdString(row.address)));
        grdAppend->setItem(r, kNameColumn, new QTableWidgetItem(QString::fromStdString(row.name)));
    }
}

void TFrmEquipSearch::KeepEmptyLastRow()
{
    // On an empty grid last is -1; CellText then finds no item and reads empty, and the last < 0
    // test grows the grid to one row.
    const int last = grdAppend->rowCount() - 1;
    const AppendRow row{CellText(grdAppend, last, kAddrColumn).toStdString(),
                        CellText(grdAppend, last, kNameColumn).toStdString()};
    if (last < 0 || !IsBlankRow(row)) {
        const QSignalBlocker quiet(grdAppend);
        grdAppend->setRowCount(last + 2);
    }
}

void TFrmEquipSearch::Message(const char* text)
{
    FMessage(U(text));
}

// Accept, reject, Escape and the window's close button all end in done, so a running search
// refuses each of them with a message.
void TFrmEquipSearch::done(int result)
{
    if (FSearch.Running()) {
        Message(Pick(kSearchTexts).CloseRefused);
        return;
    }
    // Unregistering before the dialog closes means the hook is told the window is gone before it
    // hides.
    Unregister();
    QDialog::done(result);
}

} // namespace pellor
