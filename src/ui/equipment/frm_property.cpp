/*
 * Builds the property dialog on TEquipForm for the unit at one tree node: the constructor shows
 * its stored name and its address in a disabled box, and Confirm checks the edited name against
 * that stored name and renames the unit through RenameEquipment.
 */
#include "ui/equipment/frm_property.h"

#include <QComboBox>
#include <QLineEdit>

#include "equipment/equipment_edit.h"
#include "equipment/equipment_lookup.h"
#include "equipment/equipment_name_rule.h"
#include "equipment/equipment_selection.h"
#include "platform/app_folder.h"
#include "platform/code_page.h"
#include "state/user_params.h"

namespace pellor {

TFrmProperty::TFrmProperty(int32_t deviceNode, std::function<void()> listChanged, QWidget* parent)
    : TEquipForm(Pick(kPropertyTexts), "FrmProperty", "btnOK", std::move(listChanged), parent),
      FPropNodeIndex(deviceNode)
{
    // The address cannot be changed here; the box only shows it.
    cbxAddr->setEnabled(false);
    // When no entry matches the node, the name field and the address box stay empty and
    // FStoredName keeps its default.
    if (const EquipmentEntry* entry = FindEntryByNode(EquipmentList, FPropNodeIndex)) {
        FStoredName = entry->Name;
        // The stored name is converted from GBK to UTF-8 for the edit field.
        edtEquipName->setText(QString::fromStdString(GbkToUtf8(EquipmentDisplayName(entry->Name))));
        cbxAddr->addItem(QString::number(entry->Address));
        cbxAddr->setCurrentIndex(0);
    }
}

void TFrmProperty::Confirm()
{
    // The check receives the name stored when the dialog opened, besides the typed text.
    const CheckedName name = CheckRenamedEquipmentName(edtEquipName->text().toStdString(), FStoredName);
    if (name.check == NameCheck::Empty)
        return Refuse(FTexts.EmptyName, edtEquipName);
    if (name.check == NameCheck::TooLong)
        return Refuse(FTexts.NameTooLong, edtEquipName);

    QString saveError;
    try {
        RenameEquipment(EquipmentList, EquipmentSelection, FPropNodeIndex, name.name, RecordDir());
    } catch (const std::exception& e) {
        // A failed save does not keep the dialog open: the error text goes to ListChanged and the
        // dialog is accepted.
        saveError = QString::fromLocal8Bit(e.what());
    }
    ListChanged(saveError);
    accept();
}

} // namespace pellor
