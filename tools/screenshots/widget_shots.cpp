// Renders every display widget in each state it can show, in English and Chinese, into PNG
// files, so their look can be checked by eye at any scale factor:
//   widget-shots [out-folder]            (default /tmp/pellor-shots)
//   QT_SCALE_FACTOR=2 widget-shots ...   for a device pixel ratio of 2
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "state/user_params.h"
#include "ui/widgets/load_bar.h"
#include "ui/widgets/mimic_diagram.h"
#include "ui/widgets/mimic_panel.h"
#include "ui/widgets/pointer_gauge.h"
#include "ui/widgets/trend_chart.h"
#include "shot_helpers.h"

using namespace pellor;

namespace {

// Set once in main from StartShots; every Save writes into it.
QString g_out;

void Save(QWidget* w, const QString& name)
{
    shots::SavePng(w, g_out, name);
}

// The six voltage gauges sit on one page: inputs in the top row and outputs in the bottom row.
// Phase values 229.8, 118.0 and 312.4 in and 220.1, 246.0 and 0 out put each dial at a different
// point. One bare gauge is then shot at several sizes.
void Gauges(uint8_t lang, const QString& tag)
{
    QWidget page;
    page.setStyleSheet(QStringLiteral("background:#f3f4f6"));
    // The layout is parented to page, and the gauges added to the grid become children of page, so
    // all of them are deleted with page.
    auto* grid = new QGridLayout(&page);
    const double in[3] = {229.8, 118.0, 312.4};
    const double out[3] = {220.1, 246.0, 0.0};
    const char* phase[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        auto* gi = MakeInputVoltageGauge();
        // The English captions end in a space, so they read "Input A" and "Output A"; the Chinese
        // ones join the phase letter directly.
        gi->setCaption(QString::fromUtf8(lang == 1 ? "输入" : "Input ") + QLatin1String(phase[i]));
        gi->setValue(in[i]);
        auto* go = MakeOutputVoltageGauge();
        go->setCaption(QString::fromUtf8(lang == 1 ? "输出" : "Output ") + QLatin1String(phase[i]));
        go->setValue(out[i]);
        grid->addWidget(gi, 0, i);
        grid->addWidget(go, 1, i);
    }
    // Three columns of 200 plus 40 give 640 wide, and two rows of 160 plus 30 give 350 high.
    page.resize(3 * 200 + 40, 2 * 160 + 30);
    Save(&page, QStringLiteral("gauges-") + tag);

    TPointerGauge small;
    small.setSections(InputVoltageSections());
    small.setUnit(QStringLiteral("V"));
    small.setValue(230);
    // The first shot uses the gauge's own minimum size hint. A caption is set only before the 170
    // × 130 shot, so the smaller sizes are shown without one.
    small.resize(small.minimumSizeHint());
    Save(&small, QStringLiteral("gauge-minimum-") + tag);
    small.resize(96, 96);
    Save(&small, QStringLiteral("gauge-96-") + tag);
    small.resize(100, 110);
    Save(&small, QStringLiteral("gauge-100-") + tag);
    small.resize(136, 112);
    Save(&small, QStringLiteral("gauge-136-") + tag);
    small.setCaption(QStringLiteral("Input A"));
    small.resize(170, 130);
    Save(&small, QStringLiteral("gauge-170-") + tag);
}

// A scale and four bars at 45, 100, 128 and 170 percent are shot at their hinted width, first 160
// and then 90 pixels tall.
void LoadBars(uint8_t, const QString& tag)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->addWidget(new TLoadBarScale);
    for (double load : {45.0, 100.0, 128.0, 170.0}) {
        auto* bar = new TLoadBar;
        bar->setLoad(load);
        layout->addWidget(bar);
    }
    row.resize(row.sizeHint().width(), 160);
    Save(&row, QStringLiteral("loadbars-") + tag);
    row.resize(row.sizeHint().width(), 90);
    Save(&row, QStringLiteral("loadbars-short-") + tag);
}

void Charts(uint8_t lang, const QString& tag)
{
    // The chart gets 87 points 660 ms apart from 14:20:00, so the last one falls at 86 × 660 =
    // 56760 ms, 14:20:56.76. The three phases move on a sine with a period of about 2π × 9 ≈ 57
    // points.
    TTrendChart chart(TTrendChart::Kind::InputVoltage);
    chart.applyLanguage(LanguageOf(lang));
    const QTime t0(14, 20, 0);
    for (int i = 0; i < 87; ++i) {
        const double s = std::sin(i / 9.0);
        chart.addPoints(229 + 3 * s, 226 + 2 * s, 232 - 2 * s, t0.addMSecs(i * 660));
    }
    chart.resize(760, 300);
    Save(&chart, QStringLiteral("chart-input-") + tag);
    // The same data is shot at 500 high to show how the chart stretches vertically.
    chart.resize(760, 500);
    Save(&chart, QStringLiteral("chart-input-tall-") + tag);

    TTrendChart out(TTrendChart::Kind::OutputVoltage);
    out.applyLanguage(LanguageOf(lang));
    // The output chart gets 30 flat points covering 29 × 660 = 19140 ms.
    for (int i = 0; i < 30; ++i)
        out.addPoints(220, 220.5, 219.6, t0.addMSecs(i * 660));
    out.resize(760, 300);
    Save(&out, QStringLiteral("chart-output-") + tag);
}

