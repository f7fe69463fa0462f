/*
 * Lists and deletes the data log's month files using error codes instead of exceptions. A missing
 * or unreadable folder gives an empty list, and a failed delete gives a message.
 */
#include "log/data_log_months.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pellor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "DataLog";
constexpr const char* kExtension = ".dat";

} // namespace

std::vector<std::string> ListDataLogMonths(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code error;
    // An iteration error ends the loop quietly; the names found up to that point are still
    // returned.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const fs::path& path = it->path();
        if (path.extension() != kExtension)
            continue;
        std::string stem = path.stem().string();
        // A prefix test: "DataLog2013_05" is kept and "EventLog" is dropped.
        if (stem.rfind(kPrefix, 0) == 0)
            names.push_back(std::move(stem));
    }
    // The fixed-width year and month digits make name order the same as date order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string DeleteDataLogMonth(const std::string& dir, const std::string& name)
{
    std::error_code error;
    fs::remove(fs::path(dir) / (name + kExtension), error);
    // Removing a missing file sets no error, so it gives an empty string.
    return error ? error.message() : std::string();
}

} // namespace pellor
