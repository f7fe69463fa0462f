#pragma once
// The communication window: hidden home of the serial port Comm1, the three codecs and the poll
// engine with its 100 ms timer Timer1. Creating it logs the program start and opens the port;
// destroying it logs the program close and closes the port. Shown, it is the trace console.
#include "comm/serial_port.h"
#include "engine/comm_port_link.h"
#include "engine/poll_engine.h"
#include "protocol/codec.h"

#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

namespace pellor {

class TQtDispatcher;
class TTraceConsole;

class TFrmCom : public QWidget
{
    Q_OBJECT

public:
    using ErrorHandler = std::function<void(const std::exception&)>;

    // onStartOpenError receives the error when the port cannot be opened at start (the caller
    // tells the user and offers the software parameter dialog); the port then stays closed.
    // Without a handler the error is only written to the console.
    explicit TFrmCom(ErrorHandler onStartOpenError = {}, QWidget* parent = nullptr);
    ~TFrmCom() override;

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
    TComm& Comm1() { return FComm1; }
    QTimer& Timer1() { return FTimer1; }

    // The value behind a diagnostic code of the console's grid.
    int32_t ReadDiagValue(uint16_t code) const;

    // Errors thrown inside the tick or the receive handler. Default: a console warning; polling
    // carries on either way. OnHandlerRecovered follows the first tick that runs through again.
    ErrorHandler OnHandlerError;
    std::function<void()> OnHandlerRecovered;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Timer1Timer();
    void Comm1ReceiveData(const uint8_t* buffer, uint16_t length);
    void ReportHandlerError(const std::exception& e);

    std::shared_ptr<TQtDispatcher> FDispatcher;
    TComm FComm1;
    TCommPortLink FPortLink;
    TPollEngine FEngine;
    std::unique_ptr<TCodec> FYdtCodec;
    std::unique_ptr<TCodec> FZiruvoCodec;
    std::unique_ptr<TCodec> FModbusCodec;
    QTimer FTimer1;
    bool FHandlerFailing = false;
    TTraceConsole* FConsole = nullptr;
};

} // namespace pellor
