#pragma once
// Records every event a TComm raises, for tests that drive it on a pseudo-terminal.
#include "comm/serial_port.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellor::test {

struct TCommRecorder
{
    std::vector<std::vector<uint8_t>> Chunks;
    std::vector<uint32_t> Errors;
    std::vector<uint32_t> ModemEvents;
    int Hangups = 0;
    int SendEmpties = 0;

    // Replaces the component's handlers; the recorder must outlive the events it receives.
    void Attach(TComm& comm);
    std::size_t ReceivedBytes() const;
    std::vector<uint8_t> Joined() const;  // all chunks one after another
};

}  // namespace pellor::test
