#pragma once
// Start with the desktop session: an XDG autostart entry named after the application title,
// "<config home>/autostart/Pellor 5000.desktop", whose Exec runs the executable on the app folder
// this run uses: a folder named by PELLOR5000_HOME goes into the Exec line, or the session would
// start the monitor on other settings and logs.
#include <string>

namespace pellor {

// $XDG_CONFIG_HOME/autostart/Pellor 5000.desktop, or ~/.config/autostart/... when that is unset.
std::string AutostartEntryPath();

bool AutostartPresent();

// Writes the entry for executable (run on homeFolder when that is not empty) when none exists; an
// existing entry is never changed. True when an entry exists afterwards.
bool AddAutostart(const std::string& executable, const std::string& homeFolder = {});
// For this program's own executable and its PELLOR5000_HOME, made absolute, when that is set.
bool AddAutostart();

// Deletes the entry. True when none exists afterwards.
bool RemoveAutostart();

// The executable path as the Exec value of a desktop entry: quoted as one argument, with the
// escapes the Exec rules and the string-value rules ask for.
std::string DesktopExecValue(const std::string& executable);

// The whole Exec value: the executable alone, or run through env with PELLOR5000_HOME set to
// homeFolder when that is not empty.
std::string AutostartExec(const std::string& executable, const std::string& homeFolder);

}  // namespace pellor
