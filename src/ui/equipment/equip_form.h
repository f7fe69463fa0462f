#pragma once
// What the add and property dialogs share: a name box, an address list and two buttons, with
// their captions, and the way both report a refused name.
#include <QDialog>
#include <functional>

#include "equipment/equipment_name_rule.h"
#include "ui/equipment/equipment_texts.h"
#include "ui/plain_message.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pellor {

class TEquipForm : public QDialog
{
    Q_OBJECT
public:
    void SetMessageSink(MessageSink sink) { FMessage = std::move(sink); }

protected:
    // confirmName is the object name of the confirming button (btnNew or btnOK).
    TEquipForm(const EquipDialogTexts& texts, const char* objectName, const char* confirmName,
               std::function<void()> listChanged, QWidget* parent);

    // The typed name under the dialogs' rule.
    CheckedName TypedName() const;
    // Tells the owner the list changed and shows a save failure (the change itself stands).
    void ListChanged(const QString& saveError);
    // Shows a refusal and puts the focus back on the control to mend.
    void Refuse(const char* text, QWidget* focus);

    virtual void Confirm() = 0;

    const EquipDialogTexts& FTexts;
    QLineEdit* edtEquipName = nullptr;
    QComboBox* cbxAddr = nullptr;

private:
    std::function<void()> FListChanged;
    MessageSink FMessage;
    QLabel* FNameLabel = nullptr;
    QLabel* FAddressLabel = nullptr;
    QPushButton* FConfirm = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace pellor
