#include "protocol/setting_values.h"

namespace pellor {

SettingsBlock SettingValues;

} // namespace pellor
