/*
 * Builds and feeds a unit's data tab. It holds six voltage gauges, each with a voltage and a
 * current panel below it, a grid of battery and output panels, and a load group of three bars with
 * one shared scale and percentage numbers. Every value panel is stored in FPanels under its
 * DataField, so Show can turn a record into DataPageValues and send each one to its control. The
 * three load fields go to plain labels instead. The constructor lays out empty host frames first
 * and puts the gauges and bars into them only at its end.
 */
#include "ui/main_window/data_page.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "state/engine_state.h"
#include "state/language.h"
#include "state/user_params.h"
#include "ui/data_age_label.h"
#include "ui/history/history_texts.h"
#include "ui/main_window/language_sizes.h"
#include "ui/main_window/main_texts.h"
#include "ui/main_window/page_helpers.h"
#include "ui/main_window/panel_grid.h"
#include "ui/main_window/value_panel.h"
#include "ui/overview/honest_values.h"
#include "ui/overview/overview_row.h"
#include "ui/widgets/load_bar.h"
#include "ui/widgets/pointer_gauge.h"

namespace pellor {

namespace {

// Pixel sizes: the side of each square gauge host, and the height shared by the load bars and
// their scale.
constexpr int kGaugeSide = 100;
constexpr int kLoadBarHeight = 96;

// Short helper that turns the UTF-8 text tables into QString.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The value panels of the phases, by side and phase: voltage then current.
constexpr DataField kPhaseFields[2][3][2] = {
    {{DataField::InputVoltA, DataField::InputCurrA},
     {DataField::InputVoltB, DataField::InputCurrB},
     {DataField::InputVoltC, DataField::InputCurrC}},
    {{DataField::OutputVoltA, DataField::OutputCurrA},
     {DataField::OutputVoltB, DataField::OutputCurrB},
     {DataField::OutputVoltC, DataField::OutputCurrC}},
};

// One panel of the lower grid: its field, its unit text and a sample reading that the panel is
// given for room.
struct GridPanel
{
    DataField field;
    const char* unit;
    const char* sample;
};
// The panels below the phases, in the order the grid packs them.
constexpr GridPanel kGridPanels[] = {
    {DataField::OutputFreq, "Hz", "-888.8"},         {DataField::BattVoltP, "V", "-8888.8"},
    {DataField::BattVoltN, "V", "-8888.8"},          {DataField::BattTemp, "℃", "-8888"},
    {DataField::BattChargeCurrP, "A", "-8888.8"},    {DataField::BattChargeCurrN, "A", "-8888.8"},
    {DataField::BattCapacity, "%", "8888"},          {DataField::BattBackupTime, "Minute", "88888"},
};

constexpr DataField kLoadFields[3] = {DataField::LoadPctA, DataField::LoadPctB, DataField::LoadPctC};

// Returns the load field's index, 0 to 2 for phases A to C, or -1 for any other field. ShowValues
// uses -1 to tell value panels apart from load numbers.
int LoadPhase(DataField field)
{
    for (int i = 0; i < 3; ++i)
        if (kLoadFields[i] == field)
            return i;
    return -1;
}

}  // namespace

TDataPage::TDataPage(QWidget* parent) : QWidget(parent)
{
    auto* column = SetUpPage<QVBoxLayout>(this, QStringLiteral("bsSkinTabSheet3"), {8, 8, 8, 8}, 8);
    FDataAge = new TDataAgeLabel(this);
    column->addWidget(FDataAge, 0, Qt::AlignRight);

    // Input and output, phase by phase: the gauge, then its voltage and current.
    const char* phases = "ABC";
    auto* phasesRow = new QHBoxLayout;
    phasesRow->setSpacing(4);
    // Side 0 is the input and side 1 the output. The divider, with spacing on both sides, goes in
    // only before the output side.
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            auto* divider = new QFrame(this);
            divider->setFrameShape(QFrame::VLine);
            divider->setProperty("role", "divider");
            phasesRow->addSpacing(4);
            phasesRow->addWidget(divider);
            phasesRow->addSpacing(4);
        }
        for (int i = 0; i < 3; ++i) {
            const QString phase(QChar::fromLatin1(phases[i]));
            auto* cell = new QVBoxLayout;
            cell->setSpacing(4);
            const QString gauge = (side == 0 ? QStringLiteral("iAGInPutV_") : QStringLiteral("iAGOutPutV_")) + phase;
            QFrame* host = GraphicsHost(gauge, QSize(kGaugeSide, kGaugeSide), this);
            // FGaugeHosts gets input A, B and C, then output A, B and C. The filling loop below
            // relies on this order when it reads index i and index 3 + i.
            FGaugeHosts.push_back(host);
            cell->addWidget(host, 0, Qt::AlignHCenter);
            const QString voltTitle = (side == 0 ? QStringLiteral("lbInput") : QStringLiteral("lbOutput")) + phase;
            const QString titles[2] = {voltTitle, voltTitle + QStringLiteral("_I")};
            const QString units[2] = {QStringLiteral("V"), QStringLiteral("A")};
            for (int k = 0; k < 2; ++k) {
                // kPhaseFields gives each control both its field and its object name, through
                // DataFieldControl. Retranslate uses the same table to reach these panels.
                const DataField field = kPhaseFields[side][i][k];
                // Room for a four-digit reading with its sign, so no plausible value is cut.
                auto* panel = new TValuePanel(QString::fromLatin1(DataFieldControl(field)), titles[k], units[k],
                                              QStringLiteral("-8888.8"), 15, 1, this);
                // Registering the panel under its field is what lets Show and Panel find it. A
                // field never registered keeps a null entry.
                FPanels[size_t(field)] = panel;
                cell->addWidget(panel);
            }
            phasesRow->addLayout(cell);
        }
    }
    column->addLayout(phasesRow);

    // Battery and output panels beside the three load bars.
    auto* lower = new QHBoxLayout;
    lower->setSpacing(8);
    auto* panels = new QGridLayout;
    panels->setSpacing(4);
    // The grid helper takes over placing these panels, so ReflowPanels can pack them again later
    // when some are hidden.
    FPanelGrid = std::make_unique<TPanelGrid>(panels, 4);
    for (const GridPanel& d : kGridPanels) {
        const QString value = QString::fromLatin1(DataFieldControl(d.field));
        auto* panel = new TValuePanel(value, value + QStringLiteral("Title"), QString::fromUtf8(d.unit),
                                      QString::fromLatin1(d.sample), 15, 2, this);
        FPanels[size_t(d.field)] = panel;
        FPanelGrid->Add(panel);
    }
    lower->addLayout(panels, 1);
    // BuildLoadGroup adds the three bar hosts to FBarHosts and sets FLoadScale. The filling loop
    // below needs both.
    BuildLoadGroup(lower);
    column->addLayout(lower);
    column->addStretch(1);

    // The hosts get their drawings only now. Each PlaceInHost result is cast back to the type of
    // the widget that was just made.
    for (int i = 0; i < 3; ++i) {
        FInputGauges[i] = static_cast<TPointerGauge*>(PlaceInHost(static_cast<QFrame*>(FGaugeHosts[i]),
                                                                 MakeInputVoltageGauge()));
        FOutputGauges[i] = static_cast<TPointerGauge*>(PlaceInHost(static_cast<QFrame*>(FGaugeHosts[3 + i]),
                                                                  MakeOutputVoltageGauge()));
    }
    for (int i = 0; i < 3; ++i)
        FLoadBars[i] = static_cast<TLoadBar*>(PlaceInHost(static_cast<QFrame*>(FBarHosts[i]), new TLoadBar));
    // The scale joins FBarHosts after the three bars, so Bars gives bar A, B and C and then the
    // scale.
    FBarHosts.push_back(FLoadScale);

    // The way into the unit's history: a row of its own at the bottom.
    FHistory = new QPushButton(this);
    FHistory->setObjectName(QStringLiteral("btnHistory"));
    auto* historyRow = new QHBoxLayout;
    historyRow->addStretch(1);
    historyRow->addWidget(FHistory);
    column->addLayout(historyRow);
    // The page only emits the request. Whatever connects to HistoryRequested opens the history.
    connect(FHistory, &QPushButton::clicked, this, &TDataPage::HistoryRequested);
}

