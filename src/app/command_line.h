#pragma once
// What the command line asks for: the desktop monitor, the monitor without a window, or the
// usage text. The desktop leaves every other argument to Qt (-platform and the like).
#include <string>

namespace pellor {

enum class RunMode { Desktop, Headless, Help, Invalid };

struct TCommandLine
{
    RunMode Mode = RunMode::Desktop;
    std::string Problem;   // for Invalid: what was wrong
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text --help prints.
std::string UsageText();

}  // namespace pellor
