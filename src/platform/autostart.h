#pragma once
// Start with the desktop session: an XDG autostart entry named after the application title,
// "<config home>/autostart/Pellor 5000.desktop", whose Exec runs the executable.
#include <string>

namespace pellor {

// $XDG_CONFIG_HOME/autostart/Pellor 5000.desktop, or ~/.config/autostart/... when that is unset.
std::string AutostartEntryPath();

bool AutostartPresent();

// Writes the entry for executable when none exists; an existing entry is never changed.
// True when an entry exists afterwards.
bool AddAutostart(const std::string& executable);
bool AddAutostart();   // for this program's own executable

// Deletes the entry. True when none exists afterwards.
bool RemoveAutostart();

// The executable path as the Exec value of a desktop entry: quoted as one argument, with the
// escapes the Exec rules and the string-value rules ask for.
std::string DesktopExecValue(const std::string& executable);

}  // namespace pellor
