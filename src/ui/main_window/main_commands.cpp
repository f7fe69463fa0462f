#include "ui/main_window/main_commands.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <exception>

#include "equipment/equipment_selection.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "log/log_stores.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "state/user_params.h"
#include "ui/commands/frm_psw.h"
#include "ui/commands/frm_test.h"
#include "ui/commands/frm_turn_on.h"
#include "ui/common/port_access.h"
#include "ui/data_log/frm_data_log.h"
#include "ui/data_log/frm_data_log_set.h"
#include "ui/event_log/frm_event_log.h"
#include "ui/frm_about.h"
#include "ui/frm_software_para.h"
#include "ui/plain_message.h"
#include "ui/port_error_text.h"
#include "ui/settings/frm_user_set.h"
#include "ui/settings/setting_texts.h"

namespace pellor {

namespace {

// A window kept between openings comes to the front as it is.
void BringForward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

TMainCommands::TMainCommands(QWidget* window, std::function<void()> applyLanguage,
                             std::function<void()> applyProtocolLayout)
    : QObject(window), FWindow(window), FApplyLanguage(std::move(applyLanguage)),
      FApplyProtocolLayout(std::move(applyProtocolLayout))
{
}

TMainCommands::~TMainCommands()
{
    // The viewer reads the event log store, so it goes before the store.
    delete FFrmEventLog;
}

bool TMainCommands::PortOpen() const
{
    return PortIsOpen(FPort);
}

void TMainCommands::OpenUserSettings()
{
    if (DeviceAt(GetSelDevAddr()).LinkState != kLinkOk) {
        ShowPlainMessage(FWindow, QString::fromUtf8(Pick(kSettingTexts).NotCommunicating));
        return;
    }
    if (FUserSet == nullptr)
        FUserSet = new TFrmUserSet([this] { return PortOpen(); }, FWindow);
    BringForward(FUserSet);
    FUserSet->Timer1Timer();
}

void TMainCommands::RunSoftwareParaDialog()
{
    if (FPort == nullptr)
        return;
    TFrmSoftwarePara dialog(*FPort, FApplyProtocolLayout, FWindow);
    dialog.exec();
}

void TMainCommands::Exit()
{
    FWindow->close();
}

void TMainCommands::OpenEventLog()
{
    if (EventLog == nullptr)
        return;
    if (FFrmEventLog == nullptr)
        FFrmEventLog = new TFrmEventLog(*EventLog, FWindow);
    BringForward(FFrmEventLog);
}

// The data log viewer is modal and made anew for every opening, so it always starts at today.
void TMainCommands::OpenDataLog()
{
    if (DataLog == nullptr)
        return;
    TFrmDataLog viewer(DataLog->Dir(), FWindow);
    viewer.exec();
}

void TMainCommands::OpenLogSetting()
{
    TFrmDataLogSet dialog(FWindow);
    dialog.exec();
}

void TMainCommands::RunBatteryTest()
{
    if (!TfrmPSW::Ask(FWindow))
        return;
    TFrmTest test([this] { return PortOpen(); }, FWindow);
    test.exec();
}

void TMainCommands::RunTurnOnOff()
{
    if (!TfrmPSW::Ask(FWindow))
        return;
    TfrmTrunOn control([this] { return PortOpen(); }, FWindow);
    control.exec();
}

void TMainCommands::SelectChinese()
{
    SelectLanguage(TLanguage::Chinese);
}

void TMainCommands::SelectEnglish()
{
    SelectLanguage(TLanguage::English);
}

void TMainCommands::SelectLanguage(TLanguage language)
{
    Language = StoredLanguage(language);
    FApplyLanguage();
    // Opening the port reloads the file; a language kept only in memory would be undone by it.
    try {
        SaveUserParams();
    } catch (const std::exception& e) {
        QMessageBox::warning(FWindow, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
    }
}

void TMainCommands::TogglePort(bool opens)
{
    if (!FPort)
        return;
    if (!opens) {
        FPort->CloseCommPort();
        return;
    }
    // Opening takes the settings afresh from the file, the language with them; the window
    // follows that language at once rather than showing two.
    const TLanguage language = CurrentLanguage();
    LoadUserParams();
    if (CurrentLanguage() != language)
        FApplyLanguage();
    // The engine polls with the file's protocol from now on; the window shows the same one.
    FApplyProtocolLayout();
    try {
        FPort->OpenCommPort();
    } catch (const std::exception& e) {
        QMessageBox::critical(FWindow, QApplication::applicationDisplayName(),
                              PortErrorText(QString::fromLocal8Bit(e.what()), e));
    }
}

void TMainCommands::RunAboutDialog()
{
    TFrmAbout dialog(FTraceConsole, FWindow);
    dialog.exec();
}

}  // namespace pellor
