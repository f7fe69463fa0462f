/*
 * Formats stored setting words the way the settings view shows them; each function is pure and
 * takes the raw 16-bit word or mode.
 */
#include "settings/setting_display.h"

#include <array>
#include <cstdio>

namespace pellor {

std::string WorkModeText(int32_t mode)
{
    // Names 2 and 3 are not among the work mode drop-down's entries (0, 1, 4).
    constexpr std::array<const char*, 5> kNames{"Single", "ECO", "Master", "Slave", "Parallel"};
    if (mode < 0 || mode >= static_cast<int32_t>(kNames.size()))
        return {};
    return kNames[static_cast<std::size_t>(mode)];
}

std::string SignedPercentText(uint16_t word)
{
    return std::to_string(static_cast<int16_t>(word)) + "%";
}

std::string SignedTenthsPercentText(uint16_t word)
{
    const int v = static_cast<int16_t>(word);
    // The sign is written apart so that -5 tenths shows "-0.5%" rather than losing its sign in -5
    // / 10 == 0.
    const int a = v < 0 ? -v : v;
    char text[24];
    std::snprintf(text, sizeof text, "%s%d.%d%%", v < 0 ? "-" : "", a / 10, a % 10);
    return text;
}

std::string TenthsText(uint16_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u", word / 10u, word % 10u);
    return text;
}

std::string HundredthsText(uint16_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u", word / 100u, word % 100u);
    return text;
}

std::string SwitchText(uint16_t word, uint16_t bit, bool setMeansEnable)
{
    const bool set = (word & bit) != 0;
    // A set bit shows Enable only when setMeansEnable is true.
    return set == setMeansEnable ? "Enable" : "Disable";
}

std::string OperationModeText(uint8_t mode, TLanguage language)
{
    constexpr std::array<TText, 3> kNames{{{"Normal", "普通模式"}, {"Sleep", "休眠模式"}, {"Frequency variable", "变频模式"}}};
    // Modes 3 and above print as their number, e.g. 7 gives "7".
    if (mode >= kNames.size())
        return std::to_string(mode);
    return Pick(kNames[mode], language);
}

} // namespace pellor
