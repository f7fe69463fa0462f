#pragma once
// One monitor without a window per app folder: two would share one port and one set of log
// files. Each holds an flock on a lock file in its folder, which only the monitor's user can
// open (the file is created 0600, never through a symbolic link, and used only when that user
// owns it), so no other local user can take the folder away from the service. The lock goes
// with the process, however it ends. Several buses run side by side, each from its own folder.
#include <string>

namespace pellor {

inline constexpr const char* kFolderLockFileName = "pellor5000.lock";

class TFolderInstance
{
public:
    explicit TFolderInstance(const std::string& appFolder);
    ~TFolderInstance();
    TFolderInstance(const TFolderInstance&) = delete;
    TFolderInstance& operator=(const TFolderInstance&) = delete;

    // This monitor holds the folder.
    bool IsHeld() const { return FDescriptor >= 0; }
    // Another monitor holds it.
    bool HeldByAnother() const { return FHeldByAnother; }
    // Why the folder could not be locked when no other monitor holds it: the lock file is a
    // symbolic link, not a regular file, belongs to another user, or cannot be made.
    const std::string& Problem() const { return FProblem; }

private:
    int FDescriptor = -1;
    bool FHeldByAnother = false;
    std::string FProblem;
};

}  // namespace pellor
