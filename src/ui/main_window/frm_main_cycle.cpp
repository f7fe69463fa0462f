// The main window's refresh cycle: the 10 ms tick, the work tick and the full refresh.
#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QTime>

#include "engine/poll_engine.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/graph_page.h"
#include "ui/main_window/main_menu.h"
#include "ui/main_window/port_access.h"
#include "ui/main_window/port_indicators.h"
#include "ui/main_window/real_time_page.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/main_window/sketch_page.h"
#include "ui/main_window/tree_panel.h"
#include "ui/overview/honest_values.h"
#include "ui/overview/site_view.h"
#include "ui/port_error_text.h"

namespace pellor {

void TFrmMain::Timer1Timer()
{
    CycleTick(false);
}

void TFrmMain::CycleTick(bool idleWork)
{
    int32_t* debugVars = FPort ? FPort->DebugVars() : nullptr;
    if (debugVars) {
        debugVars[kDebugMainTimerMs] = kTimerTickMs;
        ++debugVars[kDebugMainTicks];
    }
    const TickResult tick = FCadence.Tick();
    if (!tick.work)
        return;
    // A full refresh is never planned as idle; should one come anyway it runs in full.
    if (!idleWork || tick.full)
        WorkTick();
    if (!tick.full)
        return;
    if (debugVars)
        ++debugVars[kDebugFullRefreshes];
    const QTime now = QTime::currentTime();
    FIndicators->ShowClock(now);
    RefreshDisplay(now);
}

int TFrmMain::IdleWorkTicksAhead() const
{
    return WorkTickWouldChange() ? 0 : FCadence.WorkOnlyTicksAhead();
}

bool TFrmMain::WorkTickWouldChange() const
{
    // The diagnostic label follows the poll on every work tick.
    if (CommDebug.DebugShow || FIndicators->DevIdShown())
        return true;
    for (QWidget* w : DebugReadouts())
        if (w->isVisibleTo(w->parentWidget()))
            return true;
    // A closed port's line counts the seconds to the next reopening down by itself.
    const bool open = PortOpen();
    if (!open || !FIndicators->PortShownAs(open, OpenDevice()) || !FIndicators->LampsDark())
        return true;
    return FMenu->ModbusEntriesShown() != ModbusMenusVisible(PortInfo.Protocol);
}

void TFrmMain::WorkTick()
{
    ShowDebugReadouts(CommDebug.DebugShow);
    if (CommDebug.DebugShow) {
        const uint8_t current = EquipmentList.PollAddress;
        const uint8_t selected = GetSelDevAddr();
        FIndicators->SetDevIdText(DevIdText(current, DeviceAt(current), selected, DeviceAt(selected)));
    }

    const bool open = PortOpen();
    const int32_t retry = FPort && !open ? FPort->ReconnectSeconds() : -1;
    FIndicators->ShowPort(open, retry, open ? OpenDevice() : std::string());

    const bool modbus = ModbusMenusVisible(PortInfo.Protocol);
    if (FMenu->ModbusEntriesShown() != modbus)
        FMenu->ShowModbusEntries(modbus);
}

std::array<QWidget*, 4> TFrmMain::DebugReadouts() const
{
    const std::array<QWidget*, 3> tree = FTree->Readouts();
    return {FRealTime->Sketch()->StateReadout(), tree[0], tree[1], tree[2]};
}

void TFrmMain::ShowDebugReadouts(bool show)
{
    FIndicators->ShowDevId(show);
    for (QWidget* w : DebugReadouts())
        if (w->isVisibleTo(w->parentWidget()) != show)
            w->setVisible(show);
}

void TFrmMain::RefreshDisplay(const QTime& now)
{
    // Every unit is read before a lost one's values are cleared, so its last alarms are kept.
    const bool open = PortOpen();
    FSite->Refresh(open, QDateTime(QDate::currentDate(), now));
    for (int k = 1; k <= EquipmentList.Count; ++k)
        FTree->UpdateDeviceNode(k, open);

    // Record 0 is never a real unit: with nothing selected there is nothing to show.
    const uint8_t address = GetSelDevAddr();
    const DeviceRecord& rec = DeviceAt(address);
    // A unit lost or not yet read shows a dash for every value, never a zero, and no point.
    const bool current = ValuesAreCurrent(UnitStateOf(open, rec));
    FRealTime->Show(rec, current, PortInfo.Protocol, FSite->Watch().At(address));
    // A chart failure ends its own step only; the rest of the refresh goes on.
    try {
        FGraph->Show(address, current ? rec : WithoutMeasurements(rec), now);
    } catch (...) {
    }
    if (CommDebug.DebugShow)
        FTree->RefreshReadouts();
}

void TFrmMain::btnComClick()
{
    if (!FPort)
        return;
    if (!FIndicators->ButtonOpens()) {
        FPort->CloseCommPort();
        return;
    }
    // Opening takes the settings afresh from the file, the language with them; the window
    // follows that language at once rather than showing two.
    const uint8_t language = Language;
    LoadUserParams();
    if (Language != language)
        ApplyLanguage();
    // The engine polls with the file's protocol from now on; the window shows the same one.
    ApplyProtocolLayout();
    try {
        FPort->OpenCommPort();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(),
                              PortErrorText(QString::fromLocal8Bit(e.what()), e));
    }
}

bool TFrmMain::PortOpen() const
{
    return FPort && FPort->IsCommOpen();
}

std::string TFrmMain::OpenDevice() const
{
    if (!PortOpen())
        return std::string();
    const std::optional<TPortDevice> device = FPort->PortDevice();
    return device ? device->Opened : std::string();
}

}  // namespace pellor
