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

std::string AutostartExec(const std::string& executable, const std::string& homeFolder)
{
    if (homeFolder.empty())
        return DesktopExecValue(executable);
    return "env " + DesktopExecValue("PELLOR5000_HOME=" + homeFolder) + " " + DesktopExecValue(executable);
}

bool AddAutostart(const std::string& executable, const std::string& homeFolder)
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
                             "Exec=" + AutostartExec(executable, homeFolder) + "\n"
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
    // The session starts the entry in another working folder, so a relative folder is resolved now.
    const char* home = std::getenv("PELLOR5000_HOME");
    std::string folder;
    if (home && home[0]) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(home, ec);
        folder = ec ? std::string(home) : absolute.lexically_normal().string();
    }
    return AddAutostart(ExecutablePath(), folder);
}

bool RemoveAutostart()
{
    std::error_code ec;
    std::filesystem::remove(AutostartEntryPath(), ec);
    return !AutostartPresent();
}

}  // namespace pellor
