#pragma once
// Tells when a device or a link to one may have come back: inotify on the folders that hold the
// path and, for a link, every step it leads through. Events name entries of those folders; only
// those for the watched names count. A folder that is missing itself is watched for in its
// parent, so an adapter whose /dev/serial/by-id folder went with it is seen coming back too.
#include <string>
#include <vector>

namespace pellor {

class TDeviceWatch
{
public:
    TDeviceWatch();  // without inotify the watch stays idle and Fd() is -1
    ~TDeviceWatch();
    TDeviceWatch(const TDeviceWatch&) = delete;
    TDeviceWatch& operator=(const TDeviceWatch&) = delete;

    // Watches for each path (and the steps of a link at it) to be created, moved in or changed
    // (udev creates a node, then gives it its group). Replaces what was watched before; a
    // folder watched before and now keeps its watch, so no event of it is missed meanwhile.
    void Watch(const std::vector<std::string>& paths);
    // Stops watching; events already queued are dropped by the next TakeEvents.
    void Clear();
    bool Watching() const { return !FWatches.empty(); }

    // Non-blocking, readable when events wait; the same descriptor for the watch's life.
    int Fd() const { return FFd; }
    // Reads every waiting event; true when one concerns a watched name (or events were lost).
    bool TakeEvents();

private:
    struct TWatch
    {
        int Descriptor;
        std::string Name;
    };
    void WatchEntry(const std::string& path, int depth, std::vector<TWatch>& into);
    void RemoveUnused(const std::vector<TWatch>& keep);

    int FFd = -1;
    std::vector<TWatch> FWatches;
};

} // namespace pellor
