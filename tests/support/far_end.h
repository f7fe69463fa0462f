#pragma once
// The device at the far end of a TPtyPair, following a script on its own thread: expect some
// bytes, answer with chosen ones, pause, hang up. While it runs the test leaves the master alone.
#include "support/pty_pair.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellor::test {

class TFarEnd
{
public:
    explicit TFarEnd(TPtyPair& pty);
    ~TFarEnd();  // stops the script where it is
    TFarEnd(const TFarEnd&) = delete;
    TFarEnd& operator=(const TFarEnd&) = delete;

    // Script steps, run in order after Start.
    TFarEnd& Expect(std::size_t count);         // read count bytes (kept in Received)
    TFarEnd& Send(std::vector<uint8_t> bytes);  // one write of all of them
    TFarEnd& Pause(std::chrono::milliseconds time);
    TFarEnd& Hangup();  // close the master

    void Start();
    // True once the script ran to its end; false when the time is up or a step failed.
    bool WaitDone(std::chrono::milliseconds limit);
    std::vector<uint8_t> Received() const;
    std::string Failure() const;  // empty while nothing went wrong

private:
    struct TStep
    {
        enum class TKind { Expect, Send, Pause, Hangup } Kind;
        std::size_t Count = 0;
        std::vector<uint8_t> Bytes;
        std::chrono::milliseconds Time{0};
    };

    void Run();
    bool RunExpect(std::size_t count);
    bool Sleep(std::chrono::milliseconds time);
    void Fail(std::string why);

    TPtyPair& FPty;
    std::vector<TStep> FScript;
    int FStopFd = -1;
    std::thread FThread;
    mutable std::mutex FLock;
    std::vector<uint8_t> FReceived;  // guarded by FLock
    std::string FFailure;            // guarded by FLock
    bool FDone = false;              // guarded by FLock
};

}  // namespace pellor::test
