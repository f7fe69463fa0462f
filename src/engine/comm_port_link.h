#pragma once
// The poll engine's port on the real serial component. It gives the component the program's
// fixed line settings once (no XON/XOFF flow control, 300 ms read interval until the settings
// replace it) and configures it from the engine's settings before each open.
#include "comm/serial_port.h"
#include "engine/port_link.h"

namespace pellor {

class TCommPortLink : public TPortLink
{
public:
    explicit TCommPortLink(TComm& comm);

    void Open(const PortConfig& config) override;
    void Close() override { Comm.ClosePort(); }
    bool IsOpen() const override { return Comm.IsOpen(); }
    bool Send(const uint8_t* data, uint16_t length) override { return Comm.SendData(data, length); }
    void ExpectReply(uint32_t length, int terminator) override { Comm.SetChunkEnd(length, terminator); }

private:
    TComm& Comm;
};

} // namespace pellor
