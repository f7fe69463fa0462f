#pragma once
// The error the serial port raises when it cannot be opened, with its fixed English messages.
#include <stdexcept>
#include <string>
#include <utility>

namespace pellor {

class ECommsError : public std::runtime_error
{
public:
    // message is one of the fixed texts below; detail names the device and the system's reason
    // ("/dev/ttyUSB0: Permission denied ..."), empty when there is nothing to add.
    explicit ECommsError(const std::string& message, std::string detail = {})
        : std::runtime_error(message), FDetail(std::move(detail))
    {
    }
    const std::string& Detail() const { return FDetail; }

private:
    std::string FDetail;
};

inline constexpr const char* kMsgAlreadyOpened = "This serial port already opened";
inline constexpr const char* kMsgOpenFailed = "Error opening serial port";
inline constexpr const char* kMsgNotCommHandle = "File handle is not a comm handle ";
inline constexpr const char* kMsgBufferSetup = "Cannot setup comm buffer";
inline constexpr const char* kMsgCreateEvent = "Unable to create event";
inline constexpr const char* kMsgCreateReadThread = "Unable to create read thread";
inline constexpr const char* kMsgCreateWriteThread = "Unable to create write thread";

}  // namespace pellor
