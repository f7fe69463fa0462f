#pragma once
// The one way a window learns that the language changed: after the language menu has stored the
// new language (and switched Qt's own translations), AnnounceLanguageChange sends
// QEvent::LanguageChange to every window at once, and each window sets its texts again in its
// changeEvent. Qt posts the same event again for each translator it installs or removes;
// LanguageSwitched lets a window skip those, so its texts are set once a switch.
#include "state/language.h"

class QEvent;

namespace pellor {

void AnnounceLanguageChange();

// True when event is a LanguageChange and the current language is not shown, the one the
// window's texts were last set in; shown then becomes the current language.
bool LanguageSwitched(const QEvent* event, TLanguage& shown);

}  // namespace pellor
