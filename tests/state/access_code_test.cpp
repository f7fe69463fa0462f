/*
 * Tests TPasswordAttempts. Its Submit trims surrounding whitespace, compares the entry exactly
 * with the access codes and gives up on the third rejection. Every submission, accepted or not,
 * leaves its trimmed text in the shared ModelName. The fixture sets that to "before" so an
 * unchanged value would show, and clears it afterwards.
 */
#include "state/access_code.h"

#include "state/model_name.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

class AccessCodeTest : public ::testing::Test
{
protected:
    void SetUp() override { ModelName = "before"; }
    void TearDown() override { ModelName.clear(); }
};

TEST_F(AccessCodeTest, EntriesAreTrimmedAndComparedExactly)
{
    struct Case
    {
        const char* entry;
        bool accepted;
        const char* model;
    };
    const Case cases[] = {
        {"ZNA208", true, "ZNA208"},
        {"  ZNA208  ", true, "ZNA208"},
        {"\tIBN0874\r\n", true, "IBN0874"},
        {"zna208", false, "zna208"},
        {"ZNA 208", false, "ZNA 208"},
        {"ZNA2080", false, "ZNA2080"},
        {"TRV220SF", false, "TRV220SF"}, // a model name, but not an access code
        {"", false, ""},
    };
    // A fresh prompt for each entry keeps one case's rejections from counting toward another's;
    // even the empty entry overwrites ModelName.
    for (const Case& c : cases) {
        TPasswordAttempts prompt;
        const auto verdict = prompt.Submit(c.entry);
        EXPECT_EQ(verdict == TPasswordAttempts::Verdict::Accepted, c.accepted) << '"' << c.entry << '"';
        EXPECT_EQ(ModelName, c.model) << '"' << c.entry << '"';
    }
}

TEST_F(AccessCodeTest, ThirdRejectionGivesUpAndKeepsTheLastText)
{
    TPasswordAttempts prompt;
    EXPECT_EQ(prompt.Submit("one"), TPasswordAttempts::Verdict::Rejected);
    EXPECT_EQ(prompt.Submit(" two "), TPasswordAttempts::Verdict::Rejected);
    EXPECT_EQ(prompt.Submit("three"), TPasswordAttempts::Verdict::GiveUp);
    EXPECT_EQ(ModelName, "three");

    // A right entry after two wrong ones is still accepted.
    TPasswordAttempts second;
    second.Submit("x");
    second.Submit("y");
    EXPECT_EQ(second.Submit("IBN0874"), TPasswordAttempts::Verdict::Accepted);
    EXPECT_EQ(ModelName, "IBN0874");
}

} // namespace
} // namespace pellor
