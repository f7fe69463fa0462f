#include "feeds/ups_naming.h"

#include <cstdio>

namespace pellor {

namespace {

bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string PortToken(std::string_view portName, bool lower)
{
    std::string out;
    for (char c : portName) {
        if (!IsAsciiAlnum(c))
            continue;
        out += lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out.empty() ? (lower ? "port" : "PORT") : out;
}

std::string ThreeDigits(uint8_t address)
{
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(address));
    return digits;
}

}  // namespace

std::string UpsName(std::string_view portName, uint8_t address)
{
    return PortToken(portName, true) + "-" + ThreeDigits(address);
}

std::string UpsSerial(std::string_view portName, uint8_t address)
{
    return PortToken(portName, false) + "-" + ThreeDigits(address);
}

std::string UpsDescription(std::string_view nameBytes, std::string_view token)
{
    size_t first = 0;
    size_t last = nameBytes.size();
    while (first < last && nameBytes[first] == ' ')
        ++first;
    while (last > first && nameBytes[last - 1] == ' ')
        --last;
    if (first == last)
        return std::string(token);
    for (size_t i = first; i < last; ++i) {
        const auto c = static_cast<unsigned char>(nameBytes[i]);
        if (c < 0x20 || c > 0x7E)
            return std::string(token);
    }
    return std::string(nameBytes.substr(first, last - first));
}

}  // namespace pellor
