/*
 * Builds the names by which a unit is shown to other monitors: an ASCII port-and-address token, a
 * serial that adds the site name, a UTF-8 description from the unit's GBK name, and a cleaned site
 * name. The token is the fallback wherever the description cannot be shown, and CleanSiteName
 * feeds the serial.
 */
#include "feeds/ups_naming.h"

#include <cstdio>
#include <optional>

#include "platform/code_page.h"

namespace pellor {

namespace {

constexpr size_t kMaxSiteNameBytes = 64;

bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

std::string PortToken(std::string_view portName, bool lower)
{
    std::string out;
    for (char c : portName) {
        // Anything but ASCII letters and digits is dropped: "COM1" gives "com1" lowered or "COM1"
        // as written, and a name with none of them gives "port" or "PORT".
        if (!IsAsciiAlnum(c))
            continue;
        out += lower ? Lower(c) : c;
    }
    return out.empty() ? (lower ? "port" : "PORT") : out;
}

std::string ThreeDigits(uint8_t address)
{
    char digits[4];
    // Four bytes hold any uint8_t: 3 gives "003", 255 gives "255".
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(address));
    return digits;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Length of the well-formed UTF-8 character at the start of text, 0 when it is not one.
size_t Utf8CharLength(std::string_view text)
{
    // Reads text[0] unchecked, so text must not be empty; CleanSiteName calls it only inside its
    // non-empty loop.
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // Leads 0x80 to 0xC1 and 0xF5 up leave length 0; a character cut short, such as E4 B8 with its
    // third byte missing, also gives 0.
    if (length == 0 || text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

std::string UpsName(std::string_view portName, uint8_t address)
{
    return PortToken(portName, true) + "-" + ThreeDigits(address);
}

bool SameUpsName(std::string_view name, std::string_view token)
{
    // Differing lengths fail at once; only ASCII letters are folded, so "COM1-003" matches
    // "com1-003".
    if (name.size() != token.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (Lower(name[i]) != Lower(token[i]))
            return false;
    return true;
}

std::string UpsSerial(std::string_view siteName, std::string_view portName, uint8_t address)
{
    const std::string site = CleanSiteName(siteName);
    // Without a site the dash is left out too: "COM1-003".
    return (site.empty() ? "" : site + "-") + PortToken(portName, false) + "-" + ThreeDigits(address);
}

std::string UpsDescription(std::string_view nameBytes, std::string_view token)
{
    std::string_view name = TrimBlanks(nameBytes);
    std::optional<std::string> utf8 = GbkToUtf8Exact(std::string(name));
    const bool endsInLeadByte = !name.empty() && static_cast<unsigned char>(name.back()) >= 0x81 &&
                                static_cast<unsigned char>(name.back()) <= 0xFE;
    // When conversion fails and the last byte is a GBK lead byte, that byte is dropped and the
    // rest tried again: "ABC" followed by a lone 0xB0 gives "ABC".
    if (!utf8 && endsInLeadByte) {
        name = TrimBlanks(name.substr(0, name.size() - 1));
        utf8 = GbkToUtf8Exact(std::string(name));
    }
    if (!utf8 || utf8->empty())
        return std::string(token);
    // UTF-8 continuation bytes are all 0x80 or above, so only real ASCII control characters match
    // here.
    for (char c : *utf8)
        if (IsControl(static_cast<unsigned char>(c)))
            return std::string(token);
    return *utf8;
}

std::string CleanSiteName(std::string_view text)
{
    text = TrimBlanks(text);
    std::string out;
    while (!text.empty()) {
        const size_t length = Utf8CharLength(text);
        // A bad byte becomes one '?' and is consumed alone, so decoding resumes at the very next
        // byte.
        const std::string_view piece = length == 0 ? std::string_view("?") : text.substr(0, length);
        text.remove_prefix(length == 0 ? 1 : length);
        if (piece.size() == 1 && IsControl(static_cast<unsigned char>(piece[0])))
            continue;
        // The loop stops before a character that would pass 64 bytes, so the cut falls between
        // characters: 63 bytes followed by a 3-byte character keep the 63.
        if (out.size() + piece.size() > kMaxSiteNameBytes)
            break;
        out += piece;
    }
    // Trimmed again because dropped controls or the cut can leave blanks at either end.
    return std::string(TrimBlanks(out));
}

}  // namespace pellor
