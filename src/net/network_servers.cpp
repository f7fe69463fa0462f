/*
 * Creates the NUT and metrics servers that the settings enable, keeping each only if it listens.
 * Both get the same view function, which builds a TFeedView at call time from the global
 * EquipmentList, PortInfo and device table. FReplyClock holds each unit's last reply time: Start
 * seeds it from the table, ReplyCounted moves it forward, and View reads it. Start therefore needs
 * the equipment list and device table in place.
 */
#include "net/network_servers.h"

#include <chrono>

#include "equipment/equipment_list.h"
#include "log/event_log.h"
#include "log/event_triggers.h"
#include "net/metrics_server.h"
#include "net/nut_server.h"
#include "platform/version.h"
#include "protocol/device_table.h"
#include "protocol/operating_mode.h"
#include "state/user_params.h"

namespace pellor {

namespace {

double UnixNow()
{
    // Seconds since the Unix epoch, with the fraction kept.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void LogServerFailure()
{
    // Without an event log, the failure shows only in the warning.
    if (EventLog != nullptr)
        EventLog->AddProgramEvent(kTriggerNetworkServerFailed);
}

}  // namespace

TNetworkServers::TNetworkServers(TNetworkSettings settings, std::function<bool()> portOpen, QObject* parent)
    : QObject(parent), FSettings(std::move(settings)), FPortOpen(std::move(portOpen))
{
    // Resolved once here, so View never calls gethostname per request.
    FSettings.SiteName = SiteNameOf(FSettings);
}

TNetworkServers::~TNetworkServers() = default;

QStringList TNetworkServers::Start()
{
    QStringList problems;
    // The view captures this; the servers are owned by members and go with this object, so it
    // never outlives them.
    const auto view = [this] { return View(); };
    if (FSettings.NutEnabled) {
        NutServerFacts facts;
        facts.Version = "Pellor 5000 Monitor " + GetVersionString("FileVersion") + " (read-only NUT server)";
        facts.User = FSettings.NutUser;
        facts.Password = FSettings.NutPassword;
        auto nut = std::make_unique<TNutServer>(view, facts);
        const QString error = nut->Listen(QString::fromStdString(FSettings.NutListen), FSettings.NutPort);
        // On error the unique_ptr drops the server at the end of the block, so a failed server
        // never lingers.
        if (error.isEmpty())
            FNut = std::move(nut);
        else
            problems << QStringLiteral("NUT server: %1").arg(error);
    }
    if (FSettings.MetricsEnabled) {
        auto metrics = std::make_unique<TMetricsServer>(view);
        const QString error = metrics->Listen(QString::fromStdString(FSettings.MetricsListen), FSettings.MetricsPort);
        if (error.isEmpty())
            FMetrics = std::move(metrics);
        else
            problems << QStringLiteral("Metrics server: %1").arg(error);
    }
    for (const QString& problem : problems) {
        // The error stream reaches a service's journal, where no box is seen.
        qWarning("pellor5000: %s", qUtf8Printable(problem));
        LogServerFailure();
    }
    // The counts so far are the base the engine's later replies rise from.
    if (FNut || FMetrics) {
        // Seeded only when some server listens, since nothing reads the clock otherwise.
        const double now = UnixNow();
        for (int i = 0; i < EquipmentList.Count; ++i)
            FReplyClock.Observe(DeviceAt(EquipmentList.Entries[static_cast<size_t>(i)].Address), now);
    }
    return problems;
}

void TNetworkServers::ReplyCounted(const DeviceRecord& rec)
{
    FReplyClock.Observe(rec, UnixNow());
}

TFeedView TNetworkServers::View() const
{
    TFeedView view;
    view.SiteName = FSettings.SiteName;
    view.PortName = PortInfo.ComName;
    // An empty FPortOpen counts as a closed port.
    view.PortOpen = FPortOpen && FPortOpen();
    view.Protocol = PortInfo.Protocol;
    view.Units.reserve(EquipmentList.Count);
    for (int i = 0; i < EquipmentList.Count; ++i) {
        const EquipmentEntry& entry = EquipmentList.Entries[static_cast<size_t>(i)];
        const DeviceRecord& rec = DeviceAt(entry.Address);
        TFeedUnit unit;
        unit.Address = entry.Address;
        unit.Name = EquipmentDisplayName(entry.Name);
        unit.LinkState = rec.LinkState;
        // A unit counts as decoded once its mode has been read.
        unit.Decoded = rec.Mode != kModeNotRead;
        unit.Unanswered = rec.Unanswered;
        // Points into the device table, so the record is read when a reply is built.
        unit.Record = &rec;
        unit.LastReplyTime = FReplyClock.LastReply(entry.Address);
        view.Units.push_back(std::move(unit));
    }
    return view;
}

}  // namespace pellor
