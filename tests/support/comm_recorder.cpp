/*
 * Records what a TComm reports by replacing each of its five event handlers with one that appends
 * to the recorder's lists or bumps its counters, and sums up the received data afterwards.
 */
#include "support/comm_recorder.h"

namespace pellor::test {

void TCommRecorder::Attach(TComm& comm)
{
    // Copies length bytes into a new chunk, so the chunks keep the boundaries the component
    // delivered.
    comm.OnReceiveData = [this](const uint8_t* buffer, uint16_t length) {
        Chunks.emplace_back(buffer, buffer + length);
    };
    comm.OnReceiveError = [this](uint32_t mask) { Errors.push_back(mask); };
    comm.OnModemStateChange = [this](uint32_t event) { ModemEvents.push_back(event); };
    comm.OnRequestHangup = [this] { ++Hangups; };
    comm.OnSendDataEmpty = [this] { ++SendEmpties; };
}

// Adds up the chunk sizes; always equal to Joined().size().
std::size_t TCommRecorder::ReceivedBytes() const
{
    std::size_t n = 0;
    for (const auto& c : Chunks)
        n += c.size();
    return n;
}

std::vector<uint8_t> TCommRecorder::Joined() const
{
    std::vector<uint8_t> all;
    for (const auto& c : Chunks)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

}  // namespace pellor::test
