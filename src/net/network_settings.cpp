/*
 * Reads and writes the [Network] section through IniFile and derives the site name. Load falls
 * back to the defaults of a freshly built TNetworkSettings for bad ports and blank addresses. Save
 * writes every key back and then saves the file.
 */
#include "net/network_settings.h"

#include <unistd.h>

#include "feeds/ups_naming.h"
#include "platform/ini_file.h"

namespace pellor {

namespace {

constexpr const char* kSection = "Network";

int32_t Port(const IniFile& ini, const char* key, int32_t def)
{
    const int32_t port = ini.ReadInteger(kSection, key, def);
    // For example, 0 or 70000 for NutPort gives 3493, so a loaded port is never the any-port 0
    // that ListenOn accepts.
    return port >= 1 && port <= 65535 ? port : def;
}

std::string Address(const IniFile& ini, const char* key, const std::string& def)
{
    std::string value = ini.ReadString(kSection, key, def);
    // Only spaces are trimmed. An all-space value ends empty and takes the default.
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    while (!value.empty() && value.front() == ' ')
        value.erase(value.begin());
    return value.empty() ? def : value;
}

}  // namespace

TNetworkSettings LoadNetworkSettings(const std::string& iniPath)
{
    // A default-built struct supplies the fallbacks, so the defaults live only in the header.
    const TNetworkSettings d;
    const IniFile ini(iniPath);
    TNetworkSettings s;
    // Any nonzero integer enables a server.
    s.NutEnabled = ini.ReadInteger(kSection, "NutEnabled", 0) != 0;
    s.NutListen = Address(ini, "NutListen", d.NutListen);
    s.NutPort = Port(ini, "NutPort", d.NutPort);
    // User and password are not trimmed; their spaces stay part of them.
    s.NutUser = ini.ReadString(kSection, "NutUser", "");
    s.NutPassword = ini.ReadString(kSection, "NutPassword", "");
    s.MetricsEnabled = ini.ReadInteger(kSection, "MetricsEnabled", 0) != 0;
    s.MetricsListen = Address(ini, "MetricsListen", d.MetricsListen);
    s.MetricsPort = Port(ini, "MetricsPort", d.MetricsPort);
    // Cleaned but not resolved: an empty name stays empty here, and the host-name fallback happens
    // only in SiteNameOf.
    s.SiteName = CleanSiteName(ini.ReadString(kSection, "SiteName", ""));
    return s;
}

void SaveNetworkSettings(const TNetworkSettings& s, const std::string& iniPath)
{
    IniFile ini(iniPath);
    ini.WriteInteger(kSection, "NutEnabled", s.NutEnabled ? 1 : 0);
    ini.WriteString(kSection, "NutListen", s.NutListen);
    ini.WriteInteger(kSection, "NutPort", s.NutPort);
    ini.WriteString(kSection, "NutUser", s.NutUser);
    ini.WriteString(kSection, "NutPassword", s.NutPassword);
    ini.WriteInteger(kSection, "MetricsEnabled", s.MetricsEnabled ? 1 : 0);
    ini.WriteString(kSection, "MetricsListen", s.MetricsListen);
    ini.WriteInteger(kSection, "MetricsPort", s.MetricsPort);
    ini.WriteString(kSection, "SiteName", s.SiteName);
    ini.Save();
}

std::string SiteNameOf(const TNetworkSettings& settings)
{
    std::string site = CleanSiteName(settings.SiteName);
    if (site.empty()) {
        char host[256] = {};
        // One byte is held back and the buffer starts zeroed, so the name stays terminated even if
        // gethostname truncates it.
        if (gethostname(host, sizeof host - 1) == 0)
            site = CleanSiteName(host);
    }
    // "pellor" is used when neither the setting nor the host name leaves anything after cleaning.
    return site.empty() ? "pellor" : site;
}

}  // namespace pellor
