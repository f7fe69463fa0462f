/*
 * Resets the shared poll-engine record in place, so every alias keeps referring to it.
 */
#include "state/engine_state.h"

namespace pellor {

void ResetBusState()
{
    BusState = TBusState{};
}

}  // namespace pellor
