#pragma once
// An INI text file read into memory ("private profile"): integer and string values by section and
// key, written back whole so a crash never leaves a half-written file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellor {

class IniFile
{
public:
    // Reads the file now. A missing, unreadable or non-regular file reads as empty.
    explicit IniFile(std::string path);

    const std::string& Path() const { return FPath; }

    // Section and key names match case-insensitively; the first match counts.
    // An integer is an optional sign and decimal digits within blanks that fits in 32 bits;
    // anything else, like a missing key, gives def.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;

    // An existing key keeps its place; a new key goes after the last key of its section, a new
    // section to the end of the file. Line breaks in value become blanks.
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The whole text as it would be saved.
    std::string Text() const;

    // Writes Text() to a temporary file beside Path(), syncs it and renames it over the old file.
    // When no temporary file can be made but the file exists, rewrites it in place and syncs it.
    // Throws std::runtime_error naming the file and the reason when that fails. A file that holds
    // a password (a key whose name ends in "Password", with a value) loses every permission of
    // group and others, so only its owner reads it.
    void Save() const;

private:
    struct Found
    {
        bool sectionFound = false;
        size_t sectionEnd = 0;   // where a new key of the section goes
        bool keyFound = false;
        size_t keyLine = 0;
    };
    Found Find(std::string_view section, std::string_view key) const;

    std::string FPath;
    std::vector<std::string> FLines;
};

}  // namespace pellor
