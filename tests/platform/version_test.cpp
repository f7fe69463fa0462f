#include "platform/version.h"

#include <gtest/gtest.h>

#include <string>

namespace pellor {
namespace {

// The status bar and the About box show the version the build was configured with.
TEST(Version, FileVersionIsTheProjectVersionAndOtherNamesAreEmpty)
{
    EXPECT_EQ(GetVersionString("FileVersion"), PELLOR_PROJECT_VERSION);
    EXPECT_EQ(GetVersionString("ProductName"), "");
    EXPECT_EQ(GetVersionString("fileversion"), "");
    EXPECT_EQ(GetVersionString(""), "");
}

}  // namespace
}  // namespace pellor
