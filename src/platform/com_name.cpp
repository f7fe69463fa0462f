/*
 * Maps a COM name to a device path. ComPortNumber reads the two characters after the first three
 * and does not check the prefix. Both ComDevicePath and ComLinkPath refuse numbers outside 1..256.
 * A link under appFolder/dev wins over the fixed ttyS, ttyUSB and ttyACM ranges.
 */
#include "platform/com_name.h"

#include "platform/app_folder.h"

#include <filesystem>
#include <system_error>

namespace pellor {

namespace {

// All of text as a decimal number without sign; nullopt when it is not one or exceeds 9999.
std::optional<int> Digits(const std::string& text)
{
    // At most four digits, so the value cannot overflow an int; an empty text is no number.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool HasComPrefix(const std::string& name)
{
    // OR-ing 0x20 turns only 'C' and 'c' into 'c' (and so on), so any letter case of "com"
    // matches; the size test needs something after it.
    return name.size() > 3 && (name[0] | 0x20) == 'c' && (name[1] | 0x20) == 'o' && (name[2] | 0x20) == 'm';
}

}  // namespace

int ComPortNumber(const std::string& comName)
{
    if (comName.size() < 4)
        return 0;
    // "COM100" gives 10 here, and "XYZ12" gives 12 because the prefix is not checked.
    return Digits(comName.substr(3, 2)).value_or(0);
}

std::optional<std::string> ComDevicePath(const std::string& comName, const std::string& appFolder)
{
    const int n = ComPortNumber(comName);
    if (n == 0 || n > 256)
        return std::nullopt;

    const std::string link = ComLinkPath(comName, appFolder);
    if (!link.empty()) {
        std::error_code ec;
        // symlink_status does not follow the link, so a link to a missing device is still chosen
        // over the fixed mapping.
        if (std::filesystem::exists(std::filesystem::symlink_status(link, ec)))
            return link;
    }

    if (!HasComPrefix(comName))
        return std::string();
    // The whole suffix is read here: "COM100" passed the range check as 10, but k is 100, above
    // 96, so the result is the empty text.
    const auto k = Digits(comName.substr(3));
    if (!k || *k < 1)
        return std::string();
    // COM3 gives /dev/ttyS2, COM33 /dev/ttyUSB0 and COM70 /dev/ttyACM5.
    if (*k <= 32)
        return "/dev/ttyS" + std::to_string(*k - 1);
    if (*k <= 64)
        return "/dev/ttyUSB" + std::to_string(*k - 33);
    if (*k <= 96)
        return "/dev/ttyACM" + std::to_string(*k - 65);
    return std::string();
}

std::optional<std::string> ComDevicePath(const std::string& comName)
{
    return ComDevicePath(comName, AppFolder());
}

std::string ComLinkPath(const std::string& comName, const std::string& appFolder)
{
    const int n = ComPortNumber(comName);
    // A name with a slash must not reach outside the dev folder.
    if (n == 0 || n > 256 || comName.find('/') != std::string::npos)
        return std::string();
    std::string folder = appFolder;
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    // An empty appFolder gives the relative "dev/COM3".
    return folder + "dev/" + comName;
}

std::string ComLinkPath(const std::string& comName)
{
    return ComLinkPath(comName, AppFolder());
}

}  // namespace pellor
