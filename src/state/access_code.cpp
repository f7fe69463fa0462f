/*
 * Trims the typed password, stores it as the model name and accepts only the two exact access
 * codes, counting rejections per prompt.
 */
#include "state/access_code.h"

#include "state/model_name.h"

namespace pellor {

namespace {
bool BlankOrControl(char c)
{
    // The compare is unsigned, so bytes from 0x80 up are kept, not trimmed.
    return static_cast<unsigned char>(c) <= 0x20;
}
} // namespace

std::string TrimBlanksAndControls(std::string_view text)
{
    while (!text.empty() && BlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && BlankOrControl(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool IsAccessCode(std::string_view text)
{
    return text == "IBN0874" || text == "ZNA208";
}

TPasswordAttempts::Verdict TPasswordAttempts::Submit(std::string_view entry)
{
    ModelName = TrimBlanksAndControls(entry);
    if (IsAccessCode(ModelName))
        return Verdict::Accepted;
    // An accepted entry does not reset the count.
    ++FRejections;
    return FRejections >= kMaxRejections ? Verdict::GiveUp : Verdict::Rejected;
}

} // namespace pellor
