#pragma once
// The poll engine with all three codecs on the real serial port, driven from the test's own
// loop: ticks run back to back, and after each transmission the loop waits (up to a generous
// limit) for the reply before it ticks on, so a test does not sit through 100 ms ticks.
#include "comm/queue_dispatcher.h"
#include "comm/serial_port.h"
#include "engine/comm_port_link.h"
#include "engine/poll_engine.h"
#include "equipment/equipment_list.h"
#include "protocol/modbus_codec.h"
#include "protocol/ydt_codec.h"
#include "protocol/ziruvo_codec.h"
#include "state/engine_state.h"

#include <chrono>
#include <functional>
#include <memory>

namespace pellor::test {

class RealPortEngine
{
public:
    RealPortEngine()
    {
        comm.OnReceiveData = [this](const uint8_t* b, uint16_t n) { engine.Comm1ReceiveData(b, n); };
        engine.SetCodec(0, &ydt);
        engine.SetCodec(1, &ziruvo);
        engine.SetCodec(2, &codec);
    }
    ~RealPortEngine() { engine.CloseCommPort(); }

    // Ticks until done() holds or the time is up; returns done().
    bool Drive(const std::function<bool()>& done, std::chrono::seconds limit,
               std::chrono::milliseconds replyWait = std::chrono::milliseconds(800))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            const int sent = CommDebug.TxCount;
            const int received = CommDebug.RxCount;
            engine.Timer1Timer();
            if (CommDebug.TxCount != sent)
                dispatcher->RunUntil([&] { return CommDebug.RxCount != received; },
                                     EquipmentList.PollAddress == silentAddress ? silentWait : replyWait);
            else
                dispatcher->RunPending();
        }
        return true;
    }

    // A unit the test has silenced: its unanswered requests are not waited on for long.
    uint8_t silentAddress = 0;
    std::chrono::milliseconds silentWait{100};

    std::shared_ptr<TQueueDispatcher> dispatcher = std::make_shared<TQueueDispatcher>();
    TComm comm{dispatcher};
    TCommPortLink link{comm};
    TPollEngine engine{link};
    TMModbus codec{TxBuffer.data(), RxBuffer.data()};
    TYdtV31Protocol ydt{TxBuffer.data(), RxBuffer.data()};
    TZiruvoProtocol ziruvo{TxBuffer.data(), RxBuffer.data()};
};

} // namespace pellor::test
