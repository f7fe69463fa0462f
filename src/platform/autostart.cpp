#include "platform/autostart.h"

#include "platform/app_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace pellor {

namespace {

const char kEntryName[] = "Pellor 5000.desktop";

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are invalid for XDG variables and must be ignored.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/tmp") + "/.config";
}

}  // namespace

std::string AutostartEntryPath()
{
    return ConfigHome() + "/autostart/" + kEntryName;
}

bool AutostartPresent()
{
    std::error_code ec;
    return std::filesystem::exists(AutostartEntryPath(), ec);
}

std::string DesktopExecValue(const std::string& executable)
{
    // First the Exec quoting: one double-quoted argument in which ", `, $ and \ are escaped
    // with a backslash, and % doubled so that it is not read as a field code.
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // Then the escapes of every string value in the file.
    std::string value;
    for (char c : quoted) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c;
        }
    }
    return value;
}

bool AddAutostart(const std::string& executable)
{
    if (executable.empty())
        return false;
    const std::string path = AutostartEntryPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // O_EXCL: an entry that exists already, even one made a moment ago, is left as it is.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST;
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Pellor 5000\n"
                             "Exec=" + DesktopExecValue(executable) + "\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n";
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        ::unlink(path.c_str());   // a half-written entry would be worse than none
    return ok;
}

bool AddAutostart()
{
    return AddAutostart(ExecutablePath());
}

bool RemoveAutostart()
{
    std::error_code ec;
    std::filesystem::remove(AutostartEntryPath(), ec);
    return !AutostartPresent();
}

}  // namespace pellor
