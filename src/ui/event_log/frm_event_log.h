#pragma once
// The event log viewer: the live log or one of its archives, filtered by date and address,
// newest event numbered 1, sortable by any column, following new events every two seconds,
// with export and the clearing of the live log. The follow keeps the sort, the selected event and
// the scroll position; events that arrive are marked, and scrolled to only when the newest row
// was in view.
#include <QWidget>
#include <functional>

#include "log/event_log_rows.h"
#include "ui/log_export/csv_export.h"
#include "ui/log_view/log_filter_bar.h"
#include "state/language.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

namespace pellor {

class TEventLog;
class TEventLogModel;

class TFrmEventLog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFollowMs = 2000;
    enum ViewMode : int { kViewAll = 0, kViewYear = 1, kViewMonth = 2, kViewDate = 3 };

    // The window reads and clears this store's live file; it must outlive the window.
    explicit TFrmEventLog(TEventLog& log, QWidget* parent = nullptr);

    void ApplyLanguage();
    void Search();
    void SortGrid();
    EventLogFilter BuildFilter() const;
    // The file the grid shows: the live log, or an archive chosen in cmbLogFile.
    std::string ShownFile() const;
    bool ShowsArchive() const;

    // Tests answer the clear question and see the error reports themselves.
    void SetClearQuestion(std::function<bool()> ask) { FAskClear = std::move(ask); }
    void SetErrorReport(std::function<void(const QString&)> report) { FReportError = std::move(report); }
    void SetExportHooks(CsvExportHooks hooks) { FExportHooks = std::move(hooks); }

    const TEventLogModel& Model() const { return *FModel; }

    // Window state: the sort, and the grid row (1 = first data row) to select after a load.
    int SortColumn = kEventColIndex;
    bool SortDescending = false;
    int SelectedGridRow = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    void BuildControls();
    void RefreshLogFiles();
    void SelectGridRow();
    void Follow();
    bool NewestRowInView() const;
    void ClearGrid();
    void rdViewModeClick();
    void CheckBox1Click();
    void GridPressed(const QModelIndex& index);
    void HeaderPressed(int column);
    void btnClearClick();
    void tmr1Timer();
    void ReportError(const QString& message);

    TEventLog& FLog;
    TEventLogModel* FModel = nullptr;
    std::function<bool()> FAskClear;
    std::function<void(const QString&)> FReportError;
    CsvExportHooks FExportHooks;

    TLogFilterBar FFilter;
    QPushButton* FSearch = nullptr;
    QPushButton* FRefresh = nullptr;
    QPushButton* FExport = nullptr;
    QPushButton* FClear = nullptr;
    QLabel* FLogFileLabel = nullptr;
    QComboBox* FLogFile = nullptr;
    QLabel* FReadOnly = nullptr;
    QTableView* FGrid = nullptr;
    QLineEdit* FDebug = nullptr;
    QTimer* FTimer = nullptr;
};

} // namespace pellor
