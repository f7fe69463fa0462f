/*
 * Splits one client line into words in a single pass with two flags, inWord and quoted, and quotes
 * a value for a reply. The parse stops at the first bad byte and gives the protocol's error word
 * instead of words.
 */
#include "feeds/nut_request.h"

namespace pellor {

NutRequest ParseNutLine(std::string_view line)
{
    NutRequest req;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const auto byte = static_cast<unsigned char>(c);
        // A CR is dropped only as the very last byte; a CR anywhere else reaches the byte check
        // below and fails the line.
        if (byte == '\r' && i + 1 == line.size())
            break;   // a client that ends lines with CR LF
        if ((byte < 0x20 && c != '\t') || byte > 0x7E) {
            req.Error = "INVALID-ARGUMENT";
            return req;
        }
        if (c == '\\') {
            if (i + 1 == line.size()) {
                req.Error = "INVALID-ARGUMENT";
                return req;
            }
            word += line[++i];
            inWord = true;
        } else if (c == '"') {
            // A quote only switches blank handling and does not end the word: ab"c d"e gives "abc
            // de".
            quoted = !quoted;
            inWord = true;   // "" is an empty word
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                req.Words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        req.Error = "INVALID-ARGUMENT";
        req.Words.clear();
        return req;
    }
    if (inWord)
        req.Words.push_back(std::move(word));
    // A line of nothing but blanks and tabs also ends here with no words.
    if (req.Words.empty())
        req.Error = "UNKNOWN-COMMAND";
    return req;
}

std::string NutQuote(std::string_view value)
{
    std::string out = "\"";
    // a"b becomes "a\"b", the form ParseNutLine reads back as a"b.
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace pellor