TDataPage::~TDataPage() = default;

// Builds the framed load group and adds it to row: a title, then the scale beside three columns of
// bar host, caption and percentage number. It fills FBarHosts, FLoadScale, FLoadTitle,
// FLoadCaptions and FLoadNumbers, which the constructor, ShowValues and Retranslate use
// afterwards.
void TDataPage::BuildLoadGroup(QBoxLayout* row)
{
    const char* phases = "ABC";
    auto* load = new QFrame(this);
    load->setObjectName(QStringLiteral("grpLoad"));
    load->setProperty("valuePanel", true);
    auto* loadColumn = new QVBoxLayout(load);
    loadColumn->setContentsMargins(4, 4, 6, 4);
    loadColumn->setSpacing(2);
    FLoadTitle = CaptionLabel(QStringLiteral("lbLoadTitle"), load);
    FLoadTitle->setAlignment(Qt::AlignHCenter);
    loadColumn->addWidget(FLoadTitle);
    auto* bars = new QHBoxLayout;
    bars->setSpacing(4);
    // The 100 % and 150 % marks stand once beside the three bars, level with them.
    auto* scaleColumn = new QVBoxLayout;
    auto* scale = new TLoadBarScale(load);
    scale->setObjectName(QStringLiteral("iLedBarScale"));
    // The scale gets the bar height exactly, so its marks line up with the bars beside it. The
    // stretch below it keeps it at the top of its column.
    scale->setFixedSize(scale->minimumSizeHint().width(), kLoadBarHeight);
    FLoadScale = scale;
    scaleColumn->addWidget(scale);
    scaleColumn->addStretch(1);
    bars->addLayout(scaleColumn);
    for (int i = 0; i < 3; ++i) {
        const QString phase(QChar::fromLatin1(phases[i]));
        auto* barColumn = new QVBoxLayout;
        barColumn->setSpacing(1);
        QFrame* host = GraphicsHost(QStringLiteral("iLedBar") + phase, QSize(40, kLoadBarHeight), this);
        FBarHosts.push_back(host);
        barColumn->addWidget(host, 0, Qt::AlignHCenter);
        FLoadCaptions[i] = CaptionLabel(QStringLiteral("lbLoad") + phase, load);
        FLoadCaptions[i]->setAlignment(Qt::AlignHCenter);
        barColumn->addWidget(FLoadCaptions[i]);
        auto* number = new QLabel(load);
        // The number label takes the load field's control name, the same way the panels do, even
        // though it is a plain label.
        number->setObjectName(QString::fromLatin1(DataFieldControl(kLoadFields[i])));
        number->setProperty("role", "smallNumber");
        number->setAlignment(Qt::AlignHCenter);
        // Loads run to 150 % and a little beyond; three digits keep the bar columns narrow
        // enough for the marks beside them.
        number->setFixedWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("888 %")) + 6);
        barColumn->addWidget(number, 0, Qt::AlignHCenter);
        FLoadNumbers[i] = number;
        bars->addLayout(barColumn);
    }
    loadColumn->addLayout(bars);
    row->addWidget(load);
}

