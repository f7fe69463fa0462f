#pragma once
// Icons drawn as vectors at whatever size and pixel ratio they are asked for: the four tree
// node images, the tool bar glyphs and the application icon.
#include <QIcon>
#include <functional>

class QPainter;
class QRectF;

namespace pellor {

// Tree node image 0 offline, 1 normal, 2 alarm, 3 page; each has its own shape, not only a colour.
QIcon NodeIcon(int image);

enum class ToolGlyph { SoftwareParameters, Chinese, English, EventLog, DataLog, About, Exit, LogSetting };
QIcon ToolIcon(ToolGlyph glyph);

QIcon AppIcon();

// An icon painted by the given function into whatever rectangle and pixel ratio it is asked for.
using IconPainter = std::function<void(QPainter&, const QRectF&, QIcon::Mode)>;
QIcon PaintedIcon(IconPainter paint);

}  // namespace pellor
