/*
 * Puts each piece of shared state back to its start, either through that piece's own reset call or
 * by assigning a freshly default-constructed object, in one fixed sequence.
 */
#include "protocol/program_state.h"

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "protocol/request_plan.h"
#include "state/engine_state.h"
#include "state/operator_input.h"
#include "state/user_params.h"

namespace pellor {

void ResetProgramState()
{
    ResetBusState();
    ResetUserParams();
    ResetOperatorInput();
    InitDeviceTable();
    EquipmentList = TEquipmentList{};
    EquipmentSelection = TEquipmentSelection{};
    ResetRequestPlan();
}

} // namespace pellor
