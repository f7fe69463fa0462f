#pragma once
// The password prompt that guards the battery test, output on/off and the setting dialog.
// Whatever the operator enters becomes ModelName; an access code closes it with OK, the third
// wrong entry with Cancel.
#include <QDialog>

#include "state/access_code.h"

class QLineEdit;
class QPushButton;

namespace pellor {

class TfrmPSW : public QDialog
{
    Q_OBJECT
public:
    // Shows a new prompt modally; true when an access code was entered. ModelName is set
    // from the entry either way.
    static bool Ask(QWidget* parent);

    explicit TfrmPSW(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnOKClick();

    QLineEdit* edtPSW = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancle = nullptr;
    TPasswordAttempts FAttempts;
};

} // namespace pellor
