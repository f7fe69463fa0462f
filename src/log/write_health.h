#pragma once
// Whether a log store's writes work: the failure of the latest write (file and reason) until a
// later write succeeds. The window shows a failure while it lasts and notes its end; the store
// itself only reports false from the write, so logging never stops the poll.
#include <functional>
#include <string>

namespace pellor {

class TWriteHealth
{
public:
    void Succeeded();
    void Failed(const std::string& failure);

    bool Failing() const { return !FFailure.empty(); }
    const std::string& Failure() const { return FFailure; }

    // Called when a failure begins, when it turns into another one, and (with the empty text)
    // when it ends; never for a repeat of the same failure.
    std::function<void(const std::string& failure)> OnChange;

private:
    std::string FFailure;
};

// "<what> <path>: <reason>", the text of one failure.
std::string WriteFailureText(const char* what, const std::string& path, int error);

} // namespace pellor
