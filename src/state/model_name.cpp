/*
 * Names the models that have an operation-mode register; the match is exact and case-sensitive.
 */
#include "state/model_name.h"

namespace pellor {

bool ModelHasOperationMode(std::string_view model)
{
    return model == "TRV220SF" || model == "IBN0874" || model == "ZNA208";
}

} // namespace pellor
