// Renders the main window's view of all units: the "All Units" page with sixteen units in every
// state, the banner, a lost unit's data page (dashes, its last alarms greyed) and the first start
// with an empty list, in English and Chinese, at 1366 x 768 and at 1920 x 1080:
//   overview-shots [out-folder]            (default /tmp/pellor-shots)
// The port is a stand-in that reads as open; no serial line is touched.
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/program_state.h"
#include "state/user_params.h"
#include "ui/main_window/frm_main.h"
#include "shot_helpers.h"

using namespace pellor;

namespace {

using shots::TOpenPort;
struct Unit
{
    const char* name;
    int32_t mode;      // -2: lost, -3: not yet read, -4: failing replies
    uint8_t inputSupply;
    double load;
    int alarm;         // an alarm code, 0 for none
};

void Fill(DeviceRecord& rec, const Unit& u)
{
    rec.LinkState = kLinkOk;
    rec.FailCount = 0;
    rec.Mode = u.mode;
    rec.InputSupply = u.inputSupply;
    MeasurementBlock& m = rec.Meas;
    m.InputVoltA = m.InputVoltB = m.InputVoltC = u.inputSupply == 2 ? 0 : 229.4;
    m.OutputVoltA = m.OutputVoltB = m.OutputVoltC = u.mode == 2 || u.mode == 1 ? 0 : 220.1;
    m.InputCurrA = m.InputCurrB = m.InputCurrC = 31.5;
    m.OutputCurrA = m.OutputCurrB = m.OutputCurrC = 28.2;
    m.LoadPctA = u.load;
    m.LoadPctB = u.load - 7;
    m.LoadPctC = u.load - 3;
    m.OutputFreq = 50.0;
    m.BattCapacity = u.inputSupply == 2 ? 64 : 100;
    m.BattBackupTime = u.inputSupply == 2 ? 23 : 58;
    rec.AlarmCount = 0;
    if (u.alarm != 0) {
        rec.AlarmCount = 1;
        rec.AlarmList[0] = {u.alarm, 1};
    }
    if (u.mode == -2) {
        rec.LinkState = kLinkLost;
        rec.FailCount = 10;
    } else if (u.mode == -3) {
        rec.LinkState = kLinkLost;
        rec.Mode = -1;
    } else if (u.mode == -4) {
        rec.LinkState = kLinkError;
        rec.Mode = 4;
    }
}

// The window over the listed units, in the language set, on the open port.
void Show(TFrmMain& window, TOpenPort& port)
{
    window.SetPortAccess(&port);
    window.SetExitQuestion([] { return true; });
    window.ApplyLanguage();
    window.ApplyProtocolLayout();
    window.RebuildTree();
    window.show();
}

void Refresh(TFrmMain& window)
{
    for (int t = 0; t < 66; ++t)
        window.Timer1Timer();
}

void Save(QWidget& window, const QString& file)
{
    shots::Settle(250);
    if (!window.grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots"), true);
    QTemporaryDir home;
    qputenv("PELLOR5000_HOME", home.path().toLocal8Bit());

    const Unit units[] = {
        {"Server room A", 4, 1, 62, 0},  {"Server room B", 5, 2, 58, 270}, {"Workshop", 4, 1, 71, 0},
        {"Lab", -2, 0, 0, 0},            {"Office 1", 4, 1, 35, 0},        {"Office 2", 3, 1, 81, 0},
        {"Hall north", 11, 1, 0, 65},    {"Hall south", 4, 1, 44, 385},    {"Store", 2, 1, 0, 0},
        {"Gate", -4, 1, 22, 0},          {"Roof", 6, 2, 30, 0},            {"Plant 1", 4, 1, 66, 0},
        {"Plant 2", -3, 0, 0, 0},        {"Plant 3", 8, 1, 52, 0},         {"Control room", 4, 1, 49, 0},
        {"Pump house", 5, 2, 73, 0},
    };
    const int count = int(std::size(units));
    const struct
    {
        const char* tag;
        QSize size;
    } sizes[] = {{"1366x768", QSize(1366, 768)}, {"1920x1080", QSize(1920, 1080)}};

    for (uint8_t lang : {uint8_t(0), uint8_t(1)}) {
        const QString tag = lang == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        for (const auto& size : sizes) {
            ResetProgramState();
            Language = lang;
            PortInfo.Protocol = 2;
            for (int i = 0; i < count; ++i) {
                EquipmentList.Entries[i].Address = uint8_t(i + 1);
                EquipmentList.Entries[i].Name = MakeEquipmentName(units[i].name);
            }
            EquipmentList.Count = count;

            TOpenPort port;
            TFrmMain window;
            Show(window, port);
            window.resize(size.size);
            // The lost unit was answering, with an alarm, before it went quiet.
            Fill(DeviceTable[4], {"Lab", 4, 1, 40, 259});
            for (int i = 0; i < count; ++i)
                if (i != 3)
                    Fill(DeviceTable[i + 1], units[i]);
            Refresh(window);
            Fill(DeviceTable[4], units[3]);
            Refresh(window);
            window.ShowOverview();
            Save(window, QStringLiteral("%1/overview-all-units-%2-%3.png").arg(out, QLatin1String(size.tag), tag));

            window.ShowUnitPages(4);
            Refresh(window);
            Save(window, QStringLiteral("%1/overview-lost-unit-data-%2-%3.png").arg(out, QLatin1String(size.tag), tag));
            window.ShowUnitPages(2);
            Refresh(window);
            Save(window,
                 QStringLiteral("%1/overview-on-battery-data-%2-%3.png").arg(out, QLatin1String(size.tag), tag));
        }

        // The first start: nothing listed yet.
        ResetProgramState();
        Language = lang;
        TOpenPort port;
        TFrmMain window;
        Show(window, port);
        Refresh(window);
        Save(window, QStringLiteral("%1/overview-first-start-%2.png").arg(out, tag));
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
