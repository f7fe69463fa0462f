#pragma once
// Sets or clears an environment variable for one scope and puts the old value back afterwards.
#include <cstdlib>
#include <optional>
#include <string>

namespace pellor::test {

class ScopedEnv
{
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : FName(std::move(name))
    {
        if (const char* old = std::getenv(FName.c_str()))
            FOld = old;
        if (value)
            ::setenv(FName.c_str(), value->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }
    ~ScopedEnv()
    {
        if (FOld)
            ::setenv(FName.c_str(), FOld->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

}  // namespace pellor::test
