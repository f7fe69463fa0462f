#pragma once
// Tells the desktop when a unit goes on battery, comes back to mains, raises an alarm, or is lost
// and found again (freedesktop notifications over the session bus), and keeps a tray icon in
// the colour of the worst state with the banner's words as its tooltip. Without a session bus
// or a tray it does nothing and says nothing.
#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <map>
#include <optional>
#include <vector>

#include "ui/notify/notify_rules.h"
#include "ui/overview/overview_row.h"
#include "ui/overview/site_summary.h"
#include "ui/overview/unit_watch.h"
#include "state/language.h"

class QSystemTrayIcon;
class QWidget;

namespace pellor {

class TSiteView;

class TDesktopSignals : public QObject
{
    Q_OBJECT
public:
    // bus: where the notification server is looked for; nothing sends no notification. The tray
    // icon is made when the desktop has a tray; a click on it raises the window.
    TDesktopSignals(QWidget* window, std::optional<QDBusConnection> bus, QObject* parent = nullptr);
    ~TDesktopSignals() override;

    // The user's session bus, only when the session names one (never a bus started for us).
    static std::optional<QDBusConnection> SessionBus();
    // [Notify] Enabled in the settings file; 1 when it is not there.
    static bool EnabledInSettings();

    // Follows the refreshes of a main window's view of all units.
    void Watch(TSiteView* site);
    void Follow(const std::vector<OverviewRow>& rows, const TUnitWatch& watch, const SiteSummary& summary,
                const QDateTime& now, TLanguage language);

    int NotificationsSent() const { return FSent; }
    QSystemTrayIcon* Tray() const { return FTray; }

private:
    void Send(const QString& summary, const QString& body);
    void ShowInTray(const SiteSummary& summary, TLanguage language);

    QWidget* FWindow;
    std::optional<QDBusConnection> FBus;
    QSystemTrayIcon* FTray = nullptr;
    std::map<uint8_t, UnitSnapshot> FBefore;
    TNotifyLimiter FLimiter;
    std::optional<UnitState> FTrayState;
    QString FTrayText;
    int FSent = 0;
};

}  // namespace pellor
