#pragma once
// The communication window: the trace console over the communication host it is given (the
// serial port Comm1 and the poll engine). Hidden at start; shown only for service access.
#include <QWidget>

#include <cstdint>

namespace pellor {

class TCommHost;
class TTraceConsole;

class TFrmCom : public QWidget
{
    Q_OBJECT

public:
    // The host must outlive the window.
    explicit TFrmCom(TCommHost& host, QWidget* parent = nullptr);
    ~TFrmCom() override;

    TCommHost& Host() { return FHost; }

    // The value behind a diagnostic code of the console's grid.
    int32_t ReadDiagValue(uint16_t code) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TCommHost& FHost;
    TTraceConsole* FConsole = nullptr;
};

} // namespace pellor
