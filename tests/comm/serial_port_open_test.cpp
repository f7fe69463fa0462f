/*
 * Checks how TComm opens and closes. Each kind of failed open throws ECommsError, whose message is
 * fixed and whose detail names the device and the reason. Failed opens must leave no descriptor or
 * thread behind. Exclusive use is held as a flock lock rather than the terminal's exclusive flag,
 * and a second open throws without harming the port. Close releases everything so the port opens
 * again, and SendData refuses empty blocks and closed ports. Descriptor and thread counts are
 * taken before each attempt and compared after it.
 */
#include "serial_port_fixture.h"

#include "comm/port_failure.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pellor {
namespace {

// A regular file: exists and opens, but is no terminal.
class TTempFile
{
public:
    // mkstemp replaces XXXXXX with a unique name and creates the file; only the path is kept, so
    // the descriptor is closed at once.
    TTempFile()
    {
        char name[] = "/tmp/pellor-serial-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        FPath = name;
    }
    // Removes the file again when the object goes out of scope.
    ~TTempFile() { unlink(FPath.c_str()); }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// The fixed message of a failed open, or with detail its second line: the device and the
// system's reason.
std::string OpenError(TComm& comm, bool detail = false)
{
    // Returns "(opened)" when OpenPort succeeds, so a case that expects an error message fails
    // visibly instead of passing silently.
    try {
        comm.OpenPort();
    } catch (const ECommsError& e) {
        return detail ? e.Detail() : e.what();
    }
    return "(opened)";
}

TEST_F(SerialPortTest, FailedOpensRaiseTheirMessageAndLeaveNothingBehind)
{
    TTempFile regular;
    // Another component holds the pseudo-terminal; its descriptors and threads are in the
    // baseline, so the counts below show only what the failed open left.
    TComm holder(Dispatcher);
    ConfigureLikeTheMonitor(holder);
    holder.SetCommName(Pty.SlavePath());
    ASSERT_NO_THROW(holder.OpenPort());
    // Another program holds this one the classic way, exclusive flag without a lock.
    test::TPtyPair claimed;
    // TIOCEXCL makes further opens of this terminal fail for ordinary processes, the way another
    // program would hold it.
    ASSERT_EQ(ioctl(claimed.SlaveFd(), TIOCEXCL), 0);

    struct TCase
    {
        const char* What;
        std::string Path;
        const char* Message;
    };
    // The expected messages keep their exact text, including the trailing space after "comm
    // handle". A path that opens but is no terminal gets a different message from one that cannot
    // be opened or is in use.
    const TCase cases[] = {
        {"missing path", "/dev/pellor-no-such-port", "Error opening serial port"},
        {"regular file", regular.Path(), "File handle is not a comm handle "},
        {"character device that is no terminal", "/dev/null", "File handle is not a comm handle "},
        {"port held by another component", Pty.SlavePath(), "Error opening serial port"},
        {"port held exclusively by another program", claimed.SlavePath(), "Error opening serial port"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The counts are taken per case, so each failed open is judged on its own; the thread
        // count is waited for because started threads may take time to end.
        const int fds = test::OpenFdCount();
        const int threads = test::ThreadCount();
        TComm comm(Dispatcher);
        comm.SetCommName(c.Path);
        EXPECT_EQ(OpenError(comm), c.Message);
        EXPECT_FALSE(comm.IsOpen());
        EXPECT_EQ(test::OpenFdCount(), fds);
        EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadCount() == threads; }, kPatience));
    }
    EXPECT_TRUE(holder.IsOpen()) << "the refused open must not disturb the holder";
}

