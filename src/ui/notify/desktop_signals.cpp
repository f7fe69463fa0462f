/*
 * Turns site refreshes into desktop notifications and a tray icon state. Watch ties a TSiteView's
 * Refreshed signal to Follow. Follow first updates the tray, then compares each unit's state and
 * alarms with the snapshot kept in FBefore from the previous refresh. NotifyEvents decides what
 * changed, and TNotifyLimiter throttles each unit and kind before Send posts a Notify call on the
 * bus. A unit's first refresh only records its snapshot; sending is skipped without a connected
 * bus and the tray update without a tray.
 */
#include "ui/notify/desktop_signals.h"

#include <QApplication>
#include <QDBusMessage>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdlib>

#include "platform/app_folder.h"
#include "platform/ini_file.h"
#include "ui/common/painted_icons.h"
#include "ui/overview/site_view.h"
#include "ui/overview/unit_state_icon.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

// The notification server's interface has the same name as its service.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

TDesktopSignals::TDesktopSignals(QWidget* window, std::optional<QDBusConnection> bus, QObject* parent)
    : QObject(parent), FWindow(window), FBus(std::move(bus))
{
    setObjectName(QStringLiteral("DesktopSignals"));
    // Without a tray FTray stays null, and ShowInTray then returns at once.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    FTray = new QSystemTrayIcon(AppIcon(), this);
    FTray->setObjectName(QStringLiteral("TrayIcon"));
    connect(FTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a single click or a double click raises the window, and only while it still exists.
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
            return;
        if (!FWindow)
            return;
        if (FWindow->isMinimized())
            FWindow->showNormal();
        FWindow->show();
        FWindow->raise();
        FWindow->activateWindow();
    });
    FTray->show();
}

TDesktopSignals::~TDesktopSignals() = default;

std::optional<QDBusConnection> TDesktopSignals::SessionBus()
{
    // Only a bus the session names: asking without one may start a bus of its own.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty address is treated the same as no address.
    if (address == nullptr || *address == '\0')
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

bool TDesktopSignals::EnabledInSettings()
{
    try {
        // A missing key reads as 1, and any exception while reading also counts as enabled.
        return IniFile(SettingsPath()).ReadInteger("Notify", "Enabled", 1) != 0;
    } catch (...) {
        return true;
    }
}

void TDesktopSignals::Watch(TSiteView* site)
{
    connect(site, &TSiteView::Refreshed, this,
            [this, site](const std::vector<OverviewRow>& rows, const SiteSummary& summary) {
                Follow(rows, site->Watch(), summary, QDateTime::currentDateTime(), site->Language());
            });
}

void TDesktopSignals::Follow(const std::vector<OverviewRow>& rows, const TUnitWatch& watch, const SiteSummary& summary,
                             const QDateTime& now, TLanguage language)
{
    ShowInTray(summary, language);
    for (const OverviewRow& row : rows) {
        // Pairs the row's state with the alarms the watch holds for the same address.
        UnitSnapshot snap{row.state, watch.At(row.address).alarms};
        auto before = FBefore.find(row.address);
        if (before != FBefore.end()) {
            for (const NotifyEvent& event : NotifyEvents(before->second, snap))
                if (FLimiter.Allow(row.address, event.kind, now))
                    Send(NotifySummary(row.name, row.address, language), NotifyBody(event, language));
            // The snapshot is replaced even when the limiter held events back, so a dropped event
            // is not sent again on a later refresh.
            before->second = std::move(snap);
        } else {
            // The first sighting of an address only sets the baseline and produces no events.
            FBefore.emplace(row.address, std::move(snap));
        }
    }
}

void TDesktopSignals::Send(const QString& summary, const QString& body)
{
    if (!FBus || !FBus->isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // Notify arguments: application name, replaces-id 0 for a new notification, icon name,
    // summary, body, no actions, no hints, and an expiry of -1 to leave the timeout to the server.
    call << QApplication::applicationDisplayName() << uint(0) << QStringLiteral("pellor5000") << summary << body
         << QStringList() << QVariantMap() << int(-1);
    // Sent without waiting for the answer: the refresh never stalls on the desktop.
    if (FBus->send(call))
        ++FSent;
}

void TDesktopSignals::ShowInTray(const SiteSummary& summary, TLanguage language)
{
    if (!FTray)
        return;
    // With no troubled unit the tray goes back to the application icon.
    const std::optional<UnitState> worst = WorstTrouble(summary);
    QString text = SiteSummaryText(summary, language);
    if (text.isEmpty())
        text = PickText({"All units normal", "全部设备正常"}, language);
    // The icon and tooltip are set only when they change, compared with the state and text from
    // the last refresh.
    if (worst != FTrayState)
        FTray->setIcon(worst ? UnitStateIcon(*worst) : AppIcon());
    if (text != FTrayText)
        FTray->setToolTip(QApplication::applicationDisplayName() + QStringLiteral("\n") + text);
    FTrayState = worst;
    FTrayText = text;
}

}  // namespace pellor
