#include "settings/number_entry.h"

#include <cstdio>

#include "settings/parameter_rows.h"

namespace pellor {

namespace {

constexpr int kBattGroup = 8, kEodV = 11, kBattCap = 12, kMaxChgCurr = 13, kBoostLast = 14, kParaNum = 15,
              kRedunNum = 16, kSysID = 17, kBpsFRate = 21, kBpChg = 23;

// Anything above this cannot be a register word; longer digit strings stop counting here.
constexpr uint64_t kBeyondWord = 0x10000;

// A whole number: digits only, else 0. Numbers past 65535 come back as 65536 so no range of a
// 16-bit register accepts them (taking them modulo 65536 would let 65536 pass as 0).
uint64_t WholeNumber(std::string_view text)
{
    if (text.empty())
        return 0;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(c - '0'), kBeyondWord);
    }
    return n;
}

// A decimal number in millionths, read digit by digit so 1.9 is 1900000 exactly (a binary
// double would make it 189.99.. hundredths and write 189); 0 when the text is not a number.
uint64_t Millionths(std::string_view text)
{
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    if (whole.empty() && frac.empty())
        return 0;
    if (frac.find('.') != std::string_view::npos)
        return 0;
    uint64_t n = 0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return 0;
        n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(c - '0'), kBeyondWord);
    }
    n *= 1000000;
    uint64_t scale = 100000;
    for (char c : frac) {
        if (c < '0' || c > '9')
            return 0;
        n += static_cast<uint64_t>(c - '0') * scale;
        scale /= 10;
    }
    return n;
}

std::string Fixed(uint16_t value, int decimals)
{
    char text[24];
    if (decimals == 2)
        std::snprintf(text, sizeof text, "%u.%02u", value / 100u, value % 100u);
    else
        std::snprintf(text, sizeof text, "%u.%u", value / 10u, value % 10u);
    return text;
}

TNumberCheck Refuse(int position, std::optional<std::string> box = std::nullopt)
{
    return {false, 0, ParameterRow(position)->Message, std::move(box)};
}

TNumberCheck Accept(uint64_t value)
{
    return {true, static_cast<uint16_t>(value), {}, std::nullopt};
}

// Rows 11 and 21: hundredths or tenths within [low, high] (in those units), the box rewritten.
TNumberCheck CheckDecimal(int position, std::string_view text, uint64_t low, uint64_t high, int decimals,
                          const char* refusedBox)
{
    const uint64_t perUnit = decimals == 2 ? 10000 : 100000; // millionths in one written unit
    const uint64_t m = Millionths(text);
    if (text.empty() || m < low * perUnit || m > high * perUnit)
        return Refuse(position, refusedBox);
    TNumberCheck ok = Accept(m / perUnit);
    ok.Box = Fixed(ok.Value, decimals);
    return ok;
}

} // namespace

std::string NumberBoxText(int position, uint16_t current)
{
    if (position == kEodV)
        return Fixed(current, 2);
    if (position == kBpsFRate)
        return Fixed(current, 1);
    return std::to_string(current);
}

TNumberCheck CheckNumberEntry(int position, std::string_view text, const TDeviceContext& context)
{
    const bool present = !text.empty();
    const uint64_t n = WholeNumber(text);
    auto within = [&](uint64_t low, uint64_t high) { return present && n >= low && n <= high; };

    switch (position) {
    case kBattGroup:
        return within(1, 8) ? Accept(n) : Refuse(position);
    case kEodV:
        return CheckDecimal(position, text, 160, 190, 2, "1.80");
    case kBattCap:
        return within(1, 2000) ? Accept(n) : Refuse(position);
    case kMaxChgCurr: {
        const uint64_t amps = uint64_t{context.BattCap} * context.BattGroup;
        const uint64_t low = (amps * 5 / 100) & 0xFFFF, high = (amps * 15 / 100) & 0xFFFF;
        return within(low, high) ? Accept(n) : Refuse(position, std::to_string(low));
    }
    case kBoostLast:
        return within(0, 999) ? Accept(n) : Refuse(position, "60");
    case kParaNum:
        return within(2, 6) ? Accept(n) : Refuse(position);
    case kRedunNum:
        if (present && n < kBeyondWord && (n < context.ParaNum || n == 0))
            return Accept(n);
        return Refuse(position, std::to_string(context.ParaNum == 0 ? 0 : context.ParaNum - 1));
    case kSysID:
        return n >= 1 && n <= 14 ? Accept(n) : Refuse(position);
    case kBpsFRate:
        return CheckDecimal(position, text, 5, 20, 1, "0.5");
    case kBpChg:
        return n >= 3 && n <= 10 ? Accept(n) : Refuse(position);
    default:
        return Refuse(position);
    }
}

} // namespace pellor
