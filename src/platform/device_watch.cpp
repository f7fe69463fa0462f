/*
 * Keeps one non-blocking inotify descriptor and, for each watched path, pairs the watch descriptor
 * of the path's parent folder with the entry's name. Watch resolves every path through WatchEntry,
 * which climbs to the parent of a missing folder and follows symbolic links, and then drops only
 * the kernel watches that no new pair uses. TakeEvents drains the descriptor and checks each
 * event's descriptor and name against those pairs. Clear removes every watch and discards whatever
 * is queued.
 */
#include "platform/device_watch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace pellor {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kEvents = IN_CREATE | IN_MOVED_TO | IN_ATTRIB;
constexpr int kMostSteps = 8; // links leading through more steps than this are not followed

} // namespace

TDeviceWatch::TDeviceWatch() : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

TDeviceWatch::~TDeviceWatch()
{
    if (FFd >= 0)
        ::close(FFd);
}

// Several pairs can share one descriptor, since adding a folder that is already watched gives back
// its descriptor. Each descriptor missing from keep is removed once, and the removed list stops a
// second pair for the same folder from removing it again.
void TDeviceWatch::RemoveUnused(const std::vector<TWatch>& keep)
{
    std::vector<int> removed;
    for (const TWatch& w : FWatches) {
        const auto used = [&w](const TWatch& other) { return other.Descriptor == w.Descriptor; };
        if (std::none_of(keep.begin(), keep.end(), used) &&
            std::find(removed.begin(), removed.end(), w.Descriptor) == removed.end()) {
            ::inotify_rm_watch(FFd, w.Descriptor);
            removed.push_back(w.Descriptor);
        }
    }
}

void TDeviceWatch::Clear()
{
    RemoveUnused({});
    FWatches.clear();
    // What waits (the removals' own notices among it) is of no use to anybody now.
    TakeEvents();
}

void TDeviceWatch::Watch(const std::vector<std::string>& paths)
{
    // The new pairs are added before the old ones are removed. For example, /dev/ttyUSB0 and then
    // /dev/ttyUSB1 both get the descriptor of /dev, so that watch is never dropped.
    std::vector<TWatch> watches;
    if (FFd >= 0)
        for (const std::string& path : paths)
            if (!path.empty())
                WatchEntry(fs::path(path).lexically_normal().string(), 0, watches);
    RemoveUnused(watches);
    FWatches = std::move(watches);
}

void TDeviceWatch::WatchEntry(const std::string& path, int depth, std::vector<TWatch>& into)
{
    // Depth grows by one both for a climb to a missing folder and for each link step, so calls at
    // depth 0 to 8 watch and depth 9 returns at once.
    if (depth > kMostSteps)
        return;
    fs::path entry(path);
    // Strips a trailing separator: "/dev/serial/by-id/" has an empty filename and becomes
    // "/dev/serial/by-id"; the root has no relative path, so the loop stops there.
    while (entry.has_relative_path() && !entry.has_filename())
        entry = entry.parent_path();
    const fs::path folder = entry.parent_path();
    const std::string name = entry.filename().string();
    // A bare relative name such as "ttyUSB0" has no folder, and the root has no name, so neither
    // is watched.
    if (name.empty() || folder.empty())
        return;
    // Adding a folder watched already gives its descriptor again.
    const int wd = ::inotify_add_watch(FFd, folder.c_str(), kEvents | IN_ONLYDIR);
    if (wd >= 0) {
        into.push_back({wd, name});
    } else if (errno == ENOENT && folder != folder.root_path()) {
        // The folder itself is gone: its return is the first sign of the device's.
        WatchEntry(folder.string(), depth + 1, into);
        return;
    }
    std::error_code ec;
    // symlink_status does not follow the link. A relative target is taken from the link's folder,
    // so "/dev/serial/by-id/x" pointing to "../../ttyUSB0" normalizes to "/dev/ttyUSB0".
    if (fs::is_symlink(fs::symlink_status(entry, ec))) {
        const fs::path target = fs::read_symlink(entry, ec);
        if (!ec && !target.empty())
            WatchEntry((target.is_absolute() ? target : folder / target).lexically_normal().string(), depth + 1,
                       into);
    }
}

bool TDeviceWatch::TakeEvents()
{
    if (FFd < 0)
        return false;
    bool relevant = false;
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t n = ::read(FFd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        // Because the descriptor is non-blocking, an empty queue ends the loop with -1 (EAGAIN)
        // instead of waiting.
        if (n <= 0)
            break;
        // Each record is a header followed by len bytes of name padded with NULs; a header that
        // does not fit completely ends the walk.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof(inotify_event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                relevant = relevant || Watching();
                continue;
            }
            // Events without a name concern the watched folder itself, such as the notice after a
            // removal, and never match a pair.
            if (event.len == 0)
                continue;
            const std::string entry(name, ::strnlen(name, event.len));
            // The event itself ends in a flexible array, which clang will not capture.
            const int descriptor = event.wd;
            // Once relevant is true the search is skipped, but reading goes on so that the queue
            // is fully drained.
            relevant = relevant || std::any_of(FWatches.begin(), FWatches.end(), [&](const TWatch& w) {
                           return w.Descriptor == descriptor && w.Name == entry;
                       });
        }
    }
    return relevant;
}

} // namespace pellor
