#include "platform/version.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace pellor {
namespace {

TEST(Version, FileVersionIsDottedNumbersAndOtherNamesAreEmpty)
{
    const std::string v = GetVersionString("FileVersion");
    EXPECT_TRUE(std::regex_match(v, std::regex(R"(\d+(\.\d+){1,3})"))) << "'" << v << "'";
    EXPECT_EQ(GetVersionString("ProductName"), "");
    EXPECT_EQ(GetVersionString("fileversion"), "");
    EXPECT_EQ(GetVersionString(""), "");
}

}  // namespace
}  // namespace pellor
