#pragma once
// One monitor without a window per app folder: two would share one port and one set of log
// files. Each listens on a local socket named after its folder; a second start finds the name
// taken. Several buses run side by side, each from its own folder.
#include <QObject>
#include <memory>
#include <string>

class QSocketNotifier;

namespace pellor {

class InstanceListener;

class TFolderInstance : public QObject
{
    Q_OBJECT
public:
    explicit TFolderInstance(const std::string& appFolder, QObject* parent = nullptr);
    ~TFolderInstance() override;

    // False when another monitor holds this folder (or no socket could be made).
    bool IsListening() const;

    // The title the socket is named after: the same folder always gives the same one.
    static std::string Title(const std::string& appFolder);

private:
    std::unique_ptr<InstanceListener> FListener;
    QSocketNotifier* FNotifier = nullptr;
};

}  // namespace pellor
