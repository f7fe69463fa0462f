#pragma once
// The battery test window: a test time in seconds, a button that starts the test on the unit
// selected in the tree and one that cancels it. The window stays open; its status line follows
// the command until the codec has sent it. With the port not open nothing is queued.
#include <QDialog>
#include <functional>

#include "state/language.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pellor {

class TCommandStatusLine;

class TFrmTest : public QDialog
{
    Q_OBJECT
public:
    // portOpen tells whether the serial port is open at the moment of asking.
    explicit TFrmTest(std::function<bool()> portOpen, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    void ApplyLanguage();
    void Button1Click();
    void Button2Click();
    void QueueTest(uint16_t seconds);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    TCommandStatusLine* FStatus = nullptr;
    std::function<bool()> FPortOpen;
};

} // namespace pellor
