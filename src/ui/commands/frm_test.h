#pragma once
// The battery test window: a test time in seconds, a button that starts the test on the unit
// selected in the tree and one that cancels it. The window stays open; its status line follows
// the command until the codec has sent it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pellor {

class TCommandStatusLine;

class TFrmTest : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTest(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyLanguage();
    void Button1Click();
    void Button2Click();
    void QueueTest(uint16_t seconds);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    TCommandStatusLine* FStatus = nullptr;
};

} // namespace pellor
