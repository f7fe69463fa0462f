#pragma once
// An INI text file read into memory ("private profile"): integer and string values by section and
// key, written back whole so a crash never leaves a half-written file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellor {

// A settings file is a few hundred bytes; a bigger one is something else in its place.
constexpr size_t kMaxIniFileSize = size_t{4} << 20;

class IniFile
{
public:
    // Reads the file now. A missing file reads as empty; so does one that cannot be used, and
    // ReadProblem() then says why.
    explicit IniFile(std::string path);

    const std::string& Path() const { return FPath; }

    // Why a file in the path's place could not be used as settings: it is no regular file (a
    // folder, a FIFO, a symbolic link), cannot be read, is larger than kMaxIniFileSize or is no
    // text (a NUL or another control byte than tab, CR and LF). Empty when the file was read
    // or does not exist. Such a file is never saved over: it may hold what nobody can see now.
    const std::string& ReadProblem() const { return FReadProblem; }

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
    // Throws std::runtime_error naming the file and the reason when that fails, and without
    // writing anything when ReadProblem() is set. A file that holds a password (a key whose name
    // ends in "Password", with a value) loses every permission of group and others, so only its
    // owner reads it.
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
    std::string FReadProblem;
    std::vector<std::string> FLines;
};

}  // namespace pellor
