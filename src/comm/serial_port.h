#pragma once
// TComm: the serial port all device traffic passes through. It owns one open line, a receive
// thread that cuts the incoming bytes into chunks at silences, and a transmit thread that writes
// queued blocks in order. Every event is raised on the thread that drains the dispatcher.
#include "comm/comms_error.h"
#include "comm/dispatcher.h"
#include "comm/serial_settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace pellor {

class TPortSession;
struct TCommEvent;

class TComm
{
public:
    // Events are posted through the dispatcher; it is kept alive as long as a worker thread runs.
    explicit TComm(std::shared_ptr<TDispatcher> dispatcher);
    ~TComm();
    TComm(const TComm&) = delete;
    TComm& operator=(const TComm&) = delete;

    // Opens CommName (a device path) and starts both threads. Throws ECommsError; after a
    // failure nothing stays open and no thread runs.
    void OpenPort();
    // Stops both threads (waiting up to 10 s each) and closes the line; nothing when closed.
    // Events the threads had posted but not yet delivered are dropped.
    void ClosePort();
    bool IsOpen() const { return FSession != nullptr; }

    // Queues a copy of the bytes for the transmit thread. False, sending nothing, when the port
    // is closed, its transmit thread has ended, or length is 0.
    bool SendData(const uint8_t* data, std::size_t length);
    // True while nothing waits to be written.
    bool SendDataEmpty() const;
    // The next received chunk ends as soon as it holds length bytes (0: no such length) or
    // receives the terminator byte (-1: none), not only when the line falls silent. Holds until
    // changed; nothing while the port is closed.
    void SetChunkEnd(uint32_t length, int terminator);

    // Handlers run on the dispatcher's thread, one event at a time, in the order posted. The
    // buffer of OnReceiveData lives only during the call: copy what you keep.
    std::function<void(const uint8_t* buffer, uint16_t bufferLength)> OnReceiveData;
    // The driver counted line errors: kLineError* flags.
    std::function<void(uint32_t eventMask)> OnReceiveError;
    // Carrier detect changed or the ring indicator fired: kModemCarrierDetect | kModemRing.
    std::function<void(uint32_t modemEvent)> OnModemStateChange;
    // A thread met a failure it cannot go on from (the line went away) and ended.
    std::function<void()> OnRequestHangup;
    // Once when the transmit thread starts, then after each run of writes.
    std::function<void()> OnSendDataEmpty;

    // Taken at the next OpenPort.
    const std::string& CommName() const { return FCommName; }
    void SetCommName(const std::string& name) { FCommName = name; }

    // Line settings: a change is applied to an open port at once; the same value again does
    // nothing. Parity alone waits for the next OpenPort.
    const TLineSettings& LineSettings() const { return FLine; }
    int32_t BaudRate() const { return FLine.BaudRate; }
    void SetBaudRate(int32_t v) { SetLine(&TLineSettings::BaudRate, v); }
    bool ParityCheck() const { return FLine.ParityCheck; }
    void SetParityCheck(bool v) { SetLine(&TLineSettings::ParityCheck, v); }
    bool Outx_CtsFlow() const { return FLine.Outx_CtsFlow; }
    void SetOutx_CtsFlow(bool v) { SetLine(&TLineSettings::Outx_CtsFlow, v); }
    bool Outx_DsrFlow() const { return FLine.Outx_DsrFlow; }
    void SetOutx_DsrFlow(bool v) { SetLine(&TLineSettings::Outx_DsrFlow, v); }
    TDtrControl DtrControl() const { return FLine.DtrControl; }
    void SetDtrControl(TDtrControl v) { SetLine(&TLineSettings::DtrControl, v); }
    bool DsrSensitivity() const { return FLine.DsrSensitivity; }
    void SetDsrSensitivity(bool v) { SetLine(&TLineSettings::DsrSensitivity, v); }
    bool TxContinueOnXoff() const { return FLine.TxContinueOnXoff; }
    void SetTxContinueOnXoff(bool v) { SetLine(&TLineSettings::TxContinueOnXoff, v); }
    bool Outx_XonXoffFlow() const { return FLine.Outx_XonXoffFlow; }
    void SetOutx_XonXoffFlow(bool v) { SetLine(&TLineSettings::Outx_XonXoffFlow, v); }
    bool Inx_XonXoffFlow() const { return FLine.Inx_XonXoffFlow; }
    void SetInx_XonXoffFlow(bool v) { SetLine(&TLineSettings::Inx_XonXoffFlow, v); }
    bool ReplaceWhenParityError() const { return FLine.ReplaceWhenParityError; }
    void SetReplaceWhenParityError(bool v) { SetLine(&TLineSettings::ReplaceWhenParityError, v); }
    bool IgnoreNullChar() const { return FLine.IgnoreNullChar; }
    void SetIgnoreNullChar(bool v) { SetLine(&TLineSettings::IgnoreNullChar, v); }
    TRtsControl RtsControl() const { return FLine.RtsControl; }
    void SetRtsControl(TRtsControl v) { SetLine(&TLineSettings::RtsControl, v); }
    int16_t XonLimit() const { return FLine.XonLimit; }
    void SetXonLimit(int16_t v) { SetLine(&TLineSettings::XonLimit, v); }
    int16_t XoffLimit() const { return FLine.XoffLimit; }
    void SetXoffLimit(int16_t v) { SetLine(&TLineSettings::XoffLimit, v); }
    TByteSize ByteSize() const { return FLine.ByteSize; }
    void SetByteSize(TByteSize v) { SetLine(&TLineSettings::ByteSize, v); }
    TParity Parity() const { return FLine.Parity; }
    void SetParity(TParity v) { FLine.Parity = v; }
    TStopBits StopBits() const { return FLine.StopBits; }
    void SetStopBits(TStopBits v) { SetLine(&TLineSettings::StopBits, v); }
    char XonChar() const { return FLine.XonChar; }
    void SetXonChar(char v) { SetLine(&TLineSettings::XonChar, v); }
    char XoffChar() const { return FLine.XoffChar; }
    void SetXoffChar(char v) { SetLine(&TLineSettings::XoffChar, v); }
    char ReplacedChar() const { return FLine.ReplacedChar; }
    void SetReplacedChar(char v) { SetLine(&TLineSettings::ReplacedChar, v); }

