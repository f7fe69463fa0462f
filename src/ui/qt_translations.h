#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs, the edit boxes' context
// menus) in the program's language, from the Qt translations the system has installed
// (/usr/share/qt6/translations, Debian package qt6-translations-l10n).
#include <cstdint>
#include "state/language.h"

namespace pellor {

// 1 installs Qt's Simplified Chinese texts, any other language goes back to Qt's English ones.
// False when the Chinese texts are not installed: Qt's texts then stay English.
bool SwitchQtTranslations(TLanguage language);

} // namespace pellor
