#pragma once
// The remote control window: turns the output of the unit selected in the tree on or off.
// Turning off asks first, naming the unit. The window closes as soon as it loses the focus,
// except to its own question.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pellor {

class TCommandStatusLine;
struct TCommandTexts;

class TfrmTrunOn : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrunOn(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FormActivate();
    void btnSureClick();
    const TCommandTexts& Texts() const;

    QLabel* pnl1 = nullptr;
    QGroupBox* rg1 = nullptr;
    QButtonGroup* FItems = nullptr;
    QPushButton* btnSure = nullptr;
    TCommandStatusLine* FStatus = nullptr;
    bool FAsking = false;
};

} // namespace pellor
