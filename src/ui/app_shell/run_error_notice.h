#pragma once
// Tells the operator about failures while the monitor runs (a log that cannot be written, an
// error in the poll handlers) without a storm of boxes: one message box per distinct failure,
// a status-bar warning while any failure lasts, and a console line when one begins and ends.
// Problems met during start are shown the same way, once.
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>

class QLabel;
class QMainWindow;

namespace pellor {

class TWriteHealth;

class TRunErrorNotice : public QObject
{
    Q_OBJECT
public:
    explicit TRunErrorNotice(QMainWindow* window);
    ~TRunErrorNotice() override;

    // A failure of one source begins or changes (text), or ends (empty text). A repeat of the
    // failure a source already has is no news.
    void Report(const QString& source, const QString& failure);
    // Follows a log store's write health until the notice goes.
    void Watch(TWriteHealth& health, const QString& source);
    // Steps of the start that could not be done; shown in one box once the window is up.
    void ReportStartProblems(const QStringList& problems);

    // The failures that last now, by source.
    const std::map<QString, QString>& Active() const { return FActive; }

private:
    void ShowBox(const QString& text);
    void UpdateStatus();

    QMainWindow* FWindow;
    QLabel* FStatus;
    QLabel* FSparePanel = nullptr; // the status bar's unused panel, hidden while a warning shows
    std::map<QString, QString> FActive;
};

} // namespace pellor
