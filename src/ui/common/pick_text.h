#pragma once
// The Qt side of the one way texts are written: a window's table holds each text in both
// languages (`TText`, UTF-8) and this picks the current one.
#include "state/language.h"

#include <QString>

namespace pellor {

inline QString PickText(const TText& text, TLanguage language)
{
    return QString::fromUtf8(Pick(text, language));
}

inline QString PickText(const TText& text)
{
    return PickText(text, CurrentLanguage());
}

}  // namespace pellor
