#pragma once
// A pseudo-terminal pair for tests: the component under test opens the slave by its path, the
// test (or a TFarEnd) plays the device on the master.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellor::test {

class TPtyPair
{
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    TPtyPair();
    ~TPtyPair();
    TPtyPair(const TPtyPair&) = delete;
    TPtyPair& operator=(const TPtyPair&) = delete;

    const std::string& SlavePath() const { return FSlavePath; }
    int MasterFd() const { return FMaster; }
    // Kept open for the pair's life so the line survives the component's open and close; also
    // the place to read the line's settings back from.
    int SlaveFd() const { return FSlave; }

    // Writes all bytes to the master; false if the line is gone.
    bool Write(const std::vector<uint8_t>& bytes);
    // Reads from the master until count bytes came or the time is up.
    std::vector<uint8_t> Read(std::size_t count, std::chrono::milliseconds limit);
    // Bytes the component wrote that nobody has read from the master yet.
    std::size_t PendingAtMaster() const;
    // The device hangs up: the component's side sees end of line.
    void CloseMaster();

private:
    int FMaster = -1;
    int FSlave = -1;
    std::string FSlavePath;
};

}  // namespace pellor::test
