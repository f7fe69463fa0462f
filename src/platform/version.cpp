/*
 * Answers only the "FileVersion" query, with PELLOR_VERSION's text.
 */
#include "platform/version.h"

namespace pellor {

std::string GetVersionString(const std::string& name)
{
    if (name == "FileVersion")
        return PELLOR_VERSION;
    return {};
}

}  // namespace pellor
