#pragma once
// The add-equipment dialog: a name and one of the free addresses become a new unit at the end
// of the equipment list, which is then saved.
#include "ui/equipment/equip_form.h"

namespace pellor {

class TFrmNewEquip : public TEquipForm
{
    Q_OBJECT
public:
    explicit TFrmNewEquip(std::function<void()> listChanged, QWidget* parent = nullptr);

private:
    void Confirm() override; // btnNew
};

} // namespace pellor
