/*
 * Recognises and orders the event log archives in the backup folder. Middle strips the "EventLog"
 * stem and the ".dat" extension; IsAutomatic accepts an underscore plus three digits, and
 * IsCleared accepts a digit string that does not start with 0. ListEventLogArchives filters the
 * folder's .dat names through these tests and sorts them, automatic archives first.
 */
#include "log/event_log_archives.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/file_system.h"

namespace pellor {

namespace {

constexpr std::string_view kStem = "EventLog";
constexpr std::string_view kExt = ".dat";

bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(),
                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The part between "EventLog" and ".dat", or nothing when the name has another shape.
std::string_view Middle(std::string_view name)
{
    // A name as short as "EventLog.dat" gives an empty middle, which neither test accepts, so the
    // live file itself is never listed as an archive.
    if (name.size() < kStem.size() + kExt.size() || !name.starts_with(kStem) || !name.ends_with(kExt))
        return {};
    return name.substr(kStem.size(), name.size() - kStem.size() - kExt.size());
}

bool IsAutomatic(std::string_view middle)
{
    return middle.size() == 4 && middle[0] == '_' && AllDigits(middle.substr(1));
}

bool IsCleared(std::string_view middle)
{
    // AllDigits rejects an empty middle before middle[0] is read. The leading-zero test rejects
    // names such as EventLog0.dat and EventLog05.dat.
    return AllDigits(middle) && middle[0] != '0';
}

} // namespace

bool IsEventLogArchiveName(const std::string& name)
{
    const std::string_view middle = Middle(name);
    return IsAutomatic(middle) || IsCleared(middle);
}

std::vector<std::string> ListEventLogArchives(const std::string& backupDir)
{
    std::vector<std::string> names;
    for (std::string& name : ListDatFiles(backupDir))
        if (IsEventLogArchiveName(name))
            names.push_back(std::move(name));
    // Cleared logs after the automatic ones, each group by number rather than by spelling.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string_view ma = Middle(a), mb = Middle(b);
        const bool autoA = IsAutomatic(ma), autoB = IsAutomatic(mb);
        if (autoA != autoB)
            return autoA;
        // Within a group, middles compare by length first, so EventLog9 sorts before EventLog10;
        // automatic middles are all four characters long and fall through to the plain compare.
        if (ma.size() != mb.size())
            return ma.size() < mb.size();
        return ma < mb;
    });
    return names;
}

} // namespace pellor
