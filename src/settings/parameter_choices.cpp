/*
 * Builds the drop-down entries of each choice row from the unit's model and settings, maps a
 * register value back to the entry it selects, and checks a pick against the list that is valid
 * now. SelectedChoice either searches RowChoices' list or repeats its bounds, so each index it
 * returns names the entry RowChoices put there.
 */
#include "settings/parameter_choices.h"

#include <algorithm>
#include <cstdio>

namespace pellor {

namespace {

constexpr int kWorkMode = 0, kVoltLevel = 1, kFreqLevel = 2, kBpsFreq = 3, kBpsVMax = 4, kBpsVMin = 5,
              kOutputVFine = 6, kBattNum = 7, kBoostV = 9, kFloatV = 10, kOptVolt = 22;

uint16_t Word(int v)
{
    return static_cast<uint16_t>(v);
}

// Reads a register value as signed 16 bits whichever way it arrived: 65491 and -45 both give -45.
int16_t Signed(int32_t current)
{
    return static_cast<int16_t>(static_cast<uint16_t>(current));
}

std::vector<TChoice> Listed(std::initializer_list<int> values, const char* suffix)
{
    std::vector<TChoice> out;
    for (int v : values)
        out.push_back({std::to_string(v) + suffix, Word(v)});
    return out;
}

int IndexOfValue(const std::vector<TChoice>& choices, int32_t current)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].Value == current)
            return static_cast<int>(i);
    return -1;
}

// Battery number: a short list 16..26 for the low-voltage units, a long one 30..50 otherwise.
bool LongBatteryList(const TDeviceContext& c)
{
    // Only IBN0874 at 220 V or more gets the long list; any other name uses the short one.
    return IsIbn0874(c) && c.VoltLevel >= 220;
}

// Bypass upper limit: IBN0874 offers less headroom the higher its voltage level.
int BpsVMaxEntries(const TDeviceContext& c)
{
    // Four entries (10..25 %) by default; IBN0874 drops 25 % at 230 V, and drops 20 % as well
    // above that, e.g. at 240 V.
    if (!IsIbn0874(c) || c.VoltLevel <= 220)
        return 4;
    return c.VoltLevel == 230 ? 3 : 2;
}

std::string Hundredths(int v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", v / 100, v % 100);
    return text;
}

std::string HalfPercent(int tenths)
{
    // The sign is written separately because -5 / 10 is 0 and would lose it: -5 gives "-0.5%", and
    // 20 gives "2%".
    const int a = tenths < 0 ? -tenths : tenths;
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(a / 10);
    if (a % 10 != 0)
        text += "." + std::to_string(a % 10);
    return text + "%";
}

} // namespace

std::vector<TChoice> RowChoices(int position, const TDeviceContext& context, TLanguage language)
{
    switch (position) {
    case kWorkMode:
        return {{"Single", 0}, {"ECO", 1}, {"Parallel", 4}};
    case kVoltLevel:
        return IsIbn0874(context) ? Listed({220, 230, 240}, "V") : Listed({120, 127, 133}, "V");
    case kFreqLevel:
        return Listed({50, 60}, "Hz");
    case kBpsFreq:
        return Listed({1, 2, 4, 5, 10}, "%");
    case kBpsVMax: {
        std::vector<TChoice> all = Listed({10, 15, 20, 25}, "%");
        all.resize(static_cast<std::size_t>(BpsVMaxEntries(context)));
        return all;
    }
    case kBpsVMin:
        return Listed({IsIbn0874(context) ? -45 : -40, -30, -20, -10}, "%");
    case kOutputVFine: {
        std::vector<TChoice> out;
        for (int k = 0; k <= 20; ++k)
            out.push_back({HalfPercent((k - 10) * 5), Word((k - 10) * 5)});
        return out;
    }
    case kBattNum: {
        std::vector<TChoice> out;
        const bool longList = LongBatteryList(context);
        // Even numbers only: 16..26 gives six entries, and 30..50 gives eleven.
        for (int v = longList ? 30 : 16; v <= (longList ? 50 : 26); v += 2)
            out.push_back({std::to_string(v), Word(v)});
        return out;
    }
    case kBoostV:
    case kFloatV: {
        std::vector<TChoice> out;
        const int first = position == kBoostV ? 230 : 220;
        const int last = position == kBoostV ? 240 : 229;
        for (int v = first; v <= last; ++v)
            out.push_back({Hundredths(v), Word(v)});
        return out;
    }
    case kOptVolt:
        return {{Pick(TText{"Normal", "普通模式"}, language), 0}, {Pick(TText{"Freq Variable", "变频模式"}, language), 2}};
    default:
        return {};
    }
}

int SelectedChoice(int position, const TDeviceContext& context, int32_t current)
{
    switch (position) {
    case kBpsVMax: {
        int entry = -1;
        if (current <= 10)
            entry = 0;
        else if (current <= 15)
            entry = 1;
        else if (current <= 20)
            entry = 2;
        else if (current >= 25)
            entry = 3;
        // A value in 11..15 selects 15% (rounding up), 21..24 selects none, and an entry that
        // BpsVMaxEntries cut off gives -1.
        return entry < BpsVMaxEntries(context) ? entry : -1;
    }
    case kBpsVMin:
        // Converted back to a word so that -45 and 65491 both match the stored two's-complement
        // value.
        return IndexOfValue(RowChoices(position, context, TLanguage::English), Word(Signed(current)));
    case kOutputVFine: {
        const int v = Signed(current);
        if (v <= 0)
            return std::max(0, 10 - (-v) / 5);
        if (v <= 50)
            return 10 + (v + 4) / 5;
        return -1;
    }
    case kBattNum: {
        const bool longList = LongBatteryList(context);
        const int low = longList ? 30 : 16, high = longList ? 50 : 26;
        if (current < low || current > high)
            return -1;
        // Odd values round down to the even entry below: 17 gives 8 - 8 = entry 0 (16), and 50
        // gives 25 - 15 = entry 10.
        return current / 2 - (longList ? 15 : 8);
    }
    case kBoostV:
    case kFloatV: {
        const int first = position == kBoostV ? 230 : 220;
        const int last = position == kBoostV ? 240 : 229;
        return current >= first && current <= last ? current - first : -1;
    }
    default:
        return IndexOfValue(RowChoices(position, context, TLanguage::English), current);
    }
}

std::optional<uint16_t> PickedChoiceValue(const std::vector<TChoice>& shown, const std::vector<TChoice>& now,
                                          int entry)
{
    // Whole entries are compared, text included, so a change of language on row 22 also counts as
    // a changed list.
    if (shown != now || entry < 0 || entry >= static_cast<int>(shown.size()))
        return std::nullopt;
    return shown[static_cast<std::size_t>(entry)].Value;
}

} // namespace pellor
