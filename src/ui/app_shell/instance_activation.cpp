#include "ui/app_shell/instance_activation.h"

#include <QSocketNotifier>
#include <QWidget>

#include "platform/single_instance.h"

namespace pellor {

TInstanceActivation::TInstanceActivation(const std::string& title, QWidget* window)
    : QObject(window), FListener(std::make_unique<InstanceListener>(title)), FWindow(window)
{
    if (!FListener->IsListening())
        return;
    FNotifier = new QSocketNotifier(FListener->Fd(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TInstanceActivation::Accept);
}

TInstanceActivation::~TInstanceActivation()
{
    delete FNotifier;
}

bool TInstanceActivation::IsListening() const
{
    return FListener->IsListening();
}

void TInstanceActivation::Accept()
{
    if (!FListener->AcceptActivation())
        return;
    if (FWindow->isMinimized())
        FWindow->showNormal();
    FWindow->show();
    FWindow->raise();
    FWindow->activateWindow();
}

}  // namespace pellor
