// The port's device going away and coming back, with the app folder's dev/COMk link in play:
// a port opened through the link keeps to it while it is reopened, and a device or link that
// comes back is tried at once instead of after the growing wait.
#include "engine/poll_engine.h"

#include "fake_port.h"
#include "protocol/program_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <poll.h>
#include <string>
#include <vector>

namespace pellor {
namespace {

namespace fs = std::filesystem;

// Opens only what exists in the test's folder (the stand-ins for devices), as a serial device
// opens only when it is there, and remembers every path it was asked for.
class DevicePort : public test::FakePort
{
public:
    void Open(const PortConfig& config) override
    {
        Asked.push_back(config.DevicePath);
        std::error_code ec;
        if (!fs::exists(config.DevicePath, ec) || config.DevicePath.rfind(Root, 0) != 0) {
            ++Opens;
            LastConfig = config;
            throw std::runtime_error("Error opening serial port");
        }
        FakePort::Open(config);
    }
    std::vector<std::string> Asked;
    std::string Root;
};

class PortDeviceReturn : public ::testing::Test
{
public:
    void SetUp() override
    {
        ResetProgramState();
        PortInfo.ComName = "COM1";
        RecInterval = 0;
        port.Root = home.Path();
        fs::create_directories(home / "dev");
        home.Write("tty1", "");
        fs::create_symlink(home / "tty1", Link());
    }

    fs::path Link() const { return home / "dev/COM1"; }
    // Points the link somewhere else in one step, as the simulator and udev do.
    void Repoint(const fs::path& target)
    {
        const fs::path temp = home / "dev/.COM1.new";
        fs::create_symlink(target, temp);
        fs::rename(temp, Link());
    }
    // Waits for the engine's device watch to become readable.
    bool Signalled(int ms = 2000)
    {
        pollfd p{engine.DeviceWatchFd(), POLLIN, 0};
        return p.fd >= 0 && ::poll(&p, 1, ms) == 1;
    }
    int RunUntilOpen(int ticks)
    {
        for (int t = 1; t <= ticks; ++t) {
            engine.Timer1Timer();
            if (engine.IsCommOpen())
                return t;
        }
        return -1;
    }
    // Loses the line, and loses it again (the device going with it) just after the reopening:
    // the next planned attempt is then two seconds away rather than one.
    template <typename Drop> void LoseRightAfterAReopening(Drop drop)
    {
        engine.PortLost();
        ASSERT_EQ(RunUntilOpen(20), 10);
        for (int t = 0; t < 5; ++t)
            engine.Timer1Timer();
        drop();
        engine.PortLost();
        ASSERT_EQ(engine.SecondsToReconnect(), 2);
    }