// The age label is updated first. Then every value is formatted, and all of them are blanked when
// the record is not current. Last, the drawings get plain numbers.
void TDataPage::Show(const DeviceRecord& rec, bool current)
{
    FDataAge->Show(rec, PollRounds, CurrentLanguage());
    std::vector<DataPageValue> values = DataPageValues(rec);
    if (!current)
        BlankDataPageValues(values);
    ShowValues(values);

    // The drawings take no number for a value that is not current: no pointer, no bar.
    const DeviceRecord blank = current ? DeviceRecord{} : WithoutMeasurements(rec);
    const MeasurementBlock& m = (current ? rec : blank).Meas;
    const double inputs[3] = {m.InputVoltA, m.InputVoltB, m.InputVoltC};
    const double outputs[3] = {m.OutputVoltA, m.OutputVoltB, m.OutputVoltC};
    const double loads[3] = {m.LoadPctA, m.LoadPctB, m.LoadPctC};
    // Gauges and bars are indexed 0 to 2 for phases A to C, in the same order as the three arrays
    // above.
    for (int i = 0; i < 3; ++i) {
        FInputGauges[i]->setValue(inputs[i]);
        FOutputGauges[i]->setValue(outputs[i]);
        FLoadBars[i]->setLoad(loads[i]);
    }
}