// The terminal's exclusive flag would outlive a killed monitor wherever the far end stays open;
// the lock that keeps others off must die with its holder instead.
TEST_F(SerialPortTest, ExclusiveUseIsALockThatEndsWithTheHolderNotAFlagOnTheTerminal)
{
    ASSERT_NO_THROW(Comm.OpenPort());
    int exclusive = -1;
    // TIOCGEXCL reads the terminal's exclusive flag into exclusive, and 0 means clear.
    ASSERT_EQ(ioctl(Pty.SlaveFd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "no exclusive flag set on the terminal";

    const int other = open(Pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // LOCK_NB makes flock fail at once instead of blocking while Comm holds the lock through its
    // own open of the terminal.
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the open port is locked";
    Comm.ClosePort();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "closing gives the lock back";
    close(other);
}

TEST_F(SerialPortTest, OpeningAnOpenPortRaisesAndKeepsItWorking)
{
    ASSERT_NO_THROW(Comm.OpenPort());
    // The second OpenPort must throw, yet the port stays open and can still send.
    EXPECT_EQ(OpenError(Comm), "This serial port already opened");
    ASSERT_TRUE(Comm.IsOpen());

    // Eight bytes sent through the open port must arrive unchanged at the far end.
    const uint8_t frame[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};
    ASSERT_TRUE(Comm.SendData(frame, sizeof frame));
    EXPECT_EQ(Pty.Read(sizeof frame, kPatience), std::vector<uint8_t>(frame, frame + sizeof frame));
}

TEST_F(SerialPortTest, CloseLeavesNoDescriptorOrThreadAndThePortOpensAgain)
{
    // This is the baseline before any open; each of the three rounds must return to it after
    // closing.
    const int fds = test::OpenFdCount();
    const int threads = test::ThreadCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_THROW(Comm.OpenPort());
        // Each open adds exactly two threads.
        EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadCount() == threads + 2; }, kPatience))
            << "a receive and a transmit thread";
        // The round number in the middle byte makes each round's probe different, so a leftover
        // byte from an earlier round would not match.
        const uint8_t probe[] = {0x7E, static_cast<uint8_t>(round), 0x0D};
        ASSERT_TRUE(Comm.SendData(probe, sizeof probe));
        EXPECT_EQ(Pty.Read(sizeof probe, kPatience), std::vector<uint8_t>(probe, probe + sizeof probe));

        Comm.ClosePort();
        EXPECT_FALSE(Comm.IsOpen());
        EXPECT_EQ(test::OpenFdCount(), fds);
        EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadCount() == threads; }, kPatience));
    }
    Comm.ClosePort();  // closing a closed port does nothing
    EXPECT_EQ(test::OpenFdCount(), fds);
}

TEST_F(SerialPortTest, SendDataRefusesEmptyBlocksAndAClosedPort)
{
    const uint8_t byte = 0x55;
    EXPECT_FALSE(Comm.SendData(&byte, 1)) << "never opened";
    ASSERT_NO_THROW(Comm.OpenPort());
    // A zero-length block is refused even though the port is open.
    EXPECT_FALSE(Comm.SendData(&byte, 0));
    EXPECT_TRUE(Comm.SendData(&byte, 1));
    // Asking for up to 2 bytes within 300 ms and getting only 0x55 shows that the empty block
    // wrote nothing.
    EXPECT_EQ(Pty.Read(2, 300ms), std::vector<uint8_t>{0x55}) << "the empty block sent nothing";
    Comm.ClosePort();
    EXPECT_FALSE(Comm.SendData(&byte, 1)) << "closed again";
    EXPECT_TRUE(Comm.SendDataEmpty());
}

TEST_F(SerialPortTest, FailedOpensNameTheDeviceAndTheSystemsReason)
{
    TTempFile regular;
    // holder keeps the fixture's pseudo-terminal open, so a second TComm on it finds the port in
    // use.
    TComm holder(Dispatcher);
    ConfigureLikeTheMonitor(holder);
    holder.SetCommName(Pty.SlavePath());
    ASSERT_NO_THROW(holder.OpenPort());
    // spare is a free terminal, so only the refused rate of 0 can make its open fail.
    test::TPtyPair spare;

    struct TCase
    {
        const char* What;
        std::string Path;
        int32_t BaudRate;
        std::string Detail;
    };
    const TCase cases[] = {
        {"missing path", "/dev/pellor-no-such-port", 9600,
         "/dev/pellor-no-such-port: No such file or directory \u2014 is the adapter plugged in?"},
        {"regular file", regular.Path(), 9600, regular.Path() + ": not a serial device"},
        {"port held by another component", Pty.SlavePath(), 9600, Pty.SlavePath() + ": in use by another program"},
        {"baud rate the driver refuses", spare.SlavePath(), 0,
         spare.SlavePath() + ": baud rate 0 refused by the driver (Invalid argument)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TComm comm(Dispatcher);
        comm.SetCommName(c.Path);
        comm.SetBaudRate(c.BaudRate);
        EXPECT_EQ(OpenError(comm, true), c.Detail);
        EXPECT_FALSE(comm.IsOpen());
    }
    // The same refused rate read through what() gives the fixed first line, not the detail.
    TComm refused(Dispatcher);
    refused.SetCommName(spare.SlavePath());
    refused.SetBaudRate(0);
    EXPECT_EQ(OpenError(refused), "Cannot setup comm buffer") << "the fixed first line stays";
}

// PortFailureDetail builds the detail from a path and an errno: EACCES gets the dialout-group
// hint, while EIO gets only its system text.
TEST(PortFailureDetail, PermissionProblemsPointAtTheDialoutGroup)
{
    EXPECT_EQ(PortFailureDetail("/dev/ttyUSB0", EACCES),
              "/dev/ttyUSB0: Permission denied \u2014 is the user in the dialout group?");
    EXPECT_EQ(PortFailureDetail("/dev/ttyS3", EIO), "/dev/ttyS3: Input/output error");
}

}  // namespace
}  // namespace pellor
