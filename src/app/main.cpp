// The program's entry: the single-instance test, the windows in their start order, and the
// stop that follows the main window's close.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "net/network_servers.h"
#include "platform/app_folder.h"
#include "state/user_params.h"
#include "platform/single_instance.h"
#include "service/comm_host.h"
#include "service/termination_signals.h"
#include "ui/app_shell/frm_com_port.h"
#include "ui/app_shell/instance_activation.h"
#include "ui/app_shell/run_error_notice.h"
#include "ui/app_shell/screenshot_request.h"
#include "ui/app_shell/termination_stop.h"
#include "ui/app_style.h"
#include "ui/frm_com.h"
#include "ui/main_window/frm_main.h"
#include "ui/common/painted_icons.h"
#include "ui/message_texts.h"
#include "ui/notify/desktop_signals.h"
#include "ui/overview/site_view.h"
#include "ui/port_error_text.h"

using namespace pellor;

namespace {

void CentreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const TCommandLine commandLine = ParseCommandLine(argc, argv);
    switch (commandLine.Mode) {
    case RunMode::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case RunMode::Invalid:
        std::fprintf(stderr, "pellor5000: %s\n%s", commandLine.Problem.c_str(), UsageText().c_str());
        return 2;
    case RunMode::Headless:
        return RunHeadless(argc, argv);
    case RunMode::Desktop:
        break;
    }

    // An older monitor that is already running is brought forward instead of starting twice.
    if (ActivateRunningInstance("Pellor 4000"))
        return 0;

    QApplication app(argc, argv);
    // The application title names the message boxes. It is set as the application name, not
    // as the display name, which the window system would append to the main window's caption.
    QApplication::setApplicationName(QStringLiteral("Pellor 5000"));
    QApplication::setDesktopFileName(QStringLiteral("pellor5000"));
    QApplication::setWindowIcon(AppIcon());
    ApplyAppStyle(app);

    TFrmMain frmMain;
    TInstanceActivation activation("Pellor 5000", &frmMain);
    TRunErrorNotice notice(&frmMain);
    QStringList startProblems;
    // A signal may come while a start-up box runs its own loop, before the main loop exists;
    // the flag keeps the main loop from starting after such a stop.
    bool terminated = false;
    std::unique_ptr<TTerminationSignals> termination;
    try {
        termination = std::make_unique<TTerminationSignals>();
        QObject::connect(termination.get(), &TTerminationSignals::Terminated, &frmMain, [&frmMain, &terminated] {
            terminated = true;
            StopOnTerminationSignal(frmMain);
        });
    } catch (const std::exception& e) {
        startProblems << QStringLiteral("Termination signals are not watched: %1").arg(QString::fromLocal8Bit(e.what()));
    }

    try {
        startProblems << frmMain.FormCreate();
    } catch (const std::exception& e) {
        // Nothing to run with: say why on the console as well, the box may not be seen.
        qCritical("Cannot start: %s", e.what());
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
        return 1;
    }
    // Watched before the communication window logs the program start, which may already fail.
    if (EventLog != nullptr)
        notice.Watch(EventLog->Health, QStringLiteral("Event log"));
    if (DataLog != nullptr)
        notice.Watch(DataLog->Health, QStringLiteral("Data log"));

    // The communication host logs the program start and opens the port; its window, the trace
    // console, stays hidden.
    bool portFailedAtStart = false;
    auto host = std::make_unique<TCommHost>([&portFailedAtStart](const std::exception& e) {
        // The box tells the operator; the error stream tells a service log what happened.
        std::fprintf(stderr, "pellor5000: %s: %s\n", PortInfo.ComName.c_str(), e.what());
        QMessageBox::warning(nullptr, QApplication::applicationDisplayName(),
                             PortErrorText(MessageTexts[kMsgOpenPortError], e));
        portFailedAtStart = true;
    });
    host->OnHandlerError = [&notice](const std::exception& e) {
        notice.Report(QStringLiteral("Poll engine"), QString::fromLocal8Bit(e.what()));
    };
    host->OnHandlerRecovered = [&notice] { notice.Report(QStringLiteral("Poll engine"), QString()); };
    auto frmCom = std::make_unique<TFrmCom>(*host);
    TFrmComPort port(*host);
    frmMain.SetPortAccess(&port);
    frmMain.SetTraceConsole(frmCom.get());
    // The network feeds read the device table the engine fills; a port they cannot listen on is
    // a start problem, and the monitor runs on without that feed.
    auto networkServers = std::make_unique<TNetworkServers>(LoadNetworkSettings(SettingsPath()),
                                                            [&port] { return port.IsCommOpen(); });
    startProblems << networkServers->Start();
    host->Engine().OnReplyCounted = [servers = networkServers.get()](const DeviceRecord& rec) {
        servers->ReplyCounted(rec);
    };
    // After the port error the user picks a port before the main window is used.
    if (portFailedAtStart && !terminated)
        frmMain.RunSoftwareParaDialog();
    // A port still missing (an adapter not plugged in yet) is tried again on its own, with the
    // growing waits of a lost port, and picked up when it appears; the status bar counts down.
    if (portFailedAtStart && !port.IsCommOpen())
        host->Engine().RetryOpen();
    // Notifications and the tray icon follow the main window's view of all units.
    std::unique_ptr<TDesktopSignals> desktopSignals;
    if (TDesktopSignals::EnabledInSettings()) {
        desktopSignals = std::make_unique<TDesktopSignals>(&frmMain, TDesktopSignals::SessionBus());
        if (auto* site = frmMain.findChild<TSiteView*>(QStringLiteral("SiteView")))
            desktopSignals->Watch(site);
    }

    int result = 0;
    if (!terminated) {
        CentreOnScreen(frmMain);
        frmMain.show();
        notice.ReportStartProblems(startProblems);
        ScheduleScreenshotFromEnvironment(frmMain);
        result = app.exec();
    }

    // Reverse order of creation: the communication host logs the program close, then the
    // main window frees the log stores.
    host->Engine().OnReplyCounted = nullptr;
    desktopSignals.reset();
    networkServers.reset();   // they ask the host about the port
    frmMain.SetPortAccess(nullptr);
    frmCom.reset();
    host.reset();
    if (EventLog != nullptr && !EventLog->LastEventWritten())
        qWarning("The program close was not logged: %s", EventLog->Health.Failure().c_str());
    return result;
}
