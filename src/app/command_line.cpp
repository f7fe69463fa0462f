/*
 * Turns argv into a run mode: help wins from any position, headless needs --headless, and anything
 * else runs the desktop, which ignores options it does not know. With --headless, an unknown
 * option makes the run Invalid with a message that names it.
 */
#include "app/command_line.h"

#include <string_view>

namespace pellor {

TCommandLine ParseCommandLine(int argc, const char* const* argv)
{
    bool headless = false;
    std::string unknown;
    // argv[0] is skipped, and only the first unrecognised argument is kept, so --headless -x -y
    // reports -x.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Returns at once, so --headless --bogus -h still prints the usage text instead of
        // failing.
        if (arg == "--help" || arg == "-h")
            return {RunMode::Help, {}};
        if (arg == "--headless")
            headless = true;
        else if (unknown.empty())
            unknown = arg;
    }
    // Unknown arguments are only collected here; without --headless, e.g. -platform offscreen,
    // they are ignored.
    if (!headless)
        return {RunMode::Desktop, {}};
    // Without a window no Qt option means anything; a typo must not go unnoticed in a unit file.
    if (!unknown.empty())
        return {RunMode::Invalid, "unknown option " + unknown + " with --headless"};
    return {RunMode::Headless, {}};
}

std::string UsageText()
{
    return "Usage: pellor5000 [--headless]\n"
           "Watches the UPS units on one serial bus and keeps their event and data logs.\n"
           "\n"
           "  --headless  run without a window (no display needed): poll the bus and keep the\n"
           "              logs until SIGTERM or SIGINT; problems go to the error stream\n"
           "  -h, --help  show this text\n"
           "\n"
           "The app folder holds UserParaIni.ini and the Record and Backup folders: the folder\n"
           "named by PELLOR5000_HOME, else the program's folder when writable, else\n"
           "$XDG_DATA_HOME/pellor5000 (~/.local/share/pellor5000).\n";
}

}  // namespace pellor
