#pragma once
// The user settings view: shows once a second the setting values read from the unit selected in
// the tree; its Set button leads through the password prompt to the setting dialog.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "state/language.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pellor {

struct SettingsBlock;

class TFrmUserSet : public QWidget
{
    Q_OBJECT
public:
    // portOpen tells whether the serial port is open at the moment of asking.
    explicit TFrmUserSet(std::function<bool()> portOpen, QWidget* parent = nullptr);

    // One refresh as the timer does it; public so the main window can refresh at once on show.
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    struct TBox
    {
        QLabel* Label;
        QLineEdit* Edit;
    };

    QLineEdit* AddBox(QGroupBox* group, const char* name);
    void ApplyLanguage();
    void Fill(const SettingsBlock& s);
    void ClearBoxes();
    QLineEdit* Box(const char* name) const;
    void btnSetClick();

    QGroupBox* grpDevice = nullptr;
    QGroupBox* grpBattery = nullptr;
    QGroupBox* grpDry = nullptr;
    QGroupBox* grpOutput = nullptr;
    QPushButton* btnSet = nullptr;
    std::vector<TBox> FBoxes;
    QTimer Timer1;
    std::function<bool()> FPortOpen;
    uint8_t SelectedAddress = 0;
};

} // namespace pellor
