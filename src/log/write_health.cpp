#include "log/write_health.h"

#include <cstring>

namespace pellor {

void TWriteHealth::Succeeded()
{
    if (Failure_.empty())
        return;
    Failure_.clear();
    if (OnChange)
        OnChange(Failure_);
}

void TWriteHealth::Failed(const std::string& failure)
{
    const std::string text = failure.empty() ? std::string("unknown write failure") : failure;
    if (text == Failure_)
        return;
    Failure_ = text;
    if (OnChange)
        OnChange(Failure_);
}

std::string WriteFailureText(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + (error != 0 ? std::strerror(error) : "write failed");
}

} // namespace pellor
