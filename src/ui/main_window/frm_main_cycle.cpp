// The main window's refresh cycle: the 10 ms tick, the work tick and the full refresh.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QDateTime>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

#include "engine/poll_engine.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/main_window/clear_device_values.h"
#include "ui/main_window/frm_main.h"

#include "ui/data_age_label.h"
#include "ui/main_window/lamp.h"
#include "ui/main_window/panel_grid.h"
#include "ui/main_window/port_access.h"
#include "ui/main_window/port_retry_text.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/main_window/value_format.h"
#include "ui/main_window/value_panel.h"
#include "ui/port_error_text.h"
#include "ui/overview/honest_values.h"
#include "ui/overview/overview_row.h"
#include "ui/overview/site_view.h"
#include "ui/widgets/protocol_layout.h"

namespace pellor {

namespace {

void SetTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// Style sheets key on the "tone" property; re-polish only when it changes.
void SetTone(QWidget* w, const char* tone)
{
    if (w->property("tone").toString() == QLatin1String(tone))
        return;
    w->setProperty("tone", QString::fromLatin1(tone));
    w->style()->unpolish(w);
    w->style()->polish(w);
}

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

void TFrmMain::WorkTimerTimeout()
{
    for (int i = 0; i < kTicksPerWork; ++i)
        Timer1Timer();
}

void TFrmMain::SkipIdleWorkTicks(int n)
{
    for (int i = 0; i < n * kTicksPerWork; ++i)
        CycleTick(true);
}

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
    StatusPanels[4]->setText(now.toString(QStringLiteral("hh:mm:ss")));
    RefreshDisplay(now);
}

int TFrmMain::IdleWorkTicksAhead() const
{
    return WorkTickWouldChange() ? 0 : FCadence.WorkOnlyTicksAhead();
}

bool TFrmMain::WorkTickWouldChange() const
{
    // The diagnostic label follows the poll on every work tick.
    if (CommDebug.DebugShow || FDevIdAction->isVisible())
        return true;
    for (QWidget* w : DebugReadouts())
        if (w->isVisibleTo(w->parentWidget()))
            return true;
    // A closed port's line counts the seconds to the next reopening down by itself.
    const bool open = PortOpen();
    if (!open)
        return true;
    if (FPortLine != TPortLine{open, -1, PortInfo.ComName, Language, OpenDevice()})
        return true;
    if (StatusPanels[1]->text() != FPortLineText || btnCom->text() != FPortCaption)
        return true;
    if (TxLedTicks != 0 || RxLedTicks != 0 || iLedTx->IsLit() || iLedRx->IsLit())
        return true;
    return FModbusMenusShown != ModbusMenusVisible(PortInfo.Protocol);
}

void TFrmMain::WorkTick()
{
    ShowDebugReadouts(CommDebug.DebugShow);
    if (CommDebug.DebugShow)
        UpdateDevIdLabel();

    const bool open = PortOpen();
    const int32_t retry = FPort && !open ? FPort->ReconnectSeconds() : -1;
    // The texts change only with the port's state, its name or the language; the widgets are
    // still compared every tick, so a text set elsewhere is put right as before.
    const TPortLine line{open, retry, PortInfo.ComName, Language, open ? OpenDevice() : std::string()};
    if (line != FPortLine) {
        FPortLine = line;
        const QString com = QString::fromStdString(line.comName);
        const QString device = QString::fromStdString(line.device);
        const QString text = retry >= 0 ? PortRetryText(com, retry) : PortPanelText(open, com, device);
        // A long device path is shortened in its middle; the tooltip has it whole.
        QLabel* panel = StatusPanels[1];
        FPortLineText = panel->fontMetrics().elidedText(text, Qt::ElideMiddle, panel->maximumWidth() - 6);
        panel->setToolTip(FPortLineText == text ? QString() : text);
        FPortCaption = PortButtonCaption(open);
    }
    SetTextIfChanged(StatusPanels[1], FPortLineText);
    if (btnCom->text() != FPortCaption)
        btnCom->setText(FPortCaption);

    iLedTx->SetLit(LampStep(TxLedTicks));
    iLedRx->SetLit(LampStep(RxLedTicks));

    const bool modbus = ModbusMenusVisible(PortInfo.Protocol);
    if (FModbusMenusShown != modbus) {
        FModbusMenusShown = modbus;
        mni101->setVisible(modbus);
        mni300->menuAction()->setVisible(modbus);
        mni301->setVisible(modbus);
        mniTurnOn->setVisible(modbus);
    }
}

std::array<QWidget*, 4> TFrmMain::DebugReadouts() const
{
    return {lblUpsState, edtTreeData, edtArrEq, edtNode};
}

void TFrmMain::ShowDebugReadouts(bool show)
{
    if (FDevIdAction->isVisible() != show) {
        FDevIdAction->setVisible(show);
        lblDevID->setVisible(show);
    }
    for (QWidget* w : DebugReadouts())
        if (w->isVisibleTo(w->parentWidget()) != show)
            w->setVisible(show);
}

void TFrmMain::UpdateDevIdLabel()
{
    const uint8_t current = EquipmentList.PollAddress;
    const uint8_t selected = GetSelDevAddr();
    lblDevID->setText(DevIdText(current, DeviceAt(current), selected, DeviceAt(selected)));
}

void TFrmMain::RefreshDisplay(const QTime& now)
{
    // Every unit is read before a lost one's values are cleared, so its last alarms are kept.
    FSite->Refresh(PortOpen(), QDateTime(QDate::currentDate(), now));
    for (int k = 1; k <= EquipmentList.Count; ++k)
        UpdateDeviceNode(k);

    // Record 0 is never a real unit: with nothing selected there is nothing to show.
    DeviceRecord& rec = DeviceAt(GetSelDevAddr());
    // A unit lost or not yet read shows a dash for every value, never a zero.
    const bool current = ValuesAreCurrent(UnitStateOf(PortOpen(), rec));
    DeviceRecord blank;
    if (!current)
        blank = WithoutMeasurements(rec);
    const DeviceRecord& shown = current ? rec : blank;
    FDataAge->Show(rec, PollRounds, Language);

    // A bad value or a chart failure ends its own step only; the rest of the refresh goes on.
    std::vector<DataPageValue> values;
    try {
        values = DataPageValues(rec);
        if (!current)
            BlankDataPageValues(values);
        RefreshInputValues(values);
        RefreshInputGraphics(shown, now);
    } catch (...) {
    }
    try {
        RefreshOutputValues(values);
        RefreshOutputGraphics(shown, now);
    } catch (...) {
    }

    ShowModeAnimation(rec.Mode);
    RefreshSupplyAndStatus(rec);
    if (!current) {
        for (QLabel* supply : {stInputPowerSupply, stUpsPowerSupply}) {
            SetTextIfChanged(supply, NoValueText());
            SetTone(supply, "none");
        }
    }
    if (current)
        RefreshAlarmBox(rec);
    else
        RefreshStaleAlarmBox(GetSelDevAddr());
    RefreshMimicAndPipe(rec);
    if (CommDebug.DebugShow)
        RefreshTreeReadouts();
}

void TFrmMain::RefreshInputValues(const std::vector<DataPageValue>& values)
{
    for (const DataPageValue& v : values) {
        const QString control = QString::fromLatin1(v.control);
        if (control.startsWith(QLatin1String("stInput")))
            Panels[control]->SetNumber(v.number);
    }
}

void TFrmMain::RefreshOutputValues(const std::vector<DataPageValue>& values)
{
    for (const DataPageValue& v : values) {
        const QString control = QString::fromLatin1(v.control);
        if (control.startsWith(QLatin1String("stInput")))
            continue;
        if (control.startsWith(QLatin1String("stLoadPer_"))) {
            const int phase = control.back().unicode() - 'A';
            const bool known = v.number != NoValueText();
            SetTextIfChanged(FLoadNumbers[phase], known ? v.number + QStringLiteral(" %") : v.number);
            continue;
        }
        Panels[control]->SetNumber(v.number);
    }
}

void TFrmMain::RefreshSupplyAndStatus(const DeviceRecord& rec)
{
    const int32_t setMode = rec.Settings.SetMode;
    if (auto text = InputSupplyText(rec.InputSupply)) {
        SetTextIfChanged(stInputPowerSupply, *text);
        SetTone(stInputPowerSupply, ToneName(InputSupplyTone(rec.InputSupply)));
    }
    if (auto text = UpsSupplyText(rec.UpsSupply, setMode)) {
        SetTextIfChanged(stUpsPowerSupply, *text);
        SetTone(stUpsPowerSupply, ToneName(UpsSupplyTone(rec.UpsSupply, setMode)));
    }

    const StatusBlock& s = rec.Status;
    const std::pair<const char*, QString> words[] = {
        {"lblRecState", StatusWordPair(s.RecState1, s.RecState2)},
        {"lblRecAlarm", StatusWordPair(s.RecAlarm1, s.RecAlarm2)},
        {"lblRecFaultA", StatusWordPair(s.RecFaultA1, s.RecFaultA2)},
        {"lblRecFaultB", StatusWordPair(s.RecFaultB1, s.RecFaultB2)},
        {"lblINVState", StatusWordPair(s.INVState1, s.INVState2)},
        {"lblINVAlarm", StatusWordPair(s.INVAlarm1, s.INVAlarm2)},
        {"lblINVFaultA", StatusWordPair(s.INVFaultA1, s.INVFaultA2)},
        {"lblINVFaultB", StatusWordPair(s.INVFaultB1, s.INVFaultB2)},
        {"lblECUState", StatusWordPair(s.ECUState1, s.ECUState2)},
        {"lblECUAlarm", StatusWordPair(s.ECUAlarm1, s.ECUAlarm2)},
        {"lblECUFaultA", StatusWordPair(s.ECUFaultA1, s.ECUFaultA2)},
        {"lblECUFaultB", StatusWordPair(s.ECUFaultB1, s.ECUFaultB2)},
        {"lbSysState", SysWordText(s.SysState, PortInfo.Protocol)},
        {"lbSysAlarm", SysWordText(s.SysAlarm, PortInfo.Protocol)},
    };
    for (const auto& [name, text] : words)
        SetTextIfChanged(CodeLabels[QString::fromLatin1(name)], text);
    SetTextIfChanged(lblUpsState, UpsStateText(rec));
}

void TFrmMain::RefreshAlarmBox(const DeviceRecord& rec)
{
    const QString text = AlarmBoxLines(rec).join(QLatin1Char('\n'));
    if (!MemoAlarm->styleSheet().isEmpty())
        MemoAlarm->setStyleSheet(QString());
    if (MemoAlarm->toPlainText() != text)
        MemoAlarm->setPlainText(text);
    SetTone(grpAlarm, text.isEmpty() ? "none" : "alarm");
}

void TFrmMain::ApplyProtocolLayout()
{
    pellor::ApplyProtocolLayout({lblProtocol, Panels[QStringLiteral("stBattCapa")],
                                 Panels[QStringLiteral("stBattLivingTime")], bsSkinPageControl2, bsSkinTabSheet3},
                                PortInfo.Protocol);
    FPanelGrid->Reflow();
    lblProtocol->setToolTip(lblProtocol->text());
}

void TFrmMain::btnComClick()
{
    if (!FPort)
        return;
    if (!PortButtonOpens(btnCom->text())) {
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

}  // namespace pellor
