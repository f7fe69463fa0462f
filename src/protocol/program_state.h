#pragma once
// One call that puts every piece of program-wide state the core shares back to its start: the
// bus state, the settings record, the operator's input, the device table, the equipment list and
// the tree selection. The log stores are not touched: whoever created them owns them.
namespace pellor {

void ResetProgramState();

} // namespace pellor