// A panel takes the formatted number as it is. A load number gets " %" added unless it is the
// no-value text, so 87 shows as "87 %" and the no-value text stays bare.
void TDataPage::ShowValues(const std::vector<DataPageValue>& values)
{
    for (const DataPageValue& v : values) {
        const int phase = LoadPhase(v.field);
        if (phase < 0) {
            // Indexing FPanels is valid here only because the load fields, whose entries are null,
            // were sent the other way above.
            FPanels[size_t(v.field)]->SetNumber(v.number);
            continue;
        }
        const bool known = v.number != NoValueText();
        SetTextIfChanged(FLoadNumbers[phase], known ? v.number + QStringLiteral(" %") : v.number);
    }
}

void TDataPage::ReflowPanels()
{
    FPanelGrid->Reflow();
}

// Returns a copy of the list of host frames, not the gauges placed inside them.
std::vector<QWidget*> TDataPage::Gauges() const
{
    return FGaugeHosts;
}

std::vector<QWidget*> TDataPage::Bars() const
{
    return FBarHosts;
}

// Pick(kMainTexts) gives the text table of the current language. The phase titles come from its
// arrays, indexed 0 to 2 for A to C.
void TDataPage::Retranslate()
{
    const MainWindowTexts& t = Pick(kMainTexts);
    for (int i = 0; i < 3; ++i) {
        Panel(kPhaseFields[0][i][0])->SetTitle(U(t.InputVolt[i]));
        Panel(kPhaseFields[0][i][1])->SetTitle(U(t.InputCurr[i]));
        Panel(kPhaseFields[1][i][0])->SetTitle(U(t.OutputVolt[i]));
        Panel(kPhaseFields[1][i][1])->SetTitle(U(t.OutputCurr[i]));
    }
    FLoadTitle->setText(U(t.LoadTitle));
    for (int i = 0; i < 3; ++i)
        FLoadCaptions[i]->setText(U(t.LoadCaptions[i]));
    // Pairs each lower panel with its title. The order here does not have to match kGridPanels,
    // because each panel is found through its field.
    const std::pair<DataField, const char*> titles[] = {
        {DataField::BattVoltP, t.PanelDCInputVP},        {DataField::BattVoltN, t.PanelDCInputVN},
        {DataField::BattBackupTime, t.PanelBackupTime},  {DataField::BattCapacity, t.PanelCapacity},
        {DataField::OutputFreq, t.PanelOutputFreq},      {DataField::BattChargeCurrP, t.PanelChargeCurrP},
        {DataField::BattChargeCurrN, t.PanelChargeCurrN}, {DataField::BattTemp, t.PanelBattTemp},
    };
    for (const auto& [field, title] : titles)
        Panel(field)->SetTitle(U(title));
    // The backup time's unit is a language text, unlike the other units, which are fixed when the
    // panels are built.
    Panel(DataField::BattBackupTime)->SetUnit(U(t.BackupMinutes));

    // The history button's text doubles as its accessible name.
    const QString history = U(Pick(kHistoryTexts).History);
    FHistory->setText(history);
    FHistory->setAccessibleName(history);
}

// Sizes the load title and captions against the texts of both languages, so switching language
// does not resize the load group. Each caption is held against every load caption of both
// languages, not only its own.
void TDataPage::HoldSizesForBothLanguages()
{
    const MainWindowTexts& zh = kMainTexts.Chinese;
    const MainWindowTexts& en = kMainTexts.English;
    const QStringList loadTitles = {U(zh.LoadTitle), U(en.LoadTitle)};
    HoldHeightForTexts(FLoadTitle, [this](const QString& t) { FLoadTitle->setText(t); }, loadTitles);
    QStringList loadCaptions;
    for (const auto* texts : {&zh, &en})
        for (const char* c : texts->LoadCaptions)
            loadCaptions << U(c);
    for (QLabel* caption : FLoadCaptions) {
        HoldHeightForTexts(caption, [caption](const QString& t) { caption->setText(t); }, loadCaptions);
        HoldWidthForTexts(caption, [caption](const QString& t) { caption->setText(t); }, loadCaptions);
    }
}

}  // namespace pellor
