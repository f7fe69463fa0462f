#include "platform/ini_file.h"

#include "platform/private_files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace pellor {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII only, so that the bytes of 8-bit names are compared as they are.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::optional<std::string_view> SectionOf(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> KeyValueOf(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' || trimmed.front() == '[')
        return std::nullopt;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyValue{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

std::optional<int32_t> ParseInteger(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

struct FileText
{
    std::string Data;
    std::string Problem;   // empty when read, or when there is no file
};

// Only tab, CR and LF of the control bytes occur in a text file; anything else (a NUL, the
// bytes of a program or a picture) means the file is not one that could be edited and saved.
std::string BinaryByteProblem(const std::string& data)
{
    for (size_t i = 0; i < data.size(); ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
            char text[80];
            std::snprintf(text, sizeof text, "it is not a text file (byte 0x%02X at offset %zu)", c, i);
            return text;
        }
    }
    return {};
}

FileText ReadWholeFile(const std::string& path)
{
    FileText file;
    // Non-blocking so that a FIFO in the file's place cannot hang the reader; never through a
    // symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return file;
        file.Problem = error == ELOOP ? std::string("it is a symbolic link") : std::strerror(error);
        return file;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        file.Problem = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        file.Problem = "it is a folder";
    else if (!S_ISREG(st.st_mode))
        file.Problem = "it is not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > kMaxIniFileSize)
        file.Problem = "it is larger than " + std::to_string(kMaxIniFileSize >> 20) + " MB";
    while (file.Problem.empty()) {
        char buffer[65536];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            file.Data.append(buffer, static_cast<size_t>(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else if (got < 0)
            file.Problem = std::string("read failed: ") + std::strerror(errno);
        else
            break;
        if (file.Data.size() > kMaxIniFileSize)
            file.Problem = "it is larger than " + std::to_string(kMaxIniFileSize >> 20) + " MB";
    }
    ::close(fd);
    if (file.Problem.empty())
        file.Problem = BinaryByteProblem(file.Data);
    if (!file.Problem.empty())
        file.Data.clear();
    return file;
}

std::vector<std::string> SplitLines(const std::string& data)
{
    std::vector<std::string> lines;
    // Windows editors put a UTF-8 byte-order mark in front; it would hide the first section.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t start = std::string_view(data).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // A lone carriage return ends a line too: kept inside a value, it would come back as a
    // blank after the next save, which writes no line break into a value.
    while (start < data.size()) {
        size_t end = data.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = data.size();
        lines.push_back(data.substr(start, end - start));
        start = end + 1;
        if (end < data.size() && data[end] == '\r' && start < data.size() && data[start] == '\n')
            ++start;
    }
    return lines;
}

[[noreturn]] void Fail(const std::string& path, const char* what, int error)
{
    throw std::runtime_error("Cannot write \"" + path + "\": " + what + ": " + std::strerror(error));
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A key named ...Password with a value makes the file one that only its owner may read.
bool HoldsPassword(const std::vector<std::string>& lines)
{
    constexpr std::string_view kSuffix = "Password";
    for (const std::string& line : lines) {
        const auto kv = KeyValueOf(line);
        if (kv && !kv->value.empty() && kv->key.size() >= kSuffix.size() &&
            SameName(kv->key.substr(kv->key.size() - kSuffix.size()), kSuffix))
            return true;
    }
    return false;
}

// For a folder that takes no new file while the file itself may be written: the text goes over
// the old one in place, then the file is cut to its length and synced. Empty when it worked,
// otherwise the reason.
std::string RewriteInPlace(const std::string& path, const std::string& text, bool ownerOnly)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return std::strerror(errno);
    struct stat st{};
    std::string reason;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        reason = "not a regular file";
    else if (ownerOnly && (st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 07700) != 0)
        reason = std::string("cannot make it private: ") + std::strerror(errno);
    else if (!WriteAll(fd, text))
        reason = std::string("write failed: ") + std::strerror(errno);
    else if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
        reason = std::string("cannot set the length: ") + std::strerror(errno);
    else if (::fsync(fd) != 0)
        reason = std::string("sync failed: ") + std::strerror(errno);
    if (::close(fd) != 0 && reason.empty())
        reason = std::string("close failed: ") + std::strerror(errno);
    return reason;
}

}  // namespace

IniFile::IniFile(std::string path) : FPath(std::move(path))
{
    FileText file = ReadWholeFile(FPath);
    FReadProblem = std::move(file.Problem);
    FLines = SplitLines(file.Data);
}

IniFile::Found IniFile::Find(std::string_view section, std::string_view key) const
{
    Found found;
    bool inSection = false;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (const auto name = SectionOf(FLines[i])) {
            if (found.sectionFound)
                break;   // only the first section of that name counts
            inSection = SameName(*name, section);
            if (inSection) {
                found.sectionFound = true;
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = KeyValueOf(FLines[i])) {
            found.sectionEnd = i + 1;
            if (SameName(kv->key, key)) {
                found.keyFound = true;
                found.keyLine = i;
                return found;
            }
        }
    }
    return found;
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const
{
    const Found f = Find(section, key);
    if (!f.keyFound)
        return def;
    return ParseInteger(KeyValueOf(FLines[f.keyLine])->value).value_or(def);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, const std::string& def) const
{
    const Found f = Find(section, key);
    if (!f.keyFound)
        return def;
    return std::string(KeyValueOf(FLines[f.keyLine])->value);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string clean(value);
    for (char& c : clean)
        if (c == '\n' || c == '\r')
            c = ' ';
    const Found f = Find(section, key);
    if (f.keyFound) {
        std::string kept(KeyValueOf(FLines[f.keyLine])->key);
        FLines[f.keyLine] = kept + "=" + clean;
    } else if (f.sectionFound) {
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(f.sectionEnd),
                      std::string(key) + "=" + clean);
    } else {
        FLines.push_back("[" + std::string(section) + "]");
        FLines.push_back(std::string(key) + "=" + clean);
    }
}

std::string IniFile::Text() const
{
    std::string text;
    for (const std::string& line : FLines) {
        text += line;
        text += '\n';
    }
    return text;
}

void IniFile::Save() const
{
    if (!FReadProblem.empty())
        throw std::runtime_error("\"" + FPath + "\" is left as it is, since it could not be read: " + FReadProblem);
    namespace fs = std::filesystem;
    std::error_code ec;
    // A symbolic link in the file's place could send the settings anywhere; it is refused, and
    // left as it is.
    const fs::path target = FPath;
    if (fs::is_symlink(target, ec))
        Fail(target.string(), "refusing a symbolic link in place of the settings file", ELOOP);
    const std::string targetName = target.string();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    static std::atomic<unsigned> counter{0};
    const std::string tempName = (folder / ("." + target.filename().string() + ".tmp-" +
                                            std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                                     .string();

    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        const int error = errno;
        if (!fs::exists(targetName, ec))
            Fail(targetName, "cannot create a temporary file", error);
        const std::string reason = RewriteInPlace(targetName, Text(), HoldsPassword(FLines));
        if (reason.empty())
            return;
        throw std::runtime_error("Cannot write \"" + targetName + "\": cannot create a temporary file: " +
                                 std::strerror(error) + "; rewriting in place: " + reason);
    }
    // The old file's mode carries over; a new one is 0644 whatever the umask. A password is for
    // the owner's eyes only.
    struct stat old{};
    mode_t mode = ::lstat(targetName.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : kFileMode;
    if (HoldsPassword(FLines))
        mode &= 07700;
    ::fchmod(fd, mode);

    const auto abandon = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempName.c_str());
        Fail(targetName, what, error);
    };
    if (!WriteAll(fd, Text()))
        abandon("write failed");
    if (::fsync(fd) != 0)
        abandon("sync failed");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempName.c_str());
        Fail(targetName, "close failed", error);
    }
    if (::rename(tempName.c_str(), targetName.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempName.c_str());
        Fail(targetName, "cannot replace the file", error);
    }
    // Make the rename itself durable; a failure here loses nothing already written.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace pellor
