#pragma once
// A serial port stand-in for driving the poll engine tick by tick: it records what was opened
// and every frame sent, and can be told to fail its open.
#include "engine/port_link.h"

#include <stdexcept>
#include <vector>

namespace pellor::test {

class FakePort : public TPortLink
{
public:
    void Open(const PortConfig& config) override
    {
        ++Opens;
        LastConfig = config;
        if (FailOpen)
            throw std::runtime_error("Error opening serial port");
        open = true;
    }
    void Close() override
    {
        ++Closes;
        open = false;
    }
    bool IsOpen() const override { return open; }
    bool Send(const uint8_t* data, uint16_t length) override
    {
        Sent.emplace_back(data, data + length);
        return open && length > 0;
    }

    int Opens = 0;
    int Closes = 0;
    bool FailOpen = false;
    PortConfig LastConfig;
    std::vector<std::vector<uint8_t>> Sent;

private:
    bool open = false;
};

} // namespace pellor::test
