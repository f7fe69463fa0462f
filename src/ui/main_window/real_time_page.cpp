/*
 * Builds the real-time page as a column: a tab widget holding the data and sketch pages above a
 * row with the supply group and the alarm group. Show passes one unit's record to the data page,
 * the sketch page, the supply labels and the alarm box. It chooses the live or the remembered
 * alarm list by whether the values are current. Labels are written only when their text differs,
 * and tones are given by name through SetTone. Retranslate and HoldSizesForBothLanguages also pass
 * down to the two child pages, so a language switch updates and sizes both of them.
 */
#include "ui/main_window/real_time_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "state/user_params.h"
#include "ui/main_window/data_page.h"
#include "ui/main_window/language_sizes.h"
#include "ui/main_window/main_texts.h"
#include "ui/main_window/page_helpers.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/main_window/sketch_page.h"
#include "ui/main_window/value_format.h"
#include "ui/main_window/value_panel.h"
#include "ui/overview/honest_values.h"
#include "ui/overview/overview_row.h"
#include "ui/overview/unit_watch.h"
#include "ui/widgets/protocol_layout.h"

namespace pellor {

namespace {

// Shorthand for turning the UTF-8 entries of the text tables into QString.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Maps a supply tone to the name SetTone takes. Any other value, None included, gives "none".
const char* ToneName(SupplyTone tone)
{
    switch (tone) {
    case SupplyTone::Normal:
        return "normal";
    case SupplyTone::Warning:
        return "warning";
    default:
        return "none";
    }
}

}  // namespace

TRealTimePage::TRealTimePage(QWidget* parent) : QWidget(parent)
{
    // The page gets its object name and a column layout with no margins and 6 px spacing.
    auto* column = SetUpPage<QVBoxLayout>(this, QStringLiteral("bsSkinTabSheet1"), {0, 0, 0, 0}, 6);

    bsSkinPageControl2 = new QTabWidget(this);
    bsSkinPageControl2->setObjectName(QStringLiteral("bsSkinPageControl2"));
    bsSkinPageControl2->setDocumentMode(false);
    FData = new TDataPage(this);
    FSketch = new TSketchPage(this);
    // The order of the tabs fixes the indexes ShowTab uses: 0 is the data page and 1 the sketch
    // page. Their texts stay empty until Retranslate.
    bsSkinPageControl2->addTab(FData, QString());
    bsSkinPageControl2->addTab(FSketch, QString());
    // Stretch 1 gives the tabs all spare height, while the bottom row keeps its natural size.
    column->addWidget(bsSkinPageControl2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(BuildSwitchGroup());
    // Only the alarm group stretches sideways; the switch group keeps the width fixed by its
    // labels.
    bottom->addWidget(BuildAlarmGroup(), 1);
    column->addLayout(bottom);
}

QGroupBox* TRealTimePage::BuildSwitchGroup()
{
    grpSwitch = new QGroupBox(this);
    grpSwitch->setObjectName(QStringLiteral("grpSwitch"));
    auto* grid = new QGridLayout(grpSwitch);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    // The four switch rows are kept for their texts but never shown.
    const char* switchNames[] = {"lbInputSwitch", "lbBypassSwitch", "lbOutputSwitch", "lbMaintSwitch"};
    for (int i = 0; i < 4; ++i) {
        auto* rowWidget = new QWidget(grpSwitch);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        FSwitchCaptions[i] = CaptionLabel(QString::fromLatin1(switchNames[i]), rowWidget);
        row->addWidget(FSwitchCaptions[i]);
        // ON and OFF are fixed English texts that Retranslate never touches.
        row->addWidget(new QLabel(QStringLiteral("ON"), rowWidget));
        row->addWidget(new QLabel(QStringLiteral("OFF"), rowWidget));
        rowWidget->setVisible(false);
    }

    FInputSupplyCaption = CaptionLabel(QStringLiteral("lbInputSupply"), grpSwitch);
    FUpsSupplyCaption = CaptionLabel(QStringLiteral("lbUpsSupply"), grpSwitch);
    stInputPowerSupply = new QLabel(grpSwitch);
    stInputPowerSupply->setObjectName(QStringLiteral("stInputPowerSupply"));
    stUpsPowerSupply = new QLabel(grpSwitch);
    stUpsPowerSupply->setObjectName(QStringLiteral("stUpsPowerSupply"));
    // Both value labels get the widest supply text of either language plus 20 px, so a change of
    // state never resizes the group.
    int widest = 0;
    for (const char* t : {"No Supply", "Mains Supply", "Battery Supply", "Joint Power Supply", "Inverter Supply",
                          "Bypass Supply", "均不供电", "联合供电"})
        widest = std::max(widest, fontMetrics().horizontalAdvance(QString::fromUtf8(t)));
    for (QLabel* value : {stInputPowerSupply, stUpsPowerSupply}) {
        value->setProperty("role", "supply");
        value->setAlignment(Qt::AlignCenter);
        value->setFixedWidth(widest + 20);
    }
    // The captions take the width of the longer language's text, so a switch does not resize
    // the group and move the alarm box beside it.
    int widestCaption = 0;
    for (const char* t : {"Input Supply Power Status:", "UPS Supply Power Status:", "输入供电状态:", "UPS供电状态:"})
        widestCaption =
            std::max(widestCaption, FInputSupplyCaption->fontMetrics().horizontalAdvance(QString::fromUtf8(t)));
    for (QLabel* caption : {FInputSupplyCaption, FUpsSupplyCaption})
        caption->setFixedWidth(widestCaption + 4);
    grid->addWidget(FInputSupplyCaption, 0, 0);
    grid->addWidget(stInputPowerSupply, 0, 1);
    grid->addWidget(FUpsSupplyCaption, 1, 0);
    grid->addWidget(stUpsPowerSupply, 1, 1);
    // The stretch row below the two supply rows keeps them at the top of the group.
    grid->setRowStretch(2, 1);
    return grpSwitch;
}

QGroupBox* TRealTimePage::BuildAlarmGroup()
{
    grpAlarm = new QGroupBox(this);
    grpAlarm->setObjectName(QStringLiteral("grpAlarm"));
    auto* column = new QVBoxLayout(grpAlarm);
    column->setContentsMargins(8, 8, 8, 8);
    MemoAlarm = new QPlainTextEdit(grpAlarm);
    MemoAlarm->setObjectName(QStringLiteral("MemoAlarm"));
    MemoAlarm->setReadOnly(true);
    MemoAlarm->setUndoRedoEnabled(false);
    MemoAlarm->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for exactly four lines plus 12 px, so the box keeps its height however many alarms
    // arrive; extra lines scroll.
    MemoAlarm->setFixedHeight(MemoAlarm->fontMetrics().lineSpacing() * 4 + 12);
    column->addWidget(MemoAlarm);
    return grpAlarm;
}

void TRealTimePage::Show(const DeviceRecord& rec, bool current, uint8_t protocol, const UnitMemory& memory)
{
    // A bad value ends its own step only; the rest of the refresh goes on.
    try {
        FData->Show(rec, current);
    } catch (...) {
    }
    // The sketch page receives the record even without current values; current is used here only
    // by the data page, the supply rows and the alarm box.
    FSketch->Show(rec, protocol);
    ShowSupply(rec, current);
    if (current)
        ShowAlarms(rec);
    else
        ShowStaleAlarms(memory);
}

void TRealTimePage::ShowSupply(const DeviceRecord& rec, bool current)
{
    // Without current values, both labels show the no-value text and lose their tone, whatever the
    // record holds.
    if (!current) {
        for (QLabel* supply : {stInputPowerSupply, stUpsPowerSupply}) {
            SetTextIfChanged(supply, NoValueText());
            SetTone(supply, "none");
        }
        return;
    }
    const int32_t setMode = rec.Settings.SetMode;
    // An unknown supply code returns nothing, so the label keeps its previous text and tone; a
    // code of 7, for example, changes nothing.
    if (auto text = InputSupplyText(rec.InputSupply)) {
        SetTextIfChanged(stInputPowerSupply, *text);
        SetTone(stInputPowerSupply, ToneName(InputSupplyTone(rec.InputSupply)));
    }
    // The UPS text and tone both depend on setMode: code 2 reads as economy when setMode is 1, and
    // as bypass otherwise.
    if (auto text = UpsSupplyText(rec.UpsSupply, setMode)) {
        SetTextIfChanged(stUpsPowerSupply, *text);
        SetTone(stUpsPowerSupply, ToneName(UpsSupplyTone(rec.UpsSupply, setMode)));
    }
}

void TRealTimePage::ShowAlarms(const DeviceRecord& rec)
{
    const QString text = AlarmBoxLines(rec).join(QLatin1Char('\n'));
    // Removes the grey style ShowStaleAlarms may have left, so live alarms appear in the normal
    // colour.
    if (!MemoAlarm->styleSheet().isEmpty())
        MemoAlarm->setStyleSheet(QString());
    if (MemoAlarm->toPlainText() != text)
        MemoAlarm->setPlainText(text);
    // The group is toned as alarmed only when at least one line came out; alarm codes with empty
    // texts do not count.
    SetTone(grpAlarm, text.isEmpty() ? "none" : "alarm");
}

void TRealTimePage::ShowStaleAlarms(const UnitMemory& memory)
{
    QString text;
    // The remembered list appears only when it has entries and a valid time, with a header line
    // giving that time in the current language. Otherwise the box is emptied.
    if (!memory.alarms.isEmpty() && memory.alarmsAsOf.isValid())
        text = AlarmsAsOfText(memory.alarmsAsOf, CurrentLanguage()) + QLatin1Char('\n') +
               memory.alarms.join(QLatin1Char('\n'));
    if (MemoAlarm->toPlainText() != text)
        MemoAlarm->setPlainText(text);
    // Greyed: the list is what the unit said before it went quiet, not what it says now.
    const QString style = text.isEmpty() ? QString() : QStringLiteral("QPlainTextEdit#MemoAlarm { color: #6b747d; }");
    if (MemoAlarm->styleSheet() != style)
        MemoAlarm->setStyleSheet(style);
}

void TRealTimePage::ApplyProtocolLayout(uint8_t protocol)
{
    // The layout routine receives the two battery panels, the tab widget and the data page, with
    // the badge slot null. ReflowPanels then runs so the data page packs whatever panels the
    // protocol left visible.
    pellor::ApplyProtocolLayout({nullptr, FData->Panel(DataField::BattCapacity),
                                 FData->Panel(DataField::BattBackupTime), bsSkinPageControl2, FData},
                                protocol);
    FData->ReflowPanels();
}

void TRealTimePage::ShowTab(int tab)
{
    bsSkinPageControl2->setCurrentIndex(tab);
}

void TRealTimePage::Retranslate()
{
    const MainWindowTexts& t = Pick(kMainTexts);
    bsSkinPageControl2->setTabText(0, U(t.TabData));
    bsSkinPageControl2->setTabText(1, U(t.TabSketch));
    grpSwitch->setTitle(U(t.GrpSwitch));
    grpAlarm->setTitle(U(t.GrpAlarm));
    grpSwitch->setToolTip(U(t.GrpSwitchHint));
    // This order matches switchNames in BuildSwitchGroup, so each caption gets its own row text.
    const char* switchRows[] = {t.InputSwitchRow, t.BypassSwitchRow, t.OutputSwitchRow, t.MaintSwitchRow};
    for (int i = 0; i < 4; ++i)
        FSwitchCaptions[i]->setText(U(switchRows[i]));
    FInputSupplyCaption->setText(U(t.InputSupplyRow));
    FUpsSupplyCaption->setText(U(t.UpsSupplyRow));
    // The child pages are retranslated after this page's own texts.
    FData->Retranslate();
    FSketch->Retranslate();
}

void TRealTimePage::HoldSizesForBothLanguages()
{
    const MainWindowTexts& zh = kMainTexts.Chinese;
    const MainWindowTexts& en = kMainTexts.English;
    QTabBar* tabs = bsSkinPageControl2->tabBar();
    // Every tab receives each candidate text, and only the sketch tab's pair of titles is tried.
    // The real titles are set again by Retranslate.
    HoldHeightForTexts(
        tabs,
        [tabs](const QString& t) {
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, t);
        },
        {U(zh.TabSketch), U(en.TabSketch)});
    FData->HoldSizesForBothLanguages();
    // Both groups are held with the switch group's pair of titles, not with their own titles.
    for (QGroupBox* group : {grpSwitch, grpAlarm})
        HoldHeightForTexts(group, [group](const QString& t) { group->setTitle(t); },
                           {U(zh.GrpSwitch), U(en.GrpSwitch)});
    // Both captions are held with the input-supply caption pair.
    for (QLabel* caption : {FInputSupplyCaption, FUpsSupplyCaption})
        HoldHeightForTexts(caption, [caption](const QString& t) { caption->setText(t); },
                           {U(zh.InputSupplyRow), U(en.InputSupplyRow)});
}

}  // namespace pellor
