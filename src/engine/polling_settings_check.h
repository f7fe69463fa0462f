#pragma once
// Settings with which the engine could never complete a poll. They are used as they are (the
// port and the engine do what the values say), but a start says so, naming key and value,
// instead of leaving the operator to wonder why no unit ever answers.
#include <string>
#include <vector>

#include "state/user_params.h"

namespace pellor {

// One line per setting that makes polling impossible, "Key=value: why"; empty when none does.
std::vector<std::string> PollingSettingProblems(const TPortInfo& port);

}  // namespace pellor
