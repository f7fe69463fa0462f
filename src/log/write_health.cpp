/*
 * Holds the latest write failure text and calls OnChange only when a failure appears, changes or
 * clears; an empty failure text becomes a fixed text, so it still counts as failing.
 */
#include "log/write_health.h"

#include <cstring>

namespace pellor {

void TWriteHealth::Succeeded()
{
    if (FFailure.empty())
        return;
    FFailure.clear();
    if (OnChange)
        OnChange(FFailure);
}

void TWriteHealth::Failed(const std::string& failure)
{
    const std::string text = failure.empty() ? std::string("unknown write failure") : failure;
    if (text == FFailure)
        return;
    FFailure = text;
    if (OnChange)
        OnChange(FFailure);
}

std::string WriteFailureText(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + (error != 0 ? std::strerror(error) : "write failed");
}

} // namespace pellor
