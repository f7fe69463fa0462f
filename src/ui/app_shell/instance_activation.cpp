/*
 * Makes the running copy answer later starts. A notifier watches the listener socket; each
 * accepted client gets its own read notifier and a one-shot patience timer. A client asking to
 * activate brings the window forward. Clients are dropped once they answer, refuse or time out,
 * and at most kMaxClients are kept at once.
 */
#include "ui/app_shell/instance_activation.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/single_instance.h"

namespace pellor {

// A connected client with its own notifier: its request is read as it arrives, so a client
// that connects and says nothing never holds the window up.
struct TInstanceActivation::TWatchedClient
{
    std::unique_ptr<InstanceClient> Client;
    std::unique_ptr<QSocketNotifier> Notifier;
    std::unique_ptr<QTimer> Patience;
};

TInstanceActivation::TInstanceActivation(const std::string& title, QWidget* window)
    : QObject(window), FListener(std::make_unique<InstanceListener>(title)), FWindow(window)
{
    // When the listener could not listen, no notifier is made, so Accept is never called.
    if (!FListener->IsListening())
        return;
    FNotifier = new QSocketNotifier(FListener->Fd(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TInstanceActivation::Accept);
}

TInstanceActivation::~TInstanceActivation()
{
    FClients.clear();
    delete FNotifier;
}

bool TInstanceActivation::IsListening() const
{
    return FListener->IsListening();
}

void TInstanceActivation::Accept()
{
    std::unique_ptr<InstanceClient> client = FListener->Accept();
    // A failed accept or a full list just returns, and the extra client is released at once by its
    // unique_ptr.
    if (!client || FClients.size() >= kMaxClients)
        return;
    auto watched = std::make_unique<TWatchedClient>();
    // The lambdas capture this raw pointer, which stays valid while the unique_ptr in FClients
    // holds the record.
    TWatchedClient* raw = watched.get();
    watched->Client = std::move(client);
    // No Qt parent: the unique_ptr owns the notifier, as it does the timer below.
    watched->Notifier = std::make_unique<QSocketNotifier>(raw->Client->Fd(), QSocketNotifier::Read);
    connect(watched->Notifier.get(), &QSocketNotifier::activated, this, [this, raw] { ReadClient(raw); });
    watched->Patience = std::make_unique<QTimer>();
    watched->Patience->setSingleShot(true);
    connect(watched->Patience.get(), &QTimer::timeout, this, [this, raw] { DropClient(raw); });
    watched->Patience->start(kClientPatienceMs);
    FClients.push_back(std::move(watched));
    // The request often came with the connection.
    ReadClient(raw);
}

void TInstanceActivation::ReadClient(TWatchedClient* watched)
{
    switch (watched->Client->Read()) {
    case InstanceClient::TState::Waiting:
        return;
    case InstanceClient::TState::Activate:
        DropClient(watched);
        BringForward();
        return;
    case InstanceClient::TState::Refused:
        DropClient(watched);
        return;
    }
}

void TInstanceActivation::DropClient(TWatchedClient* watched)
{
    // Called from the client's own notifier or timer: let Qt finish with them first.
    const auto it = std::find_if(FClients.begin(), FClients.end(), [&](const auto& c) { return c.get() == watched; });
    // A client already dropped is no longer in the list, so a repeat call does nothing.
    if (it == FClients.end())
        return;
    // Disabling and stopping first keeps either from firing again before deleteLater takes effect.
    watched->Notifier->setEnabled(false);
    watched->Patience->stop();
    std::unique_ptr<TWatchedClient> gone = std::move(*it);
    FClients.erase(it);
    gone->Notifier.release()->deleteLater();
    gone->Patience.release()->deleteLater();
}

void TInstanceActivation::BringForward()
{
    if (FWindow->isMinimized())
        FWindow->showNormal();
    FWindow->show();
    FWindow->raise();
    FWindow->activateWindow();
}

}  // namespace pellor