    test::TempFolder home;
    test::ScopedEnv homeEnv{"PELLOR5000_HOME", home.Path()};
    test::LogCapture logs;
    DevicePort port;
    TPollEngine engine{port};
};

TEST_F(PortDeviceReturn, PortOpenedThroughItsLinkIsReopenedOnlyThroughIt)
{
    engine.OpenCommPort();
    ASSERT_TRUE(engine.IsCommOpen());
    EXPECT_EQ(port.LastConfig.DevicePath, Link().string());
    EXPECT_TRUE(engine.PortDevice().ThroughLink);
    EXPECT_EQ(engine.PortDevice().Opened, fs::canonical(home / "tty1").string()) << "the device it led to";

    // The bridge behind the link restarts: the link is gone for a while.
    engine.PortLost();
    fs::remove(Link());
    port.Asked.clear();
    EXPECT_EQ(RunUntilOpen(400), -1) << "nothing else may be opened meanwhile";
    ASSERT_GE(port.Asked.size(), 3u);
    for (const std::string& asked : port.Asked)
        EXPECT_EQ(asked, Link().string()) << "the default mapping of COM1 was tried";
    EXPECT_TRUE(engine.Reconnecting()) << "and it keeps trying";
    EXPECT_TRUE(engine.PortDevice().ThroughLink);

    home.Write("tty2", "");
    fs::create_symlink(home / "tty2", Link());
    EXPECT_GT(RunUntilOpen(400), 0);
    EXPECT_EQ(port.LastConfig.DevicePath, Link().string());
    EXPECT_EQ(engine.PortDevice().Opened, fs::canonical(home / "tty2").string());

    // The operator's own open chooses afresh: without the link, the name's usual device.
    engine.CloseCommPort();
    fs::remove(Link());
    EXPECT_THROW(engine.OpenCommPort(), std::runtime_error);
    EXPECT_EQ(port.Asked.back(), "/dev/ttyS0");
    EXPECT_FALSE(engine.PortDevice().ThroughLink);
}

TEST_F(PortDeviceReturn, DeviceComingBackIsTriedAtOnceAheadOfThePlannedWait)
{
    struct Return
    {
        const char* name;
        void (*drop)(PortDeviceReturn&);
        void (*restore)(PortDeviceReturn&);
    };
    const Return returns[] = {
        {"a new node behind the re-pointed link", [](PortDeviceReturn& t) { fs::remove(t.home / "tty1"); },
         [](PortDeviceReturn& t) {
             t.home.Write("tty7", "");
             t.Repoint(t.home / "tty7");
         }},
        {"the same node back behind the link", [](PortDeviceReturn& t) { fs::remove(t.home / "tty1"); },
         [](PortDeviceReturn& t) { t.home.Write("tty1", ""); }},
        {"the link itself made again", [](PortDeviceReturn& t) { fs::remove(t.Link()); },
         [](PortDeviceReturn& t) { fs::create_symlink(t.home / "tty1", t.Link()); }},
    };
    for (const Return& r : returns) {
        SCOPED_TRACE(r.name);
        fs::remove(Link());
        home.Write("tty1", "");
        fs::create_symlink(home / "tty1", Link());
        engine.OpenCommPort();
        ASSERT_TRUE(engine.IsCommOpen());
        LoseRightAfterAReopening([&] { r.drop(*this); });
        const int opens = port.Opens;

        // Neighbours coming and going are none of the port's business.
        home.Write("dev/COM2", "");
        home.Write("tty9", "");
        if (Signalled(200))
            engine.DeviceWatchReady();
        EXPECT_EQ(port.Opens, opens) << "an unrelated entry made the port try";

        r.restore(*this);
        ASSERT_TRUE(Signalled()) << "the return was not seen";
        engine.DeviceWatchReady();
        EXPECT_TRUE(engine.IsCommOpen()) << "reopened without waiting for the next tick";
        EXPECT_FALSE(engine.Reconnecting());
        fs::remove(home / "dev/COM2");
        fs::remove(home / "tty9");
    }
}

TEST_F(PortDeviceReturn, ASignTooEarlyKeepsThePlannedWaitAndNothingIsWatchedWhileOpen)
{
    engine.OpenCommPort();
    LoseRightAfterAReopening([&] { fs::remove(home / "tty1"); });

    // The link comes back before its device does: tried, failed, and the wait is not doubled.
    Repoint(home / "tty3");
    ASSERT_TRUE(Signalled());
    engine.DeviceWatchReady();
    EXPECT_FALSE(engine.IsCommOpen());
    EXPECT_EQ(engine.SecondsToReconnect(), 2);

    // The device behind the new link is what the watch follows now.
    home.Write("tty3", "");
    ASSERT_TRUE(Signalled());
    engine.DeviceWatchReady();
    EXPECT_TRUE(engine.IsCommOpen());

    // While the port is open no change of the folders wakes anybody.
    fs::remove(home / "tty3");
    home.Write("tty3", "");
    Repoint(home / "tty1");
    EXPECT_FALSE(Signalled(100));
}

// Without a link the name's usual device is kept watched, and a link made meanwhile is
// picked up at once: it is what the name opens from then on.
TEST_F(PortDeviceReturn, LinkMadeWhileAMappedPortIsAwayIsTakenAtOnce)
{
    fs::remove(Link());
    PortInfo.ComName = "COM5";
    EXPECT_THROW(engine.OpenCommPort(), std::runtime_error);
    EXPECT_EQ(port.Asked.back(), "/dev/ttyS4");
    engine.RetryOpen();
    fs::create_symlink(home / "tty1", home / "dev/COM5");
    ASSERT_TRUE(Signalled());
    engine.DeviceWatchReady();
    EXPECT_TRUE(engine.IsCommOpen());
    EXPECT_EQ(port.LastConfig.DevicePath, (home / "dev/COM5").string());
}

} // namespace
} // namespace pellor
