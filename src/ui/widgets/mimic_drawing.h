#pragma once
// Drawing of the mimic diagram, split in two: the still picture (blocks, lines, captions,
// legend), which the widget keeps in a pixmap, and the moving flow dashes and pipe markers
// painted over it on every animation frame.
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include "state/language.h"
#include "ui/widgets/mimic_logic.h"
#include "ui/widgets/mimic_paths.h"

class QPainter;

namespace pellor {

// Distance between two markers in the battery pipe, logical units.
inline constexpr double kMimicPipeMarkerPitch = 14;

// Everything the picture depends on apart from its size and the animation's phase.
struct MimicScene
{
    MimicPicture Picture = MimicPicture::Standby;
    MimicPaths Paths;
    PipeFlow Pipe;
    unsigned Failed = 0;
    TLanguage Language = TLanguage::English;

    bool Unknown() const { return Picture == MimicPicture::None; }
    LineState Line(MimicLine l) const { return Unknown() ? LineState::Off : Paths[l]; }
};

// The fixed logical canvas scaled into a widget of this size, keeping its shape.
QTransform MimicCanvasTransform(QSizeF widgetSize);
QSizeF MimicCanvasSize();

// The still picture, frame included, for a widget of the given size.
void PaintMimicStill(QPainter& p, QSizeF widgetSize, const MimicScene& scene, const QFont& font);

// Where the flow dashes may be painted, in canvas units: the lines that carry the load, less
// the junction dots, the load arrow and the battery plate that the still picture draws on them.
QPainterPath MimicFlowClip(const MimicScene& scene);
// The canvas area that changes from frame to frame; empty when nothing moves.
QRectF MimicMotionBounds(const MimicScene& scene);

// The moving parts at the given phase: dashes (dashPos, logical units travelled) inside clip,
// and the pipe markers (pipePos).
void PaintMimicMotion(QPainter& p, QSizeF widgetSize, const MimicScene& scene, const QPainterPath& clip,
                      double dashPos, double pipePos);

}  // namespace pellor
