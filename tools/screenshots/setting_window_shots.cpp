// Renders the setting dialog (a choice row, a number row, a switch row and the status line) and
// the user settings view, in English and Chinese, into PNG files:
//   setting-window-shots [out-folder]    (default /tmp/pellor-shots/settings)
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "shot_helpers.h"
#include "protocol/link_state.h"
#include "state/command_queue.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "ui/settings/frm_data_set.h"
#include "ui/settings/frm_user_set.h"

using namespace pellor;

namespace {

// Set once in main from StartShots before Shots runs; Save writes into it.
QString g_out;

void Save(QWidget* w, const QString& name)
{
    shots::Settle(200);
    shots::SaveGrab(w, g_out, name);
}

// setCurrentRow alone does not emit itemClicked, so the signal is emitted by hand and the dialog's
// click handler runs as if the row had been clicked.
void OpenRow(TFrmDataSet& dialog, int row)
{
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
}

void Shots(uint8_t lang, const QString& tag)
{
    Language = lang;
    // Emptying the queue first means the zh run does not start with the command the en run queued.
    ClearCommandQueue();
    // Both forms get a callable that always returns true.
    const auto open = [] { return true; };

    TFrmUserSet view(open);
    view.show();
    // One refresh tick is run directly, so the view has its values before it is grabbed.
    view.Timer1Timer();
    Save(&view, QStringLiteral("user-set-") + tag);
    view.hide();

    TFrmDataSet dialog(open);
    dialog.show();
    Save(&dialog, QStringLiteral("data-set-") + tag);
    OpenRow(dialog, 6);
    // The first choice of row 6 is selected and btnSetTo is clicked, which is the state the
    // choice-queued picture shows.
    dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(0);
    dialog.findChild<QPushButton*>(QStringLiteral("btnSetTo"))->click();
    Save(&dialog, QStringLiteral("data-set-choice-queued-") + tag);
    OpenRow(dialog, 11);
    Save(&dialog, QStringLiteral("data-set-number-") + tag);
    OpenRow(dialog, 19);
    Save(&dialog, QStringLiteral("data-set-switch-") + tag);
    dialog.hide();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // With perScale false no 1x or 2x subfolder is added, so the pictures go straight into the
    // folder.
    g_out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots/settings"), false);

    InitDeviceTable();
    EquipmentList.Entries[0].Address = 12;
    EquipmentList.Entries[0].Name = MakeEquipmentName("UPS-B2 Server Room");
    EquipmentList.Count = 1;
    // List item 1 at address 12 is selected, the same address whose record DeviceAt(12) returns
    // for filling below.
    EquipmentSelection.FSelItem = 1;
    EquipmentSelection.FSelDevAddr = 12;
    PortInfo.Protocol = 2;
    ModelName = "IBN0874";
    DeviceRecord& rec = DeviceAt(12);
    rec.LinkState = kLinkOk;
    SettingsBlock& s = rec.Settings;
    s.SysID = 1;
    s.SetMode = 0;
    s.VoltLevel = 230;
    s.FreqLevel = 50;
    s.ParaNum = 1;
    s.BpChg = 5;
    s.BpsFreq = 5;
    s.BpsVMax = 15;
    // Negative settings are stored as their 16-bit two's complement: -20 becomes 65516 here, and
    // -5 becomes 65531 on the next line.
    s.BpsVMin = static_cast<uint16_t>(-20);
    s.OutputVFine = static_cast<uint16_t>(-5);
    s.BattNum = 32;
    s.BattGroup = 1;
    s.BattBoostV = 235;
    s.BattFloat = 225;
    s.EodV = 175;
    s.BattCap = 100;
    s.MaxChgCurr = 10;
    s.BoostLast = 60;
    s.SwitchFlags = 0x0021;
    s.Reg40103 = 0x0020;
    s.BpsFRate = 10;
    s.OptVolt = 2;

    Shots(0, QStringLiteral("en"));
    Shots(1, QStringLiteral("zh"));
    std::printf("%s\n", qPrintable(g_out));
    return 0;
}
