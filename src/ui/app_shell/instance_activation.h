#pragma once
// Listens as the running copy of the program under its title and brings the window to the
// front when another start asks for it.
#include <QObject>
#include <memory>
#include <string>

class QSocketNotifier;
class QWidget;

namespace pellor {

class InstanceListener;

class TInstanceActivation : public QObject
{
    Q_OBJECT
public:
    TInstanceActivation(const std::string& title, QWidget* window);
    ~TInstanceActivation() override;

    bool IsListening() const;

private:
    void Accept();
    std::unique_ptr<InstanceListener> FListener;
    QSocketNotifier* FNotifier = nullptr;
    QWidget* FWindow;
};

}  // namespace pellor
