/*
 * Tests the notification rules, the per-unit rate limit and the desktop notifier over a real
 * session bus. The rule tests pass pairs of unit snapshots to NotifyEvents and compare only the
 * kinds that come back. They also pass times to TNotifyLimiter. The D-Bus test starts a
 * dbus-daemon of its own and exports a fake org.freedesktop.Notifications object on one
 * connection. It hands a second connection to TDesktopSignals, feeds Follow successive states and
 * times, and reads what the fake received. Two named connections are opened, and a local guard
 * disconnects them by name when the test ends.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

#include "main_window_fixture.h"
#include "ui/notify/desktop_signals.h"
#include "ui/notify/notify_rules.h"

namespace pellor::testing {
namespace {

constexpr TLanguage kEn = TLanguage::English;
constexpr TLanguage kZh = TLanguage::Chinese;

// Alarms default to none, so most cases give only the state.
UnitSnapshot Snap(UnitState state, QStringList alarms = {})
{
    return {state, std::move(alarms)};
}

// Keeps only the kinds, so a case checks which notifications come and in what order, not their
// text.
std::vector<NotifyKind> Kinds(const std::vector<NotifyEvent>& events)
{
    std::vector<NotifyKind> out;
    for (const NotifyEvent& e : events)
        out.push_back(e.kind);
    return out;
}

TEST(NotifyRules, OnlyChangesTheOperatorMustKnowAreNotified)
{
    using K = NotifyKind;
    using S = UnitState;
    struct Case
    {
        const char* what;
        UnitSnapshot before, now;
        std::vector<K> expected;
    };
    // An empty expected list means no notification. A unit never read gives neither Lost nor
    // OnBattery, Lost to OnBattery gives only Found, and a vanished alarm gives nothing.
    const Case cases[] = {
        {"mains fails", Snap(S::Online), Snap(S::OnBattery), {K::OnBattery}},
        {"mains returns", Snap(S::OnBattery), Snap(S::Online), {K::BackOnMains}},
        {"battery test is asked for", Snap(S::Online), Snap(S::BatteryTest), {}},
        {"lost", Snap(S::Online), Snap(S::Lost), {K::Lost}},
        {"lost on battery", Snap(S::OnBattery), Snap(S::Lost), {K::Lost}},
        {"found", Snap(S::Lost), Snap(S::Online), {K::Found}},
        {"never heard: nothing to lose", Snap(S::NotYetRead), Snap(S::Lost), {}},
        {"first reading on battery", Snap(S::NotYetRead), Snap(S::OnBattery), {}},
        {"found on battery: found, not a new outage", Snap(S::Lost), Snap(S::OnBattery), {K::Found}},
        {"new alarm", Snap(S::Online, {"005-01 A"}), Snap(S::Alarm, {"005-01 A", "181-01 B"}), {K::NewAlarm}},
        {"alarm gone", Snap(S::Alarm, {"005-01 A"}), Snap(S::Online), {}},
        {"alarms back with a found unit", Snap(S::Lost, {"005-01 A"}), Snap(S::Alarm, {"005-01 A"}), {K::Found}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinds(NotifyEvents(c.before, c.now)), c.expected) << c.what;
    // The detail of a NewAlarm event is appended to its body, and the summary is the name followed
    // by the address.
    EXPECT_EQ(NotifyBody({K::NewAlarm, QStringLiteral("181-01 B")}, kEn), QStringLiteral("New alarm: 181-01 B"));
    EXPECT_EQ(NotifyBody({K::OnBattery, {}}, kZh), QString::fromUtf8("电池供电"));
    EXPECT_EQ(NotifySummary(QStringLiteral("Hall A"), 3, kEn), QStringLiteral("Hall A (address 3)"));
}

// The limiter is keyed by unit and kind together, so other kinds and other units pass within the
// same window.
TEST(NotifyRules, OnePerUnitAndKindInThirtySeconds)
{
    TNotifyLimiter limiter;
    const QDateTime t0(QDate(2026, 12, 13), QTime(12, 0, 0));
    EXPECT_TRUE(limiter.Allow(1, NotifyKind::OnBattery, t0));
    // 29 s after the first OnBattery is still inside the window.
    EXPECT_FALSE(limiter.Allow(1, NotifyKind::OnBattery, t0.addSecs(29)));
    EXPECT_TRUE(limiter.Allow(1, NotifyKind::BackOnMains, t0.addSecs(1))) << "another kind";
    EXPECT_TRUE(limiter.Allow(2, NotifyKind::OnBattery, t0.addSecs(1))) << "another unit";
    // At exactly 30 s it is allowed again, so the window closes at 30 s inclusive.
    EXPECT_TRUE(limiter.Allow(1, NotifyKind::OnBattery, t0.addSecs(30)));
}

// A notification server of the test's own, on a private session bus.
class TFakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Filled in call order, so the test reads the n-th notification at index n.
    QStringList summaries;
    QStringList bodies;

public slots:
    // The parameters follow the Notifications spec's Notify: app name, replaced id, icon, summary,
    // body, actions, hints and timeout. The returned id is the running count, so each call gets a
    // new nonzero id.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap&, int)
    {
        summaries << summary;
        bodies << body;
        return uint(summaries.size());
    }
};

// dbus-daemon as a session bus of the test's own: its socket in the test's folder (never the
// desktop's bus), killed with the test.
class TPrivateBus
{
public:
    explicit TPrivateBus(const test::TempFolder& dir)
    {
        // PR_SET_PDEATHSIG has the kernel SIGKILL the daemon when the test process dies, so a
        // crashed run leaves no daemon behind.
        FDaemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // --print-address=1 writes the bus address to stdout, which is read below.
        FDaemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                       QStringLiteral("--address=unix:path=") + QString::fromStdString(dir.Path() + "bus")});
        // On failure Address stays empty and the test skips.
        if (!FDaemon.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        // Waits up to 5 s for the address line. If none comes, readLine gives an empty string and
        // the test skips as well.
        while (!FDaemon.canReadLine() && t.elapsed() < 5000)
            FDaemon.waitForReadyRead(100);
        Address = QString::fromUtf8(FDaemon.readLine()).trimmed();
    }
    // Killed and reaped for up to 2 s.
    ~TPrivateBus()
    {
        FDaemon.kill();
        FDaemon.waitForFinished(2000);
    }
    QString Address;

private:
    QProcess FDaemon;
};

// Calls to the fake arrive through the event loop, so events are processed in 20 ms slices until
// done holds or 5 s pass.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

OverviewRow UnitRow(uint8_t address, UnitState state)
{
    OverviewRow r;
    r.name = QStringLiteral("UPS-%1").arg(address);
    r.address = address;
    r.state = state;
    return r;
}

TEST(DesktopSignals, NotifiesANotificationServerOnItsSessionBusAtMostOncePerKindIn30s)
{
    App();
    test::TempFolder dir;
    TPrivateBus bus(dir);
    if (bus.Address.isEmpty())
        GTEST_SKIP() << "dbus-daemon could not be started";
    // Closed however the test ends, after the copies below are gone.
    struct TCloseConnections
    {
        ~TCloseConnections()
        {
            QDBusConnection::disconnectFromBus(QStringLiteral("notify-client"));
            QDBusConnection::disconnectFromBus(QStringLiteral("notify-server"));
        }
    } closeConnections;
    // Two connections to the same bus: the server exports the fake, and the client is the one
    // TDesktopSignals sends on.
    QDBusConnection server = QDBusConnection::connectToBus(bus.Address, QStringLiteral("notify-server"));
    QDBusConnection client = QDBusConnection::connectToBus(bus.Address, QStringLiteral("notify-client"));
    ASSERT_TRUE(server.isConnected());
    ASSERT_TRUE(client.isConnected());
    TFakeNotificationServer fake;
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                      QDBusConnection::ExportAllSlots));
    {
        TDesktopSignals desktop(nullptr, client);
        TUnitWatch watch;
        const QDateTime t0(QDate(2026, 12, 13), QTime(12, 0, 0));
        // Each refresh gives both units' states at t0 plus the given seconds.
        auto refresh = [&](UnitState one, UnitState two, int seconds) {
            desktop.Follow({UnitRow(1, one), UnitRow(2, two)}, watch, SiteSummary{}, t0.addSecs(seconds), kEn);
        };
        // Sets the states that the next refresh is compared with. Nothing is expected from it.
        refresh(UnitState::Online, UnitState::Online, 0);
        refresh(UnitState::OnBattery, UnitState::Online, 1);
        ASSERT_TRUE(WaitFor([&] { return fake.summaries.size() == 1; }));
        EXPECT_EQ(fake.summaries[0], QStringLiteral("UPS-1 (address 1)"));
        EXPECT_EQ(fake.bodies[0], QStringLiteral("On battery"));

        // Flapping within 30 s: the back-on-mains goes, the second outage does not.
        refresh(UnitState::Online, UnitState::Online, 5);
        refresh(UnitState::OnBattery, UnitState::Online, 10);
        refresh(UnitState::OnBattery, UnitState::Lost, 11);
        ASSERT_TRUE(WaitFor([&] { return fake.summaries.size() == 3; }));
        EXPECT_EQ(fake.bodies[1], QStringLiteral("Back on mains"));
        EXPECT_EQ(fake.summaries[2], QStringLiteral("UPS-2 (address 2)"));
        EXPECT_EQ(fake.bodies[2], QStringLiteral("Communication lost"));
        // The held notification is not counted.
        EXPECT_EQ(desktop.NotificationsSent(), 3);

        // At 40 s the BackOnMains is 35 s after the one at 5 s, and at 41 s the OnBattery is 40 s
        // after the one at 1 s. Both pass, making five.
        refresh(UnitState::Online, UnitState::Lost, 40);
        refresh(UnitState::OnBattery, UnitState::Lost, 41);
        ASSERT_TRUE(WaitFor([&] { return fake.summaries.size() == 5; }));
        EXPECT_EQ(fake.bodies[4], QStringLiteral("On battery")) << "30 s after the last one";
    }
}

TEST(DesktopSignals, WithoutABusOrTrayItRunsOnSilently)
{
    App();
    // No bus connection is given, so Follow must still run and send nothing.
    TDesktopSignals desktop(nullptr, std::nullopt);
    TUnitWatch watch;
    const QDateTime t0(QDate(2026, 12, 13), QTime(12, 0, 0));
    desktop.Follow({UnitRow(1, UnitState::Online)}, watch, SiteSummary{}, t0, kEn);
    desktop.Follow({UnitRow(1, UnitState::OnBattery)}, watch, SiteSummary{}, t0.addSecs(1), kEn);
    EXPECT_EQ(desktop.NotificationsSent(), 0);
    EXPECT_EQ(desktop.Tray(), nullptr) << "no tray offscreen";
}

TEST(DesktopSignals, TheNotifySettingIsKeptWhenTheSettingsAreSaved)
{
    test::TempFolder home;
    test::ScopedEnv env{"PELLOR5000_HOME", home.Path()};
    EXPECT_TRUE(TDesktopSignals::EnabledInSettings()) << "on unless the settings say otherwise";
    // The ini turns notifications off. Loading and then saving must write the Notify section back,
    // or EnabledInSettings would read the default of on again.
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM2\n[Notify]\nEnabled=0\n");
    LoadUserParams();
    SaveUserParams();
    EXPECT_FALSE(TDesktopSignals::EnabledInSettings());
}

}  // namespace
}  // namespace pellor::testing

#include "desktop_signals_dbus.moc"
