#pragma once
// The remote control window: turns the output of the unit selected in the tree on or off.
// Turning off asks first, naming the unit. The window closes as soon as it loses the focus,
// except to its own question. With the port not open nothing is queued.
#include <QDialog>
#include <functional>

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
    // portOpen tells whether the serial port is open at the moment of asking.
    explicit TfrmTrunOn(std::function<bool()> portOpen, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FormActivate();
    void btnSureClick();
    const TCommandTexts& Texts() const;
    bool PortOpen() const;
    void RefusePortClosed(uint8_t address);

    QLabel* pnl1 = nullptr;
    QGroupBox* rg1 = nullptr;
    QButtonGroup* FItems = nullptr;
    QPushButton* btnSure = nullptr;
    TCommandStatusLine* FStatus = nullptr;
    bool FAsking = false;
    std::function<bool()> FPortOpen;
};

} // namespace pellor