    // Timeouts, in ms: a change reaches the running threads at once.
    const TCommTimeouts& Timeouts() const { return FTimeouts; }
    int32_t ReadIntervalTimeout() const { return FTimeouts.ReadIntervalTimeout; }
    void SetReadIntervalTimeout(int32_t v) { SetTimeout(&TCommTimeouts::ReadIntervalTimeout, v); }
    uint32_t ReadTotalTimeoutMultiplier() const { return FTimeouts.ReadTotalTimeoutMultiplier; }
    void SetReadTotalTimeoutMultiplier(uint32_t v)
    {
        SetTimeout(&TCommTimeouts::ReadTotalTimeoutMultiplier, v);
    }
    uint32_t ReadTotalTimeoutConstant() const { return FTimeouts.ReadTotalTimeoutConstant; }
    void SetReadTotalTimeoutConstant(uint32_t v) { SetTimeout(&TCommTimeouts::ReadTotalTimeoutConstant, v); }
    uint32_t WriteTotalTimeoutMultiplier() const { return FTimeouts.WriteTotalTimeoutMultiplier; }
    void SetWriteTotalTimeoutMultiplier(uint32_t v)
    {
        SetTimeout(&TCommTimeouts::WriteTotalTimeoutMultiplier, v);
    }
    uint32_t WriteTotalTimeoutConstant() const { return FTimeouts.WriteTotalTimeoutConstant; }
    void SetWriteTotalTimeoutConstant(uint32_t v)
    {
        SetTimeout(&TCommTimeouts::WriteTotalTimeoutConstant, v);
    }

private:
    // Lets posted events find the component, or find that it is gone.
    struct TLife
    {
        TComm* Owner;
    };

    template <typename T>
    void SetLine(T TLineSettings::*field, T value)
    {
        if (FLine.*field == value)
            return;
        FLine.*field = value;
        ApplyLine();
    }
    template <typename T>
    void SetTimeout(T TCommTimeouts::*field, T value)
    {
        if (FTimeouts.*field == value)
            return;
        FTimeouts.*field = value;
        ApplyTimeouts();
    }
    void ApplyLine();
    void ApplyTimeouts();
    void StartThreads();
    void Raise(TCommEvent& event);

    std::shared_ptr<TDispatcher> FDispatcher;
    std::shared_ptr<TLife> FLife;
    uint64_t FGeneration = 0;  // changes at every open and close; stale events are dropped
    std::string FCommName = "COM2";
    TLineSettings FLine;
    TCommTimeouts FTimeouts;
    std::shared_ptr<TPortSession> FSession;  // null while closed
    std::thread FReadThread;
    std::thread FWriteThread;
    std::future<void> FReadDone;
    std::future<void> FWriteDone;
};

}  // namespace pellor
