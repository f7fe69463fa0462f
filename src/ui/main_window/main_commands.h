#pragma once
// What the main menu and the tool bar do: one handler per entry. The windows they open are
// made here (the event log viewer and the user settings view once, kept; the others anew).
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "state/language.h"

class QWidget;

namespace pellor {

class TFrmEventLog;
class TFrmUserSet;
class TPortAccess;

class TMainCommands : public QObject
{
    Q_OBJECT
public:
    // window: the parent of the dialogs; applyLanguage and applyProtocolLayout redo the
    // window after the operator chose a language or changed the port's protocol.
    TMainCommands(QWidget* window, std::function<void()> applyLanguage, std::function<void()> applyProtocolLayout);
    ~TMainCommands() override;

    void SetPortAccess(TPortAccess* port) { FPort = port; }
    void SetTraceConsole(QWidget* console) { FTraceConsole = console; }
    bool PortOpen() const;
    // The event log viewer, once opened (it follows the language with the window).
    TFrmEventLog* EventLogViewer() const { return FFrmEventLog; }

    void OpenUserSettings();      // mni101: the user settings view, for a communicating unit only
    void RunSoftwareParaDialog(); // mni102, and at start-up after a port error
    void Exit();                  // mni103
    void OpenEventLog();          // mni201
    void OpenDataLog();           // mni202
    void OpenLogSetting();        // mni203
    void RunBatteryTest();        // mni301, behind the password prompt
    void RunTurnOnOff();          // mniTurnOn, behind the password prompt
    void SelectChinese();         // mni401
    void SelectEnglish();         // mni402
    void RunAboutDialog();        // mni501
    // The port button: closes the open port, or opens it with the settings read afresh.
    void TogglePort(bool opens);

private:
    void SelectLanguage(TLanguage language);

    QWidget* FWindow;
    std::function<void()> FApplyLanguage;
    std::function<void()> FApplyProtocolLayout;
    TPortAccess* FPort = nullptr;
    QPointer<QWidget> FTraceConsole;
    TFrmUserSet* FUserSet = nullptr;       // made on first use, kept afterwards
    TFrmEventLog* FFrmEventLog = nullptr;  // made on first use, freed before the log stores
};

}  // namespace pellor
