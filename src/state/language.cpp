/*
 * Reads the current language from the stored settings byte: 1 gives Chinese, any other value
 * English.
 */
#include "state/language.h"

#include "state/user_params.h"

namespace pellor {

TLanguage CurrentLanguage()
{
    return LanguageOf(Language);
}

bool IsChinese()
{
    return CurrentLanguage() == TLanguage::Chinese;
}

}  // namespace pellor
