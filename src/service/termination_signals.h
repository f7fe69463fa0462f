#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so the program can stop
// the way a confirmed exit does: the handler only writes to a pipe that a socket notifier watches.
#include <QObject>

class QSocketNotifier;

namespace pellor {

class TTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void Terminated(int signalNumber);

private:
    void ReadPipe();
    QSocketNotifier* FNotifier = nullptr;
};

}  // namespace pellor
