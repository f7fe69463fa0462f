#pragma once
// The About dialog: the product line with the program's version, and the service access to the
// trace console (the service code typed as digits, or four double clicks on the product line).
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;

namespace pellor {

class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char* kServiceCode = "52907314";

    // traceConsole: the window the service access shows and a wrong key hides; may be null.
    explicit TFrmAbout(QWidget* traceConsole, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void LabelDoubleClick();
    void OpenTraceConsole();

    QPointer<QWidget> FTraceConsole;
    int FDoubleClicks = 0;
    QLabel* bsSkinStdLabel2 = nullptr;
    QLabel* lb1 = nullptr;
    QLineEdit* Edit1 = nullptr;
};

} // namespace pellor
