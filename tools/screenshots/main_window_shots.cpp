// Renders the main window with a selected unit in each operating mode, on the data, sketch and
// graph pages, in English and Chinese, into PNG files for checking the look by eye:
//   main-window-shots [out-folder]            (default /tmp/pellor-shots)
//   QT_SCALE_FACTOR=2 main-window-shots ...   for a device pixel ratio of 2
// The port is a stand-in that reads as open; no serial line is touched.
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/program_state.h"
#include "state/user_params.h"
#include "ui/main_window/frm_main.h"
#include "shot_helpers.h"

using namespace pellor;

namespace {

using shots::TOpenPort;
using shots::Settle;

struct Unit
{
    const char* name;
    int32_t mode;
    uint16_t recState1;
    double inV, outV, load, battCurr, chargeCurr;
    uint16_t invFault;
};

void Fill(DeviceRecord& rec, const Unit& u, int step)
{
    rec.LinkState = kLinkOk;
    rec.Mode = u.mode;
    rec.Status.RecState1 = u.recState1;
    rec.Status.INVFaultA1 = u.invFault;
    const double wobble = std::sin(step / 7.0);
    MeasurementBlock& m = rec.Meas;
    m.InputVoltA = u.inV + 2 * wobble;
    m.InputVoltB = u.inV - 1.5 + wobble;
    m.InputVoltC = u.inV + 1 - wobble;
    m.InputCurrA = m.InputCurrB = m.InputCurrC = u.inV > 0 ? 41.2 : 0;
    m.OutputVoltA = u.outV + 0.4 * wobble;
    m.OutputVoltB = u.outV - 0.3;
    m.OutputVoltC = u.outV + 0.2;
    m.OutputCurrA = 38.5;
    m.OutputCurrB = 35.7;
    m.OutputCurrC = 47.9;
    m.LoadPctA = u.load;
    m.LoadPctB = u.load - 12;
    m.LoadPctC = u.load + 9;
    m.OutputFreq = 50.0;
    m.BattCapacity = 87;
    m.BattBackupTime = 42;
    m.BattTemp = 253;
    m.BattCurr = u.battCurr;
    m.BattChargeCurr = u.chargeCurr;
    rec.BattVoltP = rec.BattVoltN = 272.4;
    rec.BattChargeCurrP = rec.BattChargeCurrN = u.chargeCurr / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // StartShots takes the folder from the first argument that is not an option and adds a 1x or
    // 2x subfolder for the device pixel ratio, so runs at two scales keep separate pictures.
    const QString out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots"), true);
    QTemporaryDir home;
    // The program's home variable points at a temporary folder before any window is built;
    // QTemporaryDir deletes that folder when main returns.
    qputenv("PELLOR5000_HOME", home.path().toLocal8Bit());

    // Each row follows Unit's field order: name, mode, status word, input volts, output volts,
    // load percent, battery current, charge current and inverter fault word.
    const Unit units[] = {
        {"online", 4, 0x1200, 229.6, 220.1, 62, 8.0, 0, 0},
        {"bypass", 3, 0x1000, 231.0, 230.8, 71, 0, 0, 0x0004},
        {"economy", 3, 0x1200, 226.0, 225.9, 48, 2.0, 0, 0},
        {"battery", 5, 0x1004, 0, 219.8, 58, 0, 10.7, 0},
        {"test", 6, 0x1008, 228.0, 220.0, 45, 0, 35.0, 0},
        {"fault", 11, 0x1000, 229.0, 0, 0, 0, 0, 0x0100},
        {"standby", 1, 0x1200, 230.2, 0, 0, 0, 0, 0},
    };

    for (uint8_t lang : {uint8_t(0), uint8_t(1)}) {
        const QString tag = lang == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        for (const Unit& u : units) {
            // Language and the port protocol are set after ResetProgramState, so the reset cannot
            // undo them for this unit's window.
            ResetProgramState();
            Language = lang;
            PortInfo.Protocol = 2;
            const char* names[] = {"UPS-1 Server room", "UPS-2 Workshop", "UPS-3 Lab"};
            // Three units are listed at addresses 1 to 3, the same indices into DeviceTable that
            // the fill loop below writes.
            for (int i = 0; i < 3; ++i) {
                EquipmentList.Entries[i].Address = uint8_t(i + 1);
                EquipmentList.Entries[i].Name = MakeEquipmentName(names[i]);
            }
            EquipmentList.Count = 3;

            // The port is declared before the window, so it is destroyed after the window that
            // holds a pointer to it.
            TOpenPort port;
            TFrmMain window;
            window.SetPortAccess(&port);
            window.SetExitQuestion([] { return true; });
            window.ApplyLanguage();
            window.ApplyProtocolLayout();
            window.RebuildTree();
            // Clicking the first top-level tree item selects unit 1, whose record is filled from
            // the unit under test.
            window.TreeView1Click(window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"))->topLevelItem(0));
            window.show();
            // The 40 steps refill both records and run the refresh handler 66 times each, 2640
            // ticks in all, so every page has a history of changing values before any picture.
            for (int step = 0; step < 40; ++step) {
                Fill(DeviceTable[1], u, step);
                // Unit 2 always takes the online row, so the second tree entry has live data too.
                Fill(DeviceTable[2], units[0], step);
                for (int t = 0; t < 66; ++t)
                    window.Timer1Timer();
            }
            const struct
            {
                const char* page;
                TFrmMain::Page shown;
            } pages[] = {{"data", TFrmMain::Page::Data}, {"sketch", TFrmMain::Page::Sketch},
                         {"graph", TFrmMain::Page::Graph}};
            for (const auto& pg : pages) {
                // The sketch page is shot for every unit, but the data and graph pages only for
                // online and battery: 7 + 2 × 2 = 11 pictures per language.
                if (std::string(pg.page) != "sketch" && std::string(u.name) != "online" &&
                    std::string(u.name) != "battery")
                    continue;
                window.ShowPage(pg.shown);
                Settle(250);
                // For example out/main-graph-battery-zh.png.
                const QString file = QStringLiteral("%1/main-%2-%3-%4.png")
                                         .arg(out, QLatin1String(pg.page), QLatin1String(u.name), tag);
                if (!window.grab().save(file))
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            }
        }
    }
    // The folder is printed on stdout once all pictures are written.
    std::printf("%s\n", qPrintable(out));
    return 0;
}
