// The trace console with a unit answering every tick: the main-thread time one tick costs with
// the console showing (a frame out, a 65-byte reply in, the diagnostics redrawn, the event loop
// run so the memos repaint) and with it hidden, over an hour's worth of ticks by default, with the
// slowest tick and the memory the process grew by.
//   trace_console_bench [ticks]   (run with QT_QPA_PLATFORM=offscreen on a headless machine)
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "state/user_params.h"
#include "service/comm_host.h"
#include "ui/frm_com.h"

namespace {

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

void Run(pellor::TCommHost& com, int ticks, const char* what)
{
    const std::vector<uint8_t> request{0x01, 0x04, 0x75, 0x30, 0x00, 0x11, 0x2B, 0xC5};
    std::vector<uint8_t> reply(65);
    for (std::size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<uint8_t>(i * 37);
    const long before = ResidentKb();
    QElapsedTimer total;
    total.start();
    qint64 slowest = 0;
    for (int t = 0; t < ticks; ++t) {
        QElapsedTimer one;
        one.start();
        com.Engine().TransmitFrame(request.data(), static_cast<uint16_t>(request.size()));
        com.Engine().Comm1ReceiveData(reply.data(), static_cast<uint16_t>(reply.size()));
        com.Engine().Timer1Timer();
        QApplication::processEvents();
        slowest = std::max(slowest, one.nsecsElapsed());
    }
    std::printf("%-8s %d ticks: %.1f us per tick, slowest %.1f us, memory %+ld kB\n", what, ticks,
                total.nsecsElapsed() / 1000.0 / ticks, slowest / 1000.0, ResidentKb() - before);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 36000;
    pellor::PortInfo.ComName = "COM0"; // no port: the frames go nowhere, the console sees them all
    pellor::RecInterval = 0;
    pellor::TCommHost host;
    pellor::TFrmCom com(host);
    host.Timer1().stop();
    com.show();
    QApplication::processEvents(); // the first paint is not a tick's cost
    Run(host, ticks, "showing");
    com.hide();
    Run(host, ticks, "hidden");
    return 0;
}
