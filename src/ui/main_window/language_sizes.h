#pragma once
// Sizes that hold in both languages: a widget takes the larger of the sizes it asks for with
// its Chinese and its English texts (Chinese glyphs come from a taller font), so a language
// switch moves nothing on the window.
#include <QStringList>
#include <functional>

class QWidget;

namespace pellor {

// setText puts one text (or the empty text, at the end) into the widget; the widget keeps the
// largest width and height it asked for over all texts.
void HoldWidthForTexts(QWidget* widget, const std::function<void(const QString&)>& setText, const QStringList& texts);
void HoldHeightForTexts(QWidget* widget, const std::function<void(const QString&)>& setText, const QStringList& texts);

}  // namespace pellor
