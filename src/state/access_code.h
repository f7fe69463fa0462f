#pragma once
// The password prompt's rule: which entries are accepted, and how many wrong ones a prompt takes
// before it gives up. Every entry, accepted or not, becomes the model name.
#include <string>
#include <string_view>

namespace pellor {

// The text without leading and trailing blanks and control characters (bytes up to 0x20).
std::string TrimBlanksAndControls(std::string_view text);

// True for the two access codes, compared exactly (case-sensitive).
bool IsAccessCode(std::string_view text);

// One prompt's entries. The count belongs to one prompt; every use of the prompt makes a new one.
class TPasswordAttempts
{
public:
    enum class Verdict { Accepted, Rejected, GiveUp };
    static constexpr int kMaxRejections = 3;

    // Trims the entry, stores it in ModelName and judges it; the third rejection gives up.
    Verdict Submit(std::string_view entry);
    int Rejections() const { return FRejections; }

private:
    int FRejections = 0;
};

} // namespace pellor
