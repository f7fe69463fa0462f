// The program's entry: the single-instance test, the windows in their start order, and the
// stop that follows the main window's close.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <exception>
#include <memory>

#include "platform/single_instance.h"
#include "ui/app_shell/frm_com_port.h"
#include "ui/app_shell/instance_activation.h"
#include "ui/app_shell/screenshot_request.h"
#include "ui/app_shell/termination_signals.h"
#include "ui/app_style.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/painted_icons.h"
#include "ui/message_texts.h"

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
    // An older monitor that is already running is brought forward instead of starting twice.
    if (ActivateRunningInstance("Pellor 4000"))
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pellor5000"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pellor 5000"));
    QApplication::setDesktopFileName(QStringLiteral("pellor5000"));
    QApplication::setWindowIcon(AppIcon());
    ApplyAppStyle(app);

    TFrmMain frmMain;
    TInstanceActivation activation("Pellor 5000", &frmMain);
    TTerminationSignals termination;
    QObject::connect(&termination, &TTerminationSignals::Terminated, &frmMain, &TFrmMain::ShutdownWithoutAsking);

    try {
        frmMain.FormCreate();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
        return 1;
    }

    // The communication window stays hidden; it logs the program start and opens the port.
    bool portFailedAtStart = false;
    auto frmCom = std::make_unique<TFrmCom>([&portFailedAtStart](const std::exception&) {
        QMessageBox::warning(nullptr, QApplication::applicationDisplayName(), MessageTexts[kMsgOpenPortError]);
        portFailedAtStart = true;
    });
    TFrmComPort port(*frmCom);
    frmMain.SetPortAccess(&port);
    frmMain.SetTraceConsole(frmCom.get());
    // After the port error the user picks a port before the main window is used.
    if (portFailedAtStart)
        frmMain.RunSoftwareParaDialog();

    CentreOnScreen(frmMain);
    frmMain.show();
    ScheduleScreenshotFromEnvironment(frmMain);
    const int result = app.exec();

    // Reverse order of creation: the communication window logs the program close, then the
    // main window frees the log stores.
    frmMain.SetPortAccess(nullptr);
    frmCom.reset();
    return result;
}
