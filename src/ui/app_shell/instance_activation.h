#pragma once
// Listens as the running copy of the program under its title and brings the window to the
// front when another start asks for it.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QWidget;

namespace pellor {

class InstanceClient;
class InstanceListener;

class TInstanceActivation : public QObject
{
    Q_OBJECT
public:
    TInstanceActivation(const std::string& title, QWidget* window);
    ~TInstanceActivation() override;

    bool IsListening() const;

    // A client that has not finished its request within this time is dropped.
    static constexpr int kClientPatienceMs = 1000;
    // At most this many clients are watched at once; more are turned away at the door.
    static constexpr std::size_t kMaxClients = 4;

private:
    struct TWatchedClient;

    void Accept();
    void ReadClient(TWatchedClient* watched);
    void DropClient(TWatchedClient* watched);
    void BringForward();

    std::unique_ptr<InstanceListener> FListener;
    QSocketNotifier* FNotifier = nullptr;
    QWidget* FWindow;
    std::vector<std::unique_ptr<TWatchedClient>> FClients;
};

}  // namespace pellor
