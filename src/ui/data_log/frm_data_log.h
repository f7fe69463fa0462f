#pragma once
// The data log viewer: one month file of snapshots, the whole month or one day, all devices or
// one address, sortable by any column, with export, the log settings and the month deletion.
// Months of millions of snapshots are read and sorted on a worker thread that can be cancelled.
#include <QDialog>
#include <functional>
#include <string>

#include "log/data_log_rows.h"
#include "ui/log_export/csv_export.h"
#include "ui/log_view/log_filter_bar.h"
#include "state/language.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace pellor {

class TDataLogModel;

class TFrmDataLog : public QDialog
{
    Q_OBJECT
public:
    enum ViewMode : int { kViewMonth = 0, kViewDate = 1 };

    // recordDir: the folder of the month files.
    explicit TFrmDataLog(std::string recordDir, QWidget* parent = nullptr);
    ~TFrmDataLog() override;

    void ApplyLanguage();
    // Reads the month of the spin boxes again; the rows show in file order.
    void Search();
    // Orders the rows by SortColumn and SortDescending.
    void SortGrid();
    DataLogFilter BuildFilter() const;
    std::string MonthFile() const;

    // Tests replace the two dialogs this window opens and the export's questions.
    void SetLogSettingDialog(std::function<void()> open) { FOpenLogSetting = std::move(open); }
    void SetClearMonthDialog(std::function<void()> open) { FOpenClearMonth = std::move(open); }
    void SetExportHooks(CsvExportHooks hooks) { FExportHooks = std::move(hooks); }

    const TDataLogModel& Model() const { return *FModel; }

    int SortColumn = kDataColTime;
    bool SortDescending = false;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    void BuildControls();
    void rdDataViewModeClick();
    void CheckBox1Click();
    void SortPressed(int column);
    void ShowSortState();
    void OpenLogSetting();
    void OpenClearMonth();
    // The history view of the current row's unit, at the row's day.
    void OpenHistory();
    void UpdateHistoryButton();

    std::string FDir;
    TDataLogModel* FModel = nullptr;
    bool FBusy = false; // a read or sort is running; commands wait for it
    bool FSorted = false;
    std::function<void()> FOpenLogSetting;
    std::function<void()> FOpenClearMonth;
    CsvExportHooks FExportHooks;

    TLogFilterBar FFilter;
    QPushButton* FSearch = nullptr;
    QPushButton* FRefresh = nullptr;
    QPushButton* FLogSetting = nullptr;
    QPushButton* FExport = nullptr;
    QPushButton* FClearMonth = nullptr;
    QPushButton* FHistory = nullptr;
    QTableView* FGrid = nullptr;
    QLineEdit* FDebug = nullptr;
};

} // namespace pellor
