#include "app/headless_run.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "log/data_log.h"
#include "log/event_log.h"
#include "net/network_servers.h"
#include "platform/app_folder.h"
#include "platform/com_name.h"
#include "service/comm_host.h"
#include "service/core_session.h"
#include "service/folder_instance.h"
#include "service/termination_signals.h"
#include "state/user_params.h"

namespace pellor {

namespace {

void Say(const std::string& text)
{
    std::fprintf(stderr, "pellor5000: %s\n", text.c_str());
}

void Say(const char* text)
{
    Say(std::string(text));
}

void Say(const QString& text)
{
    Say(text.toLocal8Bit().toStdString());
}

// A log store that cannot write is told when it begins failing and when it writes again.
void WatchHealth(TWriteHealth& health, const std::string& source)
{
    health.OnChange = [source](const std::string& failure) {
        Say(failure.empty() ? source + ": writing again" : source + ": " + failure);
    };
}

// Which device the port name leads to, so the journal shows what is being opened.
std::string PortLine()
{
    const std::string& name = PortInfo.ComName;
    const std::optional<std::string> device = ComDevicePath(name);
    if (!device)
        return "port " + name + " names no port number: the port stays closed";
    return "port " + name + " (" + (device->empty() ? std::string("no such device") : *device) + "), protocol " +
           std::to_string(PortInfo.Protocol) + ", " + std::to_string(PortInfo.BaudRate) + " baud";
}

}  // namespace

int RunHeadless(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellor 5000"));

    std::string appFolder;
    try {
        appFolder = AppFolder();
    } catch (const std::exception& e) {
        Say(std::string("cannot start: ") + e.what());
        return 1;
    }
    // Before anything is logged: a refused second start leaves the running one's logs alone.
    TFolderInstance instance(appFolder);
    if (instance.HeldByAnother()) {
        Say("another monitor already runs on the app folder " + appFolder);
        return 1;
    }
    if (!instance.IsHeld()) {
        Say("cannot lock the app folder " + appFolder + " against a second monitor: " + instance.Problem());
        return 1;
    }

    std::unique_ptr<TTerminationSignals> termination;
    try {
        termination = std::make_unique<TTerminationSignals>();
        QObject::connect(termination.get(), &TTerminationSignals::Terminated, &app,
                         [] { QCoreApplication::exit(0); });
    } catch (const std::exception& e) {
        Say(std::string("termination signals are not watched: ") + e.what());
    }

    std::unique_ptr<TCoreSession> core;
    try {
        core = std::make_unique<TCoreSession>();
    } catch (const std::exception& e) {
        Say(std::string("cannot start: ") + e.what());
        return 1;
    }
    for (const QString& problem : core->Problems())
        Say(problem);
    // Watched before the host logs the program start, which may already fail.
    if (EventLog != nullptr)
        WatchHealth(EventLog->Health, "Event log");
    if (DataLog != nullptr)
        WatchHealth(DataLog->Health, "Data log");
    Say("running without a window; app folder " + appFolder + "; " + PortLine());

    // A port that cannot be opened is told and tried again on its own: an adapter plugged in
    // late, or a bridge that starts after us, is picked up without a restart.
    bool portFailed = false;
    auto host = std::make_unique<TCommHost>([&portFailed](const std::exception& e) {
        Say(PortInfo.ComName + ": " + e.what() + "; trying again on its own");
        portFailed = true;
    });
    if (portFailed)
        host->Engine().RetryOpen();
    host->OnHandlerError = [](const std::exception& e) { Say(std::string("Poll engine: ") + e.what()); };
    host->OnHandlerRecovered = [] { Say("Poll engine: running again"); };

    // The network feeds read the device table the host's engine fills. A port they cannot listen
    // on is said on the error stream and logged; the monitor runs on without that feed.
    auto networkServers = std::make_unique<TNetworkServers>(LoadNetworkSettings(SettingsPath()),
                                                            [&host] { return host->IsCommOpen(); });
    networkServers->Start();
    host->Engine().OnReplyCounted = [servers = networkServers.get()](const DeviceRecord& rec) {
        servers->ReplyCounted(rec);
    };

    const int result = app.exec();

    // Reverse order of creation: the host logs the program close and closes the port, then the
    // session frees the log stores. The feeds go first: they ask the host about the port.
    host->Engine().OnReplyCounted = nullptr;
    networkServers.reset();
    host.reset();
    if (EventLog != nullptr && !EventLog->LastEventWritten())
        Say("The program close was not logged: " + EventLog->Health.Failure());
    core.reset();
    Say("stopped");
    return result;
}

}  // namespace pellor
