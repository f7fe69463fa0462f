#pragma once
// The network feeds of one monitor: the NUT server and the metrics endpoint as the [Network]
// settings ask for them, both serving the program-wide device table of the listed units.
// Made by the app once the engine exists, which then tells it of every reply it counts; runs on
// the main thread.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "feeds/feed_view.h"
#include "feeds/reply_clock.h"
#include "net/network_settings.h"

namespace pellor {

class TNutServer;
class TMetricsServer;

class TNetworkServers : public QObject
{
    Q_OBJECT
public:
    // portOpen tells whether the serial port is open now.
    TNetworkServers(TNetworkSettings settings, std::function<bool()> portOpen, QObject* parent = nullptr);
    ~TNetworkServers() override;

    // Starts the enabled servers. Returns one text per server that could not listen; each of
    // those is also logged as an event, and the monitor goes on without that server.
    QStringList Start();

    // The engine counted a reply of rec's unit: its reply time is now. Told by the engine at
    // each reply rather than looked for on a timer, so the servers never wake an idle monitor.
    void ReplyCounted(const DeviceRecord& rec);

    // The view the servers answer from, built now.
    TFeedView View() const;

    // The servers while they listen, else null (for tests and figures).
    const TNutServer* NutServer() const { return FNut.get(); }
    const TMetricsServer* MetricsServer() const { return FMetrics.get(); }

private:
    TNetworkSettings FSettings;
    std::function<bool()> FPortOpen;
    TReplyClock FReplyClock;
    std::unique_ptr<TNutServer> FNut;
    std::unique_ptr<TMetricsServer> FMetrics;
};

}  // namespace pellor
