#pragma once
// The [Network] section of "UserParaIni.ini": whether the NUT server and the metrics endpoint
// run, where they listen, and the site name that makes the units' serial numbers unique. Read
// and written on its own, so the other sections keep their layout and a program that knows only
// them keeps this one.
#include <cstdint>
#include <string>

namespace pellor {

struct TNetworkSettings
{
    bool NutEnabled = false;
    std::string NutListen = "127.0.0.1";
    int32_t NutPort = 3493;
    std::string NutUser;       // empty: any USERNAME and PASSWORD may LOGIN
    std::string NutPassword;
    bool MetricsEnabled = false;
    std::string MetricsListen = "127.0.0.1";
    int32_t MetricsPort = 9750;
    std::string SiteName;      // empty: the host name (SiteNameOf)

    friend bool operator==(const TNetworkSettings&, const TNetworkSettings&) = default;
};

// A missing file or key, a value that is not a number, a port outside 1 to 65535 and an empty
// listen address give the default.
TNetworkSettings LoadNetworkSettings(const std::string& iniPath);
// The site name that starts the units' serial numbers: SiteName cleaned for a serial and a label,
// else the host name, else "pellor".
std::string SiteNameOf(const TNetworkSettings& settings);
// Writes the [Network] keys into the file, leaving every other line as it was. Throws
// std::runtime_error when the file cannot be written.
void SaveNetworkSettings(const TNetworkSettings& settings, const std::string& iniPath);

}  // namespace pellor
