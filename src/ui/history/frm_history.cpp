/*
 * Builds and runs the history dialog of one unit. BuildControls lays out a range row, a view row
 * with one check box per chart, and a plot host that holds the unit heading and one THistoryChart
 * per chart plan. Load turns the range controls into a from/to pair of day times and reads the
 * unit's snapshots and events on a background worker. It then derives the gaps and event marks and
 * gives every chart pointers to these members. Each zoom, pan and whole-range request, from the
 * buttons or from a chart, returns to the dialog, which clamps the view to the loaded range and
 * sends the same view to all charts.
 */
#include "ui/history/frm_history.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "log/event_log.h"
#include "log/event_log_rows.h"
#include "log/history_events.h"
#include "log/unit_history.h"
#include "platform/day_time.h"
#include "state/user_params.h"
#include "ui/data_log/background_work.h"
#include "ui/data_log/data_log_model.h"
#include "ui/widgets/widget_colours.h"
#include "ui/common/language_change.h"

namespace pellor {

namespace {

// Turns the UTF-8 texts of the language tables into QStrings.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The zoom buttons' factor: zoom in halves the view span around its centre, and zoom out
// multiplies it by 1 / 0.5 = 2.
constexpr double kButtonZoom = 0.5;
constexpr double kButtonPan = 0.25;   // of the view

// One chart's object name, its check box's object name, and the snapshot fields it draws with
// their colours.
struct ChartPlan
{
    const char* name;
    const char* check;
    std::vector<THistoryChart::Series> series;
};

// Entry i belongs to chart i, check box i and the i-th chart title and short name in the language
// tables. The three-phase quantities get one series per phase in the phase colours, and the others
// get a single series.
std::array<ChartPlan, kHistoryChartCount> ChartPlans()
{
    using colours::kPhaseA, colours::kPhaseB, colours::kPhaseC;
    return {{
        {"chtInputVoltage", "chkInputVoltage",
         {{kHistInputVoltA, kPhaseA}, {kHistInputVoltB, kPhaseB}, {kHistInputVoltC, kPhaseC}}},
        {"chtOutputVoltage", "chkOutputVoltage",
         {{kHistOutputVoltA, kPhaseA}, {kHistOutputVoltB, kPhaseB}, {kHistOutputVoltC, kPhaseC}}},
        {"chtLoad", "chkLoad", {{kHistLoadA, kPhaseA}, {kHistLoadB, kPhaseB}, {kHistLoadC, kPhaseC}}},
        {"chtFrequency", "chkFrequency", {{kHistOutputFreq, colours::kInk}}},
        {"chtBattVoltage", "chkBattVoltage", {{kHistBattVolt, colours::kInk}}},
        {"chtBattCapacity", "chkBattCapacity", {{kHistBattCapacity, colours::kNormal}}},
    }};
}

// An alarm takes the fault colour when Raised is 1 and the normal colour otherwise. A mode event
// takes the info colour. Any other event is normal only for communication established or
// recovered, and a warning otherwise.
QColor MarkColour(const EventRecord& rec)
{
    switch (rec.Kind) {
    case kEventKindAlarm:
        return rec.Raised == 1 ? colours::kFault : colours::kNormal;
    case kEventKindMode:
        return colours::kInfo;
    default:
        return rec.EventCode == kEventCommEstablished || rec.EventCode == kEventCommRecovered ? colours::kNormal
                                                                                             : colours::kWarning;
    }
}

// Auto-default is turned off so that a focused button does not take over Enter, which stays with
// btnShow, the one default button.
QPushButton* Button(const char* name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Both dates start at today. RangeChanged then enables or disables the To date for the combo's
// current index before the texts are applied.
TFrmHistory::TFrmHistory(THistorySource source, uint8_t address, QString unitName, QWidget* parent)
    : QDialog(parent), FSource(std::move(source)), FAddress(address), FUnitName(std::move(unitName))
{
    setObjectName(QStringLiteral("FrmHistory"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    // BuildControls has to run before ApplyLanguage, which writes to every widget it creates.
    BuildControls();
    const QDate today = QDate::currentDate();
    dtFrom->setDate(today);
    dtTo->setDate(today);
    RangeChanged();
    ApplyLanguage();
    resize(1100, 860);
}

TFrmHistory::~TFrmHistory() = default;

void TFrmHistory::BuildControls()
{
    auto* root = new QVBoxLayout(this);

    auto* rangeRow = new QHBoxLayout;
    root->addLayout(rangeRow);
    lblRange = new QLabel(this);
    lblRange->setObjectName(QStringLiteral("lblRange"));
    cmbRange = new QComboBox(this);
    cmbRange->setObjectName(QStringLiteral("cmbRange"));
    // Four entries with empty text that ApplyLanguage fills in. Their indices are the HistorySpan
    // values that RangeChanged, Load and ShowRange cast to and from.
    for (int i = 0; i < 4; ++i)
        cmbRange->addItem(QString());
    lblRange->setBuddy(cmbRange);
    lblFrom = new QLabel(this);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    dtFrom = new QDateEdit(this);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    lblTo = new QLabel(this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    dtTo = new QDateEdit(this);
    dtTo->setObjectName(QStringLiteral("dtTo"));
    for (QDateEdit* edit : {dtFrom, dtTo}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setDateRange(QDate(2000, 1, 1), QDate(2100, 12, 31));
    }
    lblFrom->setBuddy(dtFrom);
    lblTo->setBuddy(dtTo);
    btnShow = Button("btnShow", this);
    btnShow->setDefault(true);
    btnExportPng = Button("btnExportPng", this);
    btnExportCsv = Button("btnExportCsv", this);
    rangeRow->addWidget(lblRange);
    rangeRow->addWidget(cmbRange);
    rangeRow->addWidget(lblFrom);
    rangeRow->addWidget(dtFrom);
    rangeRow->addWidget(lblTo);
    rangeRow->addWidget(dtTo);
    rangeRow->addWidget(btnShow);
    rangeRow->addStretch();
    rangeRow->addWidget(btnExportPng);
    rangeRow->addWidget(btnExportCsv);
    connect(cmbRange, &QComboBox::currentIndexChanged, this, &TFrmHistory::RangeChanged);
    connect(btnShow, &QPushButton::clicked, this, &TFrmHistory::Load);
    connect(btnExportPng, &QPushButton::clicked, this, &TFrmHistory::ExportPng);
    connect(btnExportCsv, &QPushButton::clicked, this, &TFrmHistory::ExportCsv);

    auto* viewRow = new QHBoxLayout;
    root->addLayout(viewRow);
    btnZoomIn = Button("btnZoomIn", this);
    btnZoomOut = Button("btnZoomOut", this);
    btnPanLeft = Button("btnPanLeft", this);
    btnPanRight = Button("btnPanRight", this);
    btnWholeRange = Button("btnWholeRange", this);
    for (QPushButton* b : {btnZoomIn, btnZoomOut, btnPanLeft, btnPanRight, btnWholeRange})
        viewRow->addWidget(b);
    // The zoom buttons zoom around the centre of the current view. The pan buttons move by a
    // quarter of its span, so a one-day view moves by 0.25 days, which is six hours.
    connect(btnZoomIn, &QPushButton::clicked, this, [this] { ZoomAround((FViewFrom + FViewTo) / 2, kButtonZoom); });
    connect(btnZoomOut, &QPushButton::clicked, this,
            [this] { ZoomAround((FViewFrom + FViewTo) / 2, 1 / kButtonZoom); });
    connect(btnPanLeft, &QPushButton::clicked, this, [this] { Pan(-kButtonPan * (FViewTo - FViewFrom)); });
    connect(btnPanRight, &QPushButton::clicked, this, [this] { Pan(kButtonPan * (FViewTo - FViewFrom)); });
    connect(btnWholeRange, &QPushButton::clicked, this, &TFrmHistory::WholeRange);
    viewRow->addSpacing(16);
    lblCharts = new QLabel(this);
    lblCharts->setObjectName(QStringLiteral("lblCharts"));
    viewRow->addWidget(lblCharts);
    const auto plans = ChartPlans();
    for (size_t i = 0; i < plans.size(); ++i) {
        chkCharts[i] = new QCheckBox(this);
        chkCharts[i]->setObjectName(QString::fromLatin1(plans[i].check));
        // Every chart starts out shown, and each toggle reruns ChartsShownChanged.
        chkCharts[i]->setChecked(true);
        viewRow->addWidget(chkCharts[i]);
        connect(chkCharts[i], &QCheckBox::toggled, this, &TFrmHistory::ChartsShownChanged);
    }
    viewRow->addStretch();

    FPlotHost = new QWidget(this);
    FPlotHost->setObjectName(QStringLiteral("plotHost"));
    FPlotHost->setAutoFillBackground(true);
    auto* plots = new QVBoxLayout(FPlotHost);
    plots->setContentsMargins(4, 4, 4, 4);
    plots->setSpacing(0);
    lblUnit = new QLabel(FPlotHost);
    lblUnit->setObjectName(QStringLiteral("lblUnit"));
    lblUnit->setProperty("role", "heading");
    plots->addWidget(lblUnit);
    for (size_t i = 0; i < plans.size(); ++i) {
        FCharts[i] = new THistoryChart(plans[i].series, FPlotHost);
        FCharts[i]->setObjectName(QString::fromLatin1(plans[i].name));
        plots->addWidget(FCharts[i], 1);
        // The chart signals go to the dialog rather than to the chart, so a gesture in one chart
        // is clamped once and the result reaches all of them.
        connect(FCharts[i], &THistoryChart::zoomRequested, this, &TFrmHistory::SetView);
        connect(FCharts[i], &THistoryChart::zoomAround, this, &TFrmHistory::ZoomAround);
        connect(FCharts[i], &THistoryChart::panRequested, this, &TFrmHistory::Pan);
        connect(FCharts[i], &THistoryChart::wholeRangeRequested, this, &TFrmHistory::WholeRange);
    }
    root->addWidget(FPlotHost, 1);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    root->addWidget(lblStatus);
    // Runs once here so that the lowest chart has its time labels before the first show.
    ChartsShownChanged();
}

void TFrmHistory::ApplyLanguage()
{
    const HistoryTexts& t = Pick(kHistoryTexts);
    // The unit caption takes the unit name and then the address as its arguments, and the result
    // is trimmed.
    const QString unit = U(t.UnitCaption).arg(FUnitName).arg(static_cast<int>(FAddress)).trimmed();
    setWindowTitle(U(t.Window) + QStringLiteral(" - ") + unit);
    lblUnit->setText(unit);
    lblRange->setText(U(t.RangeLabel));
    for (int i = 0; i < 4; ++i)
        cmbRange->setItemText(i, U(t.Ranges[static_cast<size_t>(i)]));
    // The accessible names are the label texts with their colons removed.
    cmbRange->setAccessibleName(U(t.RangeLabel).remove(QLatin1Char(':')));
    lblFrom->setText(U(t.FromLabel));
    dtFrom->setAccessibleName(U(t.FromLabel).remove(QLatin1Char(':')));
    lblTo->setText(U(t.ToLabel));
    dtTo->setAccessibleName(U(t.ToLabel).remove(QLatin1Char(':')));
    const std::pair<QPushButton*, const char*> buttons[] = {
        {btnShow, t.Show},         {btnZoomIn, t.ZoomIn},         {btnZoomOut, t.ZoomOut},
        {btnPanLeft, t.PanLeft},   {btnPanRight, t.PanRight},     {btnWholeRange, t.WholeRange},
        {btnExportPng, t.ExportPng}, {btnExportCsv, t.ExportCsv},
    };
    for (const auto& [button, text] : buttons) {
        button->setText(U(text));
        button->setAccessibleName(U(text));
    }
    btnZoomIn->setShortcut(QKeySequence::ZoomIn);
    btnZoomOut->setShortcut(QKeySequence::ZoomOut);
    lblCharts->setText(U(t.ChartsLabel));
    for (size_t i = 0; i < FCharts.size(); ++i) {
        FCharts[i]->setTitle(U(t.ChartTitles[i]));
        // Every chart gets the three phase names, but the legend and the tooltip use names only
        // when a chart has more than one series.
        FCharts[i]->setSeriesNames({U(t.Phases[0]), U(t.Phases[1]), U(t.Phases[2])});
        FCharts[i]->setGapTipFormat(U(t.GapTip));
        chkCharts[i]->setText(U(t.ChartShort[i]));
        chkCharts[i]->setAccessibleName(U(t.ChartTitles[i]));
    }
    lblUnit->setAccessibleName(unit);
    lblStatus->setAccessibleName(U(t.Window));
    // Rebuilds the marks from the loaded events and rewrites the status line with the current
    // texts.
    MakeMarks();
    ShowStatus();
}

void TFrmHistory::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The texts are applied again only when LanguageSwitched reports a change from FShownLanguage.
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
}

void TFrmHistory::RangeChanged()
{
    // Only the from-to span uses the To date, so the other spans grey it out.
    const bool fromTo = cmbRange->currentIndex() == static_cast<int>(HistorySpan::FromTo);
    lblTo->setEnabled(fromTo);
    dtTo->setEnabled(fromTo);
}

void TFrmHistory::ChartsShownChanged()
{
    // Only the lowest chart shown carries the time labels; the others share its axis.
    THistoryChart* lowest = nullptr;
    // The charts are visited in layout order, so the last checked one is the lowest shown. With
    // none checked, no chart gets time labels.
    for (size_t i = 0; i < FCharts.size(); ++i) {
        FCharts[i]->setVisible(chkCharts[i]->isChecked());
        if (chkCharts[i]->isChecked())
            lowest = FCharts[i];
    }
    for (THistoryChart* chart : FCharts)
        chart->setTimeLabelsShown(chart == lowest);
}

void TFrmHistory::ShowRange(HistorySpan span, const QDate& date, const QDate& until)
{
    cmbRange->setCurrentIndex(static_cast<int>(span));
    dtFrom->setDate(date);
    // An invalid until, which is the default, sets To to the same date as From.
    dtTo->setDate(until.isValid() ? until : date);
    Load();
}

void TFrmHistory::Load()
{
    // Refuses a second read while one is running, because FBusy is set for the whole background
    // read.
    if (FBusy)
        return;
    const auto [from, to] =
        HistoryRangeOf(static_cast<HistorySpan>(cmbRange->currentIndex()), dtFrom->date(), dtTo->date());
    const HistoryTexts& t = Pick(kHistoryTexts);
    FBusy = true;
    DataLogProgress progress;
    std::optional<UnitHistory> read;
    std::vector<EventRecord> events;
    QString failure;
    try {
        // The lambda captures the locals by reference and takes from and to as plain copies of the
        // structured bindings.
        RunInBackground(this, U(t.Loading), U(t.Cancel), progress, [&, from = from, to = to] {
            // An empty optional here marks a cancelled read. Events are read only after a
            // successful history read, and only when an event log file is named.
            read = ReadUnitHistory(FSource.RecordDir, FAddress, from, to, &progress);
            if (read && !FSource.EventLogFile.empty())
                events = SelectHistoryEvents(TEventLog::ReadRecords(FSource.EventLogFile), FAddress, from, to);
        });
    } catch (const std::exception& e) {
        // An exception that escapes RunInBackground is kept as the failure text, converted from
        // the local 8-bit encoding.
        failure = QString::fromLocal8Bit(e.what());
    }
    // FBusy is cleared before any of the early returns below.
    FBusy = false;
    if (!failure.isEmpty()) {
        FOutcome = Outcome::Failed;
        FFailure = failure;
        ShowStatus();
        return;
    }
    if (!read) {
        // A cancelled read keeps what was shown before.
        FOutcome = Outcome::Cancelled;
        ShowStatus();
        return;
    }
    // On success the history, events, range, gaps and marks are all replaced together. A failed or
    // cancelled read leaves all of them as they were.
    FOutcome = Outcome::Read;
    FHistory = std::move(*read);
    FEvents = std::move(events);
    FFrom = from;
    FTo = to;
    // The gap threshold comes from the snapshot times and the logging interval in days.
    // HistoryGaps then uses that threshold to find the gaps inside FFrom..FTo.
    FGapDays = HistoryGapThreshold(FHistory.Time, LoggingIntervalDays(RecInterval));
    FGaps = HistoryGaps(FHistory.Time, FFrom, FTo, FGapDays);
    FLoaded = true;
    MakeMarks();
    // The charts keep pointers to FHistory, FGaps and FMarks, not copies, so these members are
    // what they paint and bucket.
    for (THistoryChart* chart : FCharts)
        chart->setHistory(&FHistory, &FGaps, &FMarks, FGapDays);
    // Every load resets the view to the whole range, and that rebuckets every chart.
    WholeRange();
    ShowStatus();
}

void TFrmHistory::MakeMarks()
{
    FMarks.clear();
    FMarks.reserve(FEvents.size());
    for (const EventRecord& rec : FEvents) {
        const std::string text = EventEntryText(rec);
        // Events with empty entry text get no mark.
        if (text.empty())
            continue;
        // The mark text is the event time, two spaces, then the entry text, which is also what the
        // chart tooltip shows.
        FMarks.push_back({rec.Time, QString::fromStdString(FormatDateTime(rec.Time) + "  " + text), MarkColour(rec)});
    }
    // The charts point at FMarks, so a repaint is enough to show the new marks.
    for (THistoryChart* chart : FCharts)
        chart->update();
}

void TFrmHistory::ShowStatus()
{
    const HistoryTexts& t = Pick(kHistoryTexts);
    QString text;
    switch (FOutcome) {
    case Outcome::None:
        break;
    case Outcome::Failed:
        text = U(t.ReadFailed) + FFailure;
        break;
    case Outcome::Cancelled:
        text = U(t.Cancelled);
        break;
    case Outcome::Read:
        // The Status text takes the snapshot count, the gap count and the mark count, in that
        // order.
        text = FHistory.Size() == 0 ? U(t.Empty)
                                    : U(t.Status).arg(FHistory.Size()).arg(FGaps.size()).arg(FMarks.size());
        break;
    }
    lblStatus->setText(text);
}

void TFrmHistory::SetView(double from, double to)
{
    // Ignores calls before the first load and any empty or reversed request.
    if (!FLoaded || !(from < to))
        return;
    const double whole = FTo - FFrom;
    // The span is clamped between kMinViewDays, or the whole range when that is shorter, and the
    // whole range. The view then keeps its centre and is shifted to fit inside. For a range of
    // 0..7 and a request of 6.5..7.5, the span is 1, the centre is 7, and from = clamp(6.5, 0, 6)
    // = 6, which gives a view of 6..7.
    double span = std::clamp(to - from, std::min(kMinViewDays, whole), whole);
    const double centre = (from + to) / 2;
    from = std::clamp(centre - span / 2, FFrom, FTo - span);
    FViewFrom = from;
    FViewTo = from + span;
    ApplyView();
}

void TFrmHistory::ZoomAround(double time, double factor)
{
    if (!FLoaded || factor <= 0)
        return;
    const double whole = FTo - FFrom;
    const double span = std::clamp((FViewTo - FViewFrom) * factor, std::min(kMinViewDays, whole), whole);
    // The time under the pointer stays where it is.
    const double share = (time - FViewFrom) / (FViewTo - FViewFrom);
    const double from = std::clamp(time - share * span, FFrom, FTo - span);
    FViewFrom = from;
    FViewTo = from + span;
    ApplyView();
}

void TFrmHistory::Pan(double days)
{
    if (!FLoaded)
        return;
    const double span = FViewTo - FViewFrom;
    // The span stays the same, and the start is clamped so that the view never leaves the loaded
    // range.
    FViewFrom = std::clamp(FViewFrom + days, FFrom, FTo - span);
    FViewTo = FViewFrom + span;
    ApplyView();
}

void TFrmHistory::WholeRange()
{
    if (!FLoaded)
        return;
    FViewFrom = FFrom;
    FViewTo = FTo;
    ApplyView();
}

void TFrmHistory::ApplyView()
{
    for (THistoryChart* chart : FCharts)
        chart->setView(FViewFrom, FViewTo);
}

bool TFrmHistory::ExportPng()
{
    const HistoryTexts& t = Pick(kHistoryTexts);
    // A question set through SetPngFileQuestion replaces the file dialog. An empty path means the
    // user declined, and nothing is written.
    QString path = FAskPngFile ? FAskPngFile(this)
                               : QFileDialog::getSaveFileName(this, U(t.ExportPng), QString(), U(t.PngFilter));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // Grabs the plot host, so the picture holds the unit heading and only the charts that are
    // shown.
    if (FPlotHost->grab().save(path, "PNG"))
        return true;
    const QString message = U(t.PngFailed).arg(path);
    // A ReportError hook replaces the warning box when one is set.
    if (FExportHooks.ReportError)
        FExportHooks.ReportError(this, message);
    else
        QMessageBox::warning(this, U(t.Window), message);
    return false;
}

bool TFrmHistory::ExportCsv()
{
    if (FBusy)
        return false;
    // The data log viewer's export over the shown range's snapshots, so the file has its
    // columns and number formats.
    TDataLogModel model;
    // Only the snapshots in the current view, FViewFrom..FViewTo, are exported, not the whole
    // loaded range.
    model.SetTable(HistoryExportTable(FHistory, FViewFrom, FViewTo));
    // A hidden grid on the stack lets ExportGridToCsv read the model's columns as the data log
    // viewer would. The grid lives only for this call.
    QTableView grid(this);
    grid.hide();
    grid.setModel(&model);
    return ExportGridToCsv(grid, FExportHooks);
}

} // namespace pellor
