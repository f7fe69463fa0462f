#pragma once
// The setting dialog: changes one parameter of the unit selected in the tree at a time. A row
// click shows the unit's current value in the row's editor; Set checks the entry, stores it in
// SettingValues and queues the write carrying that value, and a status line follows it until
// the unit confirms (or the write is dropped because the port closed or it could not go out).
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

#include "settings/parameter_choices.h"
#include "settings/write_watch.h"
#include "state/language.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pellor {

class TFrmDataSet : public QDialog
{
    Q_OBJECT
public:
    // portOpen tells whether the serial port is open at the moment of asking.
    explicit TFrmDataSet(std::function<bool()> portOpen, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    void ApplyLanguage();
    void ListBox1Click();
    void btnSetToClick();
    // Reads the row's editor; false (with the message shown) when the row's rule refuses it.
    bool CheckRow();
    void Queue(uint8_t address);
    void FollowWrite();
    QString ReportedText(int32_t reported) const;

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QGroupBox* grpSetting = nullptr;
    QLabel* lb_Value = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* btnSetTo = nullptr;
    std::array<QGroupBox*, 5> FRadioGroups{};
    std::array<QButtonGroup*, 5> FRadioItems{};
    QLabel* FStatus = nullptr;

    std::function<bool()> FPortOpen;
    int SelectedRow = -1;
    uint16_t SelectedRegister = 0;
    uint16_t NewValue = 0;
    // The entries of a choice row as it was opened: the value written is the one shown.
    std::vector<TChoice> FShownChoices;

    // The write the status line follows.
    TWriteWatch FWatch;
    QTimer FFollow;
    uint8_t FWatchAddress = 0;
    int FWatchRow = -1;
};

} // namespace pellor
