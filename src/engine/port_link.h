#pragma once
// The little the poll engine needs of a serial port, so that tests can stand a fake in for the
// real one (TComm) and count what the engine sends.
#include <cstdint>
#include <string>

namespace pellor {

struct PortConfig
{
    std::string DevicePath; // what the port opens, e.g. /dev/ttyUSB0
    int32_t BaudRate = 9600;
    bool TwoStopBits = false;
    int32_t ReadIntervalTimeout = 200; // ms of line silence that end a received chunk
};

class TPortLink
{
public:
    virtual ~TPortLink() = default;
    // Opens with these settings; throws ECommsError (or another std::exception) on failure.
    virtual void Open(const PortConfig& config) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Queues the bytes for sending; false when nothing was queued.
    virtual bool Send(const uint8_t* data, uint16_t length) = 0;
    // Received bytes may be handed on as soon as length of them (0: no such length) or the
    // terminator byte (-1: none) arrived, rather than only after the line fell silent.
    virtual void ExpectReply(uint32_t /*length*/, int /*terminator*/) {}
};

} // namespace pellor
