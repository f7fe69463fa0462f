#pragma once
// The simulator's end of a pseudo-terminal: the monitor opens the slave side as its serial port,
// optionally through a symbolic link at a path of the caller's choice.
#include <cstdint>
#include <string>
#include <vector>

namespace pellor::sim {

class PtyEndpoint
{
public:
    PtyEndpoint();  // throws std::runtime_error when no pseudo-terminal can be had
    ~PtyEndpoint(); // removes the link and closes the master side
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    const std::string& SlavePath() const { return FSlavePath; }
    // Creates the link's folder when missing and replaces an existing link of that name in one
    // step, so a reader never finds the name missing.
    void Link(const std::string& path);

    // Pulls the plug: the master side closes, so the slave's holder sees a hang-up. The link
    // stays and leads nowhere, as a device link does whose adapter is gone.
    void Drop();
    // Plugs back in on a fresh pseudo-terminal (a re-enumerated adapter has a new node) and
    // points the link at it. Throws std::runtime_error as the constructor does.
    void Restore();
    bool Dropped() const { return FMaster < 0; }

    // Waits up to timeoutMs for bytes and appends them to out; false while nobody holds the
    // slave side open (the bytes then go nowhere).
    bool Read(std::vector<uint8_t>& out, int timeoutMs);
    // Writes all bytes; false when the slave side went away.
    bool Write(const std::vector<uint8_t>& bytes);

private:
    void OpenMaster();

    int FMaster = -1;
    std::string FSlavePath;
    std::string FLinkPath;
};

} // namespace pellor::sim
