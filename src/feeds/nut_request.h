#pragma once
// One line of the NUT network protocol as a client sends it, split into words: blanks separate
// words, double quotes hold a word with blanks, a backslash takes the next character as it is.
#include <string>
#include <string_view>
#include <vector>

namespace pellor {

struct NutRequest
{
    std::vector<std::string> Words;   // the command word first, as sent (case kept)
    std::string Error;                // the protocol's error word when the line is no request
};

// A line without its line end. An empty line, an unclosed quote, a trailing backslash or a
// byte outside printable ASCII (tab allowed as a blank) gives Error "INVALID-ARGUMENT" or
// "UNKNOWN-COMMAND" for an empty line.
NutRequest ParseNutLine(std::string_view line);

// The word quoted for a reply: in double quotes, with backslash before '"' and '\'.
std::string NutQuote(std::string_view value);

}  // namespace pellor
