#pragma once
// The program's version, kept in the CMake project (Linux executables carry no version resource).
#include <string>

namespace pellor {

// "FileVersion" gives the project version; any other name gives the empty text.
std::string GetVersionString(const std::string& name);

}  // namespace pellor
