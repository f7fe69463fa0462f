/*
 * Wraps std::filesystem through its error_code overloads, so each failure becomes false, an empty
 * list or nullopt; CreateFolder hands over to CreateOwnFolder.
 */
#include "platform/file_system.h"

#include "platform/private_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pellor {

namespace fs = std::filesystem;

namespace {

bool EndsWithDat(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const std::string tail = name.substr(name.size() - 4);
    // Setting bit 0x20 folds an ASCII capital to lower case ('D' 0x44 becomes 'd' 0x64), so
    // "LOG.DAT" and "x.Dat" match; the dot is compared exactly.
    return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'a' && (tail[3] | 0x20) == 't';
}

}  // namespace

bool CreateFolder(const std::string& path)
{
    return CreateOwnFolder(path);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    std::error_code ec;
    if (!fs::is_regular_file(from, ec))
        return false;
    const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    // With copy_options::none an existing target is an error, so copy_file returns false.
    return fs::copy_file(from, to, options, ec) && !ec;
}

bool DeleteFile(const std::string& path)
{
    std::error_code ec;
    // symlink_status keeps a link to a folder from being refused; remove then deletes the link,
    // not the folder.
    if (fs::is_directory(fs::symlink_status(path, ec)))
        return false;
    return fs::remove(path, ec) && !ec;
}

std::vector<std::string> ListDatFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // An error while advancing stops the listing but keeps the names found so far; an entry whose
    // type cannot be read is skipped.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc))
            continue;
        std::string name = it->path().filename().string();
        if (EndsWithDat(name))
            names.push_back(std::move(name));
    }
    // The sort is byte-wise, so "B.dat" comes before "a.dat".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<uint64_t> FileSize(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec)
        return std::nullopt;
    return static_cast<uint64_t>(size);
}

}  // namespace pellor
