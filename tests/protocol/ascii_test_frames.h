#pragma once
// Test-side frame making for the ASCII-hex protocols, written apart from the product code so
// that the codecs are checked against an independent reckoning of LENGTH and CHKSUM.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pellor::test {

// LENGTH: LCHKSUM digit (negated nibble sum mod 16) followed by the 12-bit INFO length.
inline std::string LengthText(int infoLength)
{
    const int sum = ((infoLength >> 8) & 15) + ((infoLength >> 4) & 15) + (infoLength & 15);
    char text[8];
    std::snprintf(text, sizeof text, "%X%03X", (16 - sum % 16) % 16, infoLength & 0xFFF);
    return text;
}

// CHKSUM: two's complement of the byte sum of everything between "~" and the CHKSUM itself.
inline std::string ChecksumText(const std::string& body)
{
    unsigned sum = 0;
    for (unsigned char c : body)
        sum += c;
    char text[8];
    std::snprintf(text, sizeof text, "%04X", (0x10000 - sum % 0x10000) % 0x10000);
    return text;
}

// A reply "~" VER ADR CID1 RTN LENGTH INFO CHKSUM CR with correct LENGTH and CHKSUM.
inline std::string Reply(const std::string& ver, int adr, const std::string& info,
                         const std::string& cid1 = "2A", const std::string& rtn = "00")
{
    char adrText[4];
    std::snprintf(adrText, sizeof adrText, "%02X", adr & 0xFF);
    const std::string body = ver + adrText + cid1 + rtn + LengthText(static_cast<int>(info.size())) + info;
    return "~" + body + ChecksumText(body) + "\r";
}

// INFO text that reaches up to (not including) frame position `end`, filled with '0', with the
// given texts placed at their frame positions (INFO starts at position 13).
inline std::string InfoAt(int end, std::initializer_list<std::pair<int, std::string>> fields)
{
    std::string info(static_cast<size_t>(end - 13), '0');
    for (const auto& [pos, text] : fields)
        info.replace(static_cast<size_t>(pos - 13), text.size(), text);
    return info;
}

// The chunk as the engine hands it over: exactly its own bytes, so a read past the end is caught.
inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace pellor::test
