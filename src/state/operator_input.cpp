/*
 * Clears the operator's input by assigning a fresh record in place, so every alias stays valid.
 */
#include "state/operator_input.h"

namespace pellor {

void ResetOperatorInput()
{
    OperatorInput = TOperatorInput{};
}

} // namespace pellor
