/*
 * Maps switch rows 18, 19 and 20 to the register bits each Enable/Disable group owns. GroupEnabled
 * reads one group from a word, and SwitchWord writes a row's groups back.
 */
#include "settings/switch_groups.h"

#include <array>

namespace pellor {

namespace {

constexpr std::array<TSwitchGroup, 1> kStatus1{{{{"Boost Charge", "均充"}, 2, true}}};
constexpr std::array<TSwitchGroup, 4> kStatus2{{
    {{"Auto Turn-on", "自启动禁止"}, 2, true},
    {{"Bypass Over Temp.", "旁路过温供电"}, 4, false},
    {{"Buzzer", "蜂鸣器"}, 8, true},
    {{"Temp sensor switch", "温度传感器补偿"}, 16, false},
}};
constexpr std::array<TSwitchGroup, 3> kDry{{
    {{"Battery Switch Check", "电池开关检测"}, 32, false},
    {{"Battery DRV", "电池脱扣"}, 64, false},
    {{"Bpass Feedback", "旁路反灌"}, 128, false},
}};

} // namespace

std::span<const TSwitchGroup> SwitchGroups(int position)
{
    switch (position) {
    case 18:
        return kStatus1;
    case 19:
        return kStatus2;
    case 20:
        return kDry;
    default:
        return {};
    }
}

bool GroupEnabled(const TSwitchGroup& group, uint16_t current)
{
    const bool set = (current & group.Bit) != 0;
    // A set bit shows Enable unless SetMeansDisable is true: Boost Charge with bit 2 set shows
    // Disable.
    return set != group.SetMeansDisable;
}

uint16_t SwitchWord(int position, uint16_t current, std::span<const bool> enabled)
{
    const std::span<const TSwitchGroup> groups = SwitchGroups(position);
    uint16_t word = current;
    // Stops at the shorter of groups and flags, so groups without a flag keep their current bit;
    // e.g. row 18 with current 6 and flags {true} clears bit 2 and gives 4.
    for (std::size_t i = 0; i < groups.size() && i < enabled.size(); ++i) {
        const bool set = enabled[i] != groups[i].SetMeansDisable;
        word =
            set ? static_cast<uint16_t>(word | groups[i].Bit) : static_cast<uint16_t>(word & ~groups[i].Bit);
    }
    return word;
}

} // namespace pellor