void Mimics(uint8_t lang, const QString& tag)
{
    struct Shot
    {
        const char* name;
        MimicPicture picture;
        PipeFlow pipe;
        unsigned failed;
    };
    // A row with {} and 0 leaves the pipe flow and failed blocks at their defaults. battery-nopipe
    // and fault-unknown repeat a picture with nothing set around it.
    const Shot shots[] = {
        {"none", MimicPicture::None, {}, 0},
        {"standby", MimicPicture::Standby, {true, true, false, 300}, 0},
        {"online", MimicPicture::Online, {true, true, false, 420}, 0},
        {"bypass", MimicPicture::Bypass, {true, false, false, 500}, kInverterFailed},
        {"economy", MimicPicture::Economy, {true, true, false, 480}, 0},
        {"battery", MimicPicture::Battery, {true, true, true, 280}, 0},
        {"battery-nopipe", MimicPicture::Battery, {}, 0},
        {"test", MimicPicture::BatteryTest, {true, true, true, 60}, 0},
        {"fault", MimicPicture::Fault, {true, false, false, 500}, kRectifierFailed | kInverterFailed},
        {"fault-unknown", MimicPicture::Fault, {}, 0},
    };
    // One diagram is reused for every row, and each row calls all three setters before its picture
    // is taken.
    TMimicDiagram d;
    d.applyLanguage(LanguageOf(lang));
    d.resize(640, 300);
    for (const Shot& s : shots) {
        d.setPicture(s.picture);
        d.setPipe(s.pipe);
        d.setFailedBlocks(s.failed);
        Save(&d, QStringLiteral("mimic-%1-%2").arg(QLatin1String(s.name), tag));
    }
}

// The sketch page as the main window's refresh drives it, one device record per mode.
void SketchPages(uint8_t lang, const QString& tag)
{
    Language = lang;
    struct Shot
    {
        const char* name;
        uint8_t link;
        int32_t mode;
        uint16_t recState1;
        uint16_t invFault;
        double battCurr;
        double chargeCurr;
    };
    const Shot shots[] = {
        {"lost", 2, -1, 0, 0, 0, 0},          {"standby", 0, 1, 0x1200, 0, 0, 0},
        {"online", 0, 4, 0x1200, 0, 12.0, 0}, {"bypass", 0, 3, 0x1000, 0x0004, 0, 0},
        {"economy", 0, 3, 0x1200, 0, 3.0, 0}, {"battery", 0, 5, 0x1004, 0, 0, 10.7},
        {"test", 0, 6, 0x1008, 0, 0, 35.0},   {"fault", 0, 11, 0x1000, 0x0100, 0, 0},
    };
    // Each row gets a fresh panel, so nothing drawn for the previous mode carries over.
    for (const Shot& s : shots) {
        TMimicPanel panel;
        panel.applyLanguage(LanguageOf(lang));
        panel.resize(620, 340);
        // The record is default-constructed; only the link, mode, two status words and the battery
        // currents come from the row.
        DeviceRecord rec;
        rec.LinkState = s.link;
        rec.Mode = s.mode;
        rec.Status.RecState1 = s.recState1;
        rec.Status.INVFaultA1 = s.invFault;
        rec.Meas.BattCurr = s.battCurr;
        rec.Meas.BattChargeCurr = s.chargeCurr;
        // Both calls run twice, as two refreshes in a row would, with lastMimicMode kept across
        // the two rounds.
        uint8_t lastMimicMode = 0;
        for (int i = 0; i < 2; ++i) {
            panel.ShowModeAnimation(rec.Mode, rec.Status.RecState1);
            panel.ShowMimicState(rec, 2, lastMimicMode);
        }
        // For example sketch-lost-en or sketch-fault-zh.
        Save(&panel, QStringLiteral("sketch-%1-%2").arg(QLatin1String(s.name), tag));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots"), true);
    // Every widget group is shot in English first, then in Chinese, with the tag ending each file
    // name.
    for (uint8_t lang : {uint8_t(0), uint8_t(1)}) {
        const QString tag = lang == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        Gauges(lang, tag);
        LoadBars(lang, tag);
        Charts(lang, tag);
        Mimics(lang, tag);
        SketchPages(lang, tag);
    }
    std::printf("%s\n", qPrintable(g_out));
    return 0;
}
