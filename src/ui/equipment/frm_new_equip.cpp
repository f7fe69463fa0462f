/*
 * Builds the add-equipment dialog on TEquipForm: the constructor lists the addresses FreeAddresses
 * reports for EquipmentList, and Confirm checks the typed name and chosen address before
 * AddEquipment appends the unit and saves it to RecordDir().
 */
#include "ui/equipment/frm_new_equip.h"

#include <QComboBox>
#include <QLineEdit>

#include "equipment/equipment_edit.h"
#include "equipment/equipment_lookup.h"
#include "equipment/equipment_selection.h"
#include "platform/app_folder.h"
#include "state/user_params.h"

namespace pellor {

TFrmNewEquip::TFrmNewEquip(std::function<void()> listChanged, QWidget* parent)
    : TEquipForm(Pick(kNewEquipTexts), "FrmNewEquip", "btnNew", std::move(listChanged), parent)
{
    for (uint8_t a : FreeAddresses(EquipmentList))
        cbxAddr->addItem(QString::number(a), int(a));
    // No address starts selected, so Confirm refuses until the user picks one.
    cbxAddr->setCurrentIndex(-1);
}

void TFrmNewEquip::Confirm()
{
    const CheckedName name = TypedName();
    // The checks run in this order: an empty name is reported before a missing address, and a
    // too-long name only once an address is chosen.
    if (name.check == NameCheck::Empty)
        return Refuse(FTexts.EmptyName, edtEquipName);
    if (cbxAddr->currentIndex() < 0)
        return Refuse(FTexts.EmptyAddress, cbxAddr);
    if (name.check == NameCheck::TooLong)
        return Refuse(FTexts.NameTooLong, edtEquipName);

    EquipmentEntry entry;
    entry.Address = static_cast<uint8_t>(cbxAddr->currentData().toInt());
    entry.Name = name.name;
    QString saveError;
    bool added = false;
    try {
        added = AddEquipment(EquipmentList, EquipmentSelection, entry, RecordDir());
    } catch (const std::exception& e) {
        // An exception counts as added with a failed save: the dialog still closes and passes the
        // error text to ListChanged instead of refusing.
        added = true;
        saveError = QString::fromLocal8Bit(e.what());
    }
    // A list of 252 units takes no more; saying nothing would look like success.
    if (!added)
        return Refuse(FTexts.ListFull, edtEquipName);
    ListChanged(saveError);
    accept();
}

} // namespace pellor
