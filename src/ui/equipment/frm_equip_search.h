#pragma once
// The bus search window: the operator picks a range, the poll engine probes it through this
// window's TSearchHooks, and the units found are named in a grid and appended to the equipment
// list. The window is the engine's search window from creation to closing.
#include <QDialog>
#include <functional>
#include <vector>

#include "engine/bus_search.h"
#include "equipment/search_append.h"
#include "ui/plain_message.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace pellor {

class TFrmEquipSearch : public QDialog, public TSearchHooks
{
    Q_OBJECT
public:
    // Installs or (with null) removes the engine's search window.
    using HookRegistration = std::function<void(TSearchHooks*)>;

    // listChanged runs after the list changed, so the owner can rebuild its tree widget.
    TFrmEquipSearch(HookRegistration registerHooks, std::function<void()> listChanged,
                    QWidget* parent = nullptr);
    ~TFrmEquipSearch() override;

    uint8_t NextSearchAddress() override;
    void ReportFoundAddress(uint8_t address) override;

    const TBusSearch& Search() const { return FSearch; }
    void SetMessageSink(MessageSink sink) { FMessage = std::move(sink); }

    // Refuses to close while a search runs.
    void done(int result) override;

private:
    void BuildWidgets();
    void ApplyTexts();
    void btnSearchClick();
    void btnSelect1Click();
    void btnSelectAllClick();
    void btnClearClick();
    void btnAddClick();
    void UpdateControls();
    void ShowFound();
    void FillExist(bool sorted);
    std::vector<AppendRow> GridRows() const;
    void SetGridRows(const std::vector<AppendRow>& rows);
    void KeepEmptyLastRow();
    void Message(const char* text);
    void Unregister();

    TBusSearch FSearch;
    HookRegistration FRegister;
    std::function<void()> FListChanged;
    MessageSink FMessage;
    bool FRegistered = false;

    QGroupBox* FSearchGroup = nullptr;
    QGroupBox* FRangeGroup = nullptr;
    QLabel* FFromLabel = nullptr;
    QLabel* FToLabel = nullptr;
    QSpinBox* seAddrS = nullptr;
    QSpinBox* seAddrE = nullptr;
    QPushButton* btnSearch = nullptr;
    QStackedWidget* FProgressPlace = nullptr;
    QProgressBar* PrgBarSearch = nullptr;
    QLabel* txtFinished = nullptr;
    QLabel* lblNothingFound = nullptr;   // after a search that found no unit: what it tried
    QGroupBox* FSearchedGroup = nullptr;
    QListWidget* lstSearched = nullptr;
    QGroupBox* FExistGroup = nullptr;
    QListWidget* lstExist = nullptr;
    QPushButton* btnSelect1 = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QLabel* FNameEditLabel = nullptr;
    QTableWidget* grdAppend = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnAdd = nullptr;
    QCheckBox* CheckBox1 = nullptr;
};

} // namespace pellor
