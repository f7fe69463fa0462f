#pragma once
// Answers the modal windows a test provokes: every 5 ms it looks for the top modal widget and
// hands it to the test's handler, which reads it and closes it. Message boxes it closes itself.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace pellor::test {

class TModalCatcher
{
public:
    // handler: called with every modal widget that is not a message box; it must close it.
    explicit TModalCatcher(std::function<void(QWidget*)> handler = {}) : FHandler(std::move(handler))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
        FTimer.start();
    }

    // The texts of the message boxes closed so far.
    QStringList Messages;

private:
    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Messages << box->text();
            box->done(QMessageBox::Ok);
            return;
        }
        if (FHandler)
            FHandler(modal);
    }

    std::function<void(QWidget*)> FHandler;
    QTimer FTimer;
};

} // namespace pellor::test
