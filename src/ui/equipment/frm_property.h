#pragma once
// The property dialog: shows the selected unit's name and address and renames it; the address
// stays as it is (a unit moves to another address by deleting and adding it again).
#include <cstdint>

#include "ui/equipment/equip_form.h"

namespace pellor {

class TFrmProperty : public TEquipForm
{
    Q_OBJECT
public:
    // deviceNode: absolute tree index of the selected unit's node (the parent of a page node).
    TFrmProperty(int32_t deviceNode, std::function<void()> listChanged, QWidget* parent = nullptr);

    int32_t FPropNodeIndex = -1;

private:
    void Confirm() override; // btnOK

    EquipmentName FStoredName{}; // as the list held it when the dialog opened
};

} // namespace pellor
