/*
 * Checks that PortErrorText puts a comms error's device and reason on a second line after the
 * fixed message, and leaves the fixed message alone for an error without detail or for any other
 * exception.
 */
#include "ui/port_error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "comm/comms_error.h"

namespace pellor {
namespace {

TEST(PortErrorText, TheDeviceAndReasonFollowTheFixedMessageOnASecondLine)
{
    const QString fixed = QStringLiteral("There was an error to open serial port,please check the serial port settings !");
    EXPECT_EQ(PortErrorText(fixed, ECommsError(kMsgOpenFailed, "/dev/ttyUSB0: Permission denied")),
              fixed + QStringLiteral("\n/dev/ttyUSB0: Permission denied"));
    EXPECT_EQ(PortErrorText(fixed, ECommsError(kMsgAlreadyOpened)), fixed) << "nothing to add";
    EXPECT_EQ(PortErrorText(fixed, std::runtime_error("disk full")), fixed) << "not a port error";
}

}  // namespace
}  // namespace pellor
