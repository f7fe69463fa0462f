#include "ui/frm_com.h"

#include "service/comm_host.h"
#include "ui/escape_close.h"
#include "ui/trace_console.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pellor {

TFrmCom::TFrmCom(TCommHost& host, QWidget* parent) : QWidget(parent), FHost(host)
{
    setObjectName(QStringLiteral("FrmCom"));
    setWindowTitle(QStringLiteral("Trace"));
    // An open console must not keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    FConsole = new TTraceConsole(FHost, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FConsole);
    resize(820, 580);
    FHost.Engine().TraceView = FConsole;
    CloseOnEscape(this);
}

TFrmCom::~TFrmCom()
{
    // The engine outlives its view: a console that goes while showing gives polling back first.
    if (FHost.Engine().TraceVisible())
        FConsole->FormClose();
    FHost.Engine().TraceView = nullptr;
}

int32_t TFrmCom::ReadDiagValue(uint16_t code) const
{
    return FConsole->ReadDiagValue(code);
}

void TFrmCom::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FConsole->FormShow();
}

// Closing and hiding (the About dialog hides the console) both end the trace and give polling
// back to the engine: a hidden console must not leave the bus in manual mode. Minimising is
// spontaneous and changes nothing.
void TFrmCom::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FConsole->FormClose();
}

void TFrmCom::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FConsole->FormActivate();
}

} // namespace pellor
