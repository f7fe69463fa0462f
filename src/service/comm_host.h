#pragma once
// The home of the serial port Comm1, the three codecs and the poll engine with its 100 ms tick
// Timer1 and, for the line pace, its one-shot line timer, with or without a window. The tick sleeps through a request's wait, which only counts
// down, and wakes for every tick that sends, logs, snapshots or reopens; a lost port's device
// coming back wakes it through the engine's device watch, so the reopening need not wait for
// its next planned attempt. Creating it logs the
// program start and opens the port; destroying it logs the program close and closes the port.
// The trace console only views it.
#include "comm/serial_port.h"
#include "engine/comm_port_link.h"
#include "engine/poll_engine.h"
#include "protocol/codec.h"
#include "service/sparse_ticker.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>

namespace pellor {

class TQtDispatcher;

class TCommHost : public QObject
{
    Q_OBJECT

public:
    using ErrorHandler = std::function<void(const std::exception&)>;

    // onStartOpenError receives the error when the port cannot be opened at start (the desktop
    // tells the user and offers the software parameter dialog, the service writes it to its
    // journal); the port then stays closed. Without a handler the error is only a warning.
    explicit TCommHost(ErrorHandler onStartOpenError = {}, QObject* parent = nullptr);
    ~TCommHost() override;

    // Configures Comm1 from the settings and opens it; throws ECommsError. A port name whose
    // characters 4 and 5 are not a number from 1 to 256 leaves the port closed without a word.
    void OpenCommPort();
    // Closes Comm1 if it is open.
    void CloseCommPort();
    bool IsCommOpen() const;
    // The main window's port button: closes an open port, or reloads the settings file and
    // opens the port (throws ECommsError for the caller's error box).
    void btnComClick();

    TPollEngine& Engine() { return FEngine; }
    const TPollEngine& Engine() const { return FEngine; }

    // What the trace console does to the engine; the console itself only reads it.
    void ShowTrace(bool shown);
    // Sends a typed frame at once in place of any request under way (which would otherwise be
    // sent again and counted in its unit's name). length is at most the transmit buffer's size.
    void SendTypedFrame(const uint8_t* bytes, uint16_t length);
    void ZeroDiagnostics();
    // Manual mode stops the engine's own requests; only typed frames go out.
    void SetManualMode(bool manual);
    // The main window's debug read-outs and the viewers' sort lines.
    void ShowDebugReadouts(bool shown);
    // The received, sent, acknowledged and rejected frame counts start again from zero.
    void ZeroTraceCounters();
    TComm& Comm1() { return FComm1; }
    QTimer& Timer1() { return FTicker.Timer(); }

    // Errors thrown inside the tick or the receive handler. Default: a warning; polling
    // carries on either way. OnHandlerRecovered follows the first tick that runs through again.
    ErrorHandler OnHandlerError;
    std::function<void()> OnHandlerRecovered;

private:
    void Timer1Timer();
    void Comm1ReceiveData(const uint8_t* buffer, uint16_t length);
    void DeviceWatchReady();
    void LineTimer();
    // The line pace's next request is due when the engine says: the one-shot line timer then.
    void ArmLineTimer();
    void ReportHandlerError(const std::exception& e);

    std::shared_ptr<TQtDispatcher> FDispatcher;
    TComm FComm1;
    TCommPortLink FPortLink;
    TPollEngine FEngine;
    std::unique_ptr<TCodec> FYdtCodec;
    std::unique_ptr<TCodec> FZiruvoCodec;
    std::unique_ptr<TCodec> FModbusCodec;
    TSparseTicker FTicker;
    QTimer FLineTimer;
    QSocketNotifier* FDeviceWatch = nullptr;
    bool FHandlerFailing = false;
};

} // namespace pellor
