#pragma once
// The history view of one unit: six charts over its data log snapshots of a day, a week, a month
// or a chosen range, sharing one time axis, with zoom, pan, the unit's events as marks and the
// export of the charts as a picture and of the shown range as CSV. The month files are read on a
// worker thread behind the viewers' progress box, which can cancel the read.
#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "log/event_record.h"
#include "log/history_buckets.h"
#include "ui/history/history_chart.h"
#include "ui/history/history_range.h"
#include "ui/history/history_texts.h"
#include "ui/log_export/csv_export.h"
#include "state/language.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace pellor {

// Where the view reads: the folder of the month files and the live event log file.
struct THistorySource
{
    std::string RecordDir;
    std::string EventLogFile;
};

class TFrmHistory : public QDialog
{
    Q_OBJECT
public:
    // The shortest view a zoom goes down to.
    static constexpr double kMinViewDays = 1.0 / 1440;

    TFrmHistory(THistorySource source, uint8_t address, QString unitName, QWidget* parent = nullptr);
    ~TFrmHistory() override;

    // Sets the range controls and reads that range.
    void ShowRange(HistorySpan span, const QDate& date, const QDate& until = {});
    // Reads the range the controls name (btnShow).
    void Load();

    void SetView(double from, double to);
    void ZoomAround(double time, double factor);
    void Pan(double days);
    void WholeRange();
    double ViewFrom() const { return FViewFrom; }
    double ViewTo() const { return FViewTo; }
    double RangeFrom() const { return FFrom; }
    double RangeTo() const { return FTo; }

    const UnitHistory& History() const { return FHistory; }
    const std::vector<HistoryGap>& Gaps() const { return FGaps; }
    const std::vector<HistoryMark>& Marks() const { return FMarks; }
    double GapDays() const { return FGapDays; }
    uint8_t Address() const { return FAddress; }

    void ApplyLanguage();

    // The shown charts as one picture; the shown range's snapshots as the data log viewer's CSV.
    bool ExportPng();
    bool ExportCsv();
    // Tests answer the file questions themselves.
    void SetExportHooks(CsvExportHooks hooks) { FExportHooks = std::move(hooks); }
    void SetPngFileQuestion(std::function<QString(QWidget*)> ask) { FAskPngFile = std::move(ask); }

protected:
    void changeEvent(QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    void BuildControls();
    void RangeChanged();
    void ChartsShownChanged();
    void MakeMarks();
    void ShowStatus();
    void ApplyView();

    THistorySource FSource;
    uint8_t FAddress = 0;
    QString FUnitName;
    bool FBusy = false;
    bool FLoaded = false;
    enum class Outcome { None, Read, Cancelled, Failed } FOutcome = Outcome::None;
    QString FFailure;

    UnitHistory FHistory;
    std::vector<HistoryGap> FGaps;
    std::vector<EventRecord> FEvents;
    std::vector<HistoryMark> FMarks;
    double FGapDays = 0;
    double FFrom = 0;
    double FTo = 1;
    double FViewFrom = 0;
    double FViewTo = 1;

    CsvExportHooks FExportHooks;
    std::function<QString(QWidget*)> FAskPngFile;

    QLabel* lblUnit = nullptr;
    QLabel* lblRange = nullptr;
    QComboBox* cmbRange = nullptr;
    QLabel* lblFrom = nullptr;
    QDateEdit* dtFrom = nullptr;
    QLabel* lblTo = nullptr;
    QDateEdit* dtTo = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* btnZoomIn = nullptr;
    QPushButton* btnZoomOut = nullptr;
    QPushButton* btnPanLeft = nullptr;
    QPushButton* btnPanRight = nullptr;
    QPushButton* btnWholeRange = nullptr;
    QPushButton* btnExportPng = nullptr;
    QPushButton* btnExportCsv = nullptr;
    QLabel* lblCharts = nullptr;
    std::array<QCheckBox*, kHistoryChartCount> chkCharts{};
    QLabel* lblStatus = nullptr;
    QWidget* FPlotHost = nullptr;
    std::array<THistoryChart*, kHistoryChartCount> FCharts{};
};

} // namespace pellor
