/*
 * Draws the UPS one-line diagram on a fixed 560 by 380 logical canvas that is scaled evenly into
 * the widget and centred. PaintMimicStill draws the face, cabinet, lines, junction dots, blocks,
 * battery and legend, in an order where later steps cover earlier ones. PaintMimicMotion draws
 * only the moving parts: dashes along lines that carry power, and markers in the battery pipe.
 * MimicFlowClip and MimicMotionBounds give, in canvas units, the area those moving parts may
 * cover, so a caller can keep the still picture and repaint just that area. All steps of one paint
 * share an Ink, which holds the painter, the scene, the texts for the scene's language and the two
 * fonts.
 */
#include "ui/widgets/mimic_drawing.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {

// The drawing is laid out on a fixed logical canvas and scaled to the widget, keeping its shape.
constexpr double kCanvasW = 560;
// Canvas y grows downward, so a smaller y is higher: the maintenance bypass (62) sits above the
// bypass (135), which sits above the main line (215).
constexpr double kCanvasH = 380;

constexpr double kMainY = 215;  // the main power line
constexpr double kBypassY = 135;
constexpr double kMaintY = 62;
constexpr double kMainsX = 36;  // centre of the mains source
constexpr double kMainsR = 19;
constexpr double kMaintBranchX = 74;
constexpr double kJunctionX = 104;  // the bypass leaves the input here
// kBlock is the side of the square converter boxes; with half a block of 32 the rectifier spans x
// 138 to 202 and the inverter 286 to 350.
constexpr double kRectX = 170;      // block centres
constexpr double kInvX = 318;
constexpr double kBlock = 64;
constexpr double kDcX = 244;  // DC bus node, battery below it
constexpr double kSwitchX = 420;
constexpr double kSwitchW = 60;
constexpr double kSwitchH = 54;
constexpr double kOutJunctionX = 496;
constexpr double kLoadX = 542;    // tip of the load arrow
// The pipe tube runs from kMainY + 5 = 220 down to kBattTop - 3 = 289.
constexpr double kBattTop = 292;  // top plate of the battery
// The cabinet rectangle, x 121 to 472 and y 110 to 274, encloses the rectifier, DC bus, inverter
// and static switch, but not the mains, the input junction or the load.
constexpr double kCabinetTop = 110;
constexpr double kCabinetLeft = 121;
constexpr double kCabinetRight = 472;
constexpr double kCabinetBottom = 274;

// Line widths per state; kPowerWidth is also the width of the stroke that forms the flow clip.
constexpr double kPowerWidth = 5;
constexpr double kReadyWidth = 3.2;
constexpr double kOffWidth = 1.6;


// Filled by position, so kEnglish and kChinese must list their strings in the field order below.
struct Texts
{
    const char* mains;
    const char* rectifier;
    const char* inverter;
    const char* staticSwitch;
    const char* bypass;
    const char* maintBypass;
    const char* battery;
    const char* load;
    const char* test;
    const char* legendPower;
    const char* legendReady;
    const char* legendIdle;
};

const Texts kEnglish{"Mains",   "Rectifier", "Inverter", "Static switch", "Bypass",    "Maintenance bypass",
                     "Battery", "Load",      "Test",     "Supplying",     "Energised", "Idle"};
const Texts kChinese{"市电", "整流器", "逆变器", "静态开关", "旁路", "维修旁路",
                     "电池", "负载",   "自检",   "供电中",   "带电", "未工作"};
const TBilingual<Texts> kTexts{kEnglish, kChinese};

// Each path runs in the direction power flows, and the moving dashes follow the path's direction.
// The battery line is the only one whose direction changes: upward toward the bus while
// discharging, downward while charging.
QPainterPath LinePath(MimicLine line, bool batteryUp)
{
    QPainterPath p;
    const double halfBlock = kBlock / 2;
    switch (line) {
    case MimicLine::MainsIn:
        p.moveTo(kMainsX + kMainsR, kMainY);
        p.lineTo(kJunctionX, kMainY);
        break;
    case MimicLine::RectifierIn:
        p.moveTo(kJunctionX, kMainY);
        // Lines stop at block edges (138 here) so they never cross a box.
        p.lineTo(kRectX - halfBlock, kMainY);
        break;
    case MimicLine::DcLink:
        p.moveTo(kRectX + halfBlock, kMainY);
        p.lineTo(kDcX, kMainY);
        break;
    case MimicLine::InverterIn:
        p.moveTo(kDcX, kMainY);
        p.lineTo(kInvX - halfBlock, kMainY);
        break;
    case MimicLine::InverterOut:
        p.moveTo(kInvX + halfBlock, kMainY);
        p.lineTo(kSwitchX - kSwitchW / 2, kMainY);
        break;
    // Rises from the input junction at x 104 to y 135, runs right to the switch centre at x 420,
    // then drops to the switch's top edge at y 188.
    case MimicLine::Bypass:
        p.moveTo(kJunctionX, kMainY);
        p.lineTo(kJunctionX, kBypassY);
        p.lineTo(kSwitchX, kBypassY);
        p.lineTo(kSwitchX, kMainY - kSwitchH / 2);
        break;
    case MimicLine::Output:
        p.moveTo(kSwitchX + kSwitchW / 2, kMainY);
        // Ends at x 528, two units past the arrow's base at 526, so the arrow covers the line's
        // end.
        p.lineTo(kLoadX - 14, kMainY);
        break;
    case MimicLine::Battery:
        if (batteryUp) {
            p.moveTo(kDcX, kBattTop);
            p.lineTo(kDcX, kMainY);
        } else {
            p.moveTo(kDcX, kMainY);
            p.lineTo(kDcX, kBattTop);
        }
        break;
    // Leaves the mains line at x 74, climbs to y 62, crosses to x 496 and comes down to the output
    // junction.
    case MimicLine::MaintBypass:
        p.moveTo(kMaintBranchX, kMainY);
        p.lineTo(kMaintBranchX, kMaintY);
        p.lineTo(kOutJunctionX, kMaintY);
        p.lineTo(kOutJunctionX, kMainY);
        break;
    }
    return p;
}

// Off, and any value the switch does not name, falls through to the idle colour.
QColor LineColour(LineState s)
{
    switch (s) {
    case LineState::Power:
        return colours::kNormal;
    case LineState::Ready:
        return colours::kNormalLight;
    case LineState::Off:
        break;
    }
    return colours::kIdle;
}

double LineWidth(LineState s)
{
    switch (s) {
    case LineState::Power:
        return kPowerWidth;
    case LineState::Ready:
        return kReadyWidth;
    case LineState::Off:
        break;
    }
    return kOffWidth;
}

// Draws one full sine period sampled at 25 points across width w, h tall from peak to peak; the
// sine is subtracted from y so the first half-wave rises.
void DrawSine(QPainter& p, QPointF centre, double w, double h)
{
    QPainterPath s;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QPointF pt(centre.x() - w / 2 + t * w, centre.y() - std::sin(t * 2 * std::numbers::pi) * h / 2);
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    p.drawPath(s);
}

void DrawDc(QPainter& p, QPointF centre, double w)
{
    p.drawLine(QPointF(centre.x() - w / 2, centre.y() - 2.5), QPointF(centre.x() + w / 2, centre.y() - 2.5));
    QPen dashed = p.pen();
    dashed.setDashPattern({1.6, 1.4});
    p.save();
    p.setPen(dashed);
    p.drawLine(QPointF(centre.x() - w / 2, centre.y() + 2.5), QPointF(centre.x() + w / 2, centre.y() + 2.5));
    p.restore();
}

// A red disc with an exclamation mark: the fault is never shown by colour alone.
void DrawFaultBadge(QPainter& p, QPointF centre)
{
    // save and restore keep the caller's pen and brush for the steps after the badge.
    p.save();
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colours::kFault);
    p.drawEllipse(centre, 9, 9);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), centre.y() - 4.5), QPointF(centre.x(), centre.y() + 1));
    p.drawPoint(QPointF(centre.x(), centre.y() + 4.5));
    p.restore();
}

// Fonts and texts shared by the drawing steps of one paint.
struct Ink
{
    // lfm starts from a default QFont only because QFontMetricsF needs a font to be built; it is
    // replaced once labelFont has its size.
    Ink(QPainter& painter, const MimicScene& s, const QFont& base)
        : p(painter), scene(s), tx(Pick(kTexts, s.Language)), labelFont(base), smallFont(base),
          lfm(QFont())
    {
        // Pixel sizes are in canvas units, because the painter already carries the canvas
        // transform, so text scales with the diagram while keeping the base font's family.
        labelFont.setPixelSize(14);
        smallFont.setPixelSize(12);
        lfm = QFontMetricsF(labelFont);
    }

    void Label(QPointF centreTop, const QString& text, const QColor& colour)
    {
        p.setFont(labelFont);
        p.setPen(colour);
        // Four units of slack keep AlignCenter from clipping the text; the box is centred on
        // centreTop.x with its top at centreTop.y.
        const double w = lfm.horizontalAdvance(text) + 4;
        p.drawText(QRectF(centreTop.x() - w / 2, centreTop.y(), w, lfm.height()), Qt::AlignCenter, text);
    }

    // References into one paint: an Ink must not outlive its painter or scene.
    QPainter& p;
    const MimicScene& scene;
    const Texts& tx;
    QFont labelFont;
    QFont smallFont;
    QFontMetricsF lfm;
};

// UPS cabinet outline; it turns red when the unit is in fault without naming a block.
void DrawCabinet(Ink& ink)
{
    QPainter& p = ink.p;
    // Only a Fault picture with no block flag set marks the cabinet; with, say, the rectifier flag
    // set, the rectifier box turns red instead and the cabinet stays grey.
    const bool cabinetFault = ink.scene.Picture == MimicPicture::Fault && ink.scene.Failed == kNoFailedBlock;
    const QRectF cab(kCabinetLeft, kCabinetTop, kCabinetRight - kCabinetLeft, kCabinetBottom - kCabinetTop);
    QPen pen(cabinetFault ? colours::kFault : colours::kIdleLight, cabinetFault ? 2 : 1.2, Qt::DashLine);
    p.setPen(pen);
    // Fault fill at alpha 110 of 255; otherwise a fully transparent brush, so the outline alone is
    // drawn.
    p.setBrush(cabinetFault
                   ? QColor(colours::kFaultFill.red(), colours::kFaultFill.green(), colours::kFaultFill.blue(), 110)
                   : QColor(0, 0, 0, 0));
    p.drawRoundedRect(cab, 8, 8);
    p.setFont(ink.smallFont);
    p.setPen(cabinetFault ? colours::kFault : colours::kIdle);
    // Right-aligned in a 60-wide box that ends 8 units inside the cabinet's right edge.
    p.drawText(QRectF(cab.right() - 68, cab.top() + 3, 60, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("UPS"));
    if (cabinetFault)
        DrawFaultBadge(p, QPointF(cab.right(), cab.top()));
}

// Lines: idle first, then energised, then those carrying the load, so the stronger one wins
// where they meet. The battery line is the pipe's while the pipe is shown.
void DrawLines(Ink& ink)
{
    QPainter& p = ink.p;
    const MimicScene& s = ink.scene;
    // Each line is drawn once, in the pass that matches its state; the Power pass comes last, so
    // it lies on top.
    for (LineState pass : {LineState::Off, LineState::Ready, LineState::Power}) {
        for (int i = 0; i < kMimicLineCount; ++i) {
            const auto line = static_cast<MimicLine>(i);
            // While the pipe is visible the battery line is left out and the tube stands in its
            // place.
            if (s.Line(line) != pass || (line == MimicLine::Battery && s.Pipe.Visible))
                continue;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(LineColour(pass), LineWidth(pass), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPath(LinePath(line, s.Paths.BatteryDischarging));
        }
    }
}

// A dot position and the lines that meet there; the dot takes the state of the strongest of them.
struct Junction
{
    QPointF At;
    std::initializer_list<MimicLine> Lines;
};

// The maintenance branch, the bypass junction, the DC bus node and the output junction.
const Junction kJunctions[] = {
    {{kMaintBranchX, kMainY}, {MimicLine::MainsIn, MimicLine::MaintBypass}},
    {{kJunctionX, kMainY}, {MimicLine::MainsIn, MimicLine::RectifierIn, MimicLine::Bypass}},
    {{kDcX, kMainY}, {MimicLine::DcLink, MimicLine::InverterIn, MimicLine::Battery}},
    {{kOutJunctionX, kMainY}, {MimicLine::Output, MimicLine::MaintBypass}},
};

// Takes the highest state by its integer value, starting from Off, and ignores the battery while
// the pipe is visible. For example, DcLink at Power and Battery at Ready give Power.
LineState JunctionState(const MimicScene& s, const Junction& j)
{
    LineState best = LineState::Off;
    for (MimicLine l : j.Lines)
        if (int(s.Line(l)) > int(best) && !(l == MimicLine::Battery && s.Pipe.Visible))
            best = s.Line(l);
    return best;
}

double JunctionRadius(LineState state)
{
    // The dot is 1.6 wider on each side than half the line: Power gives 2.5 + 1.6 = 4.1, Ready
    // 3.2, Off 2.4.
    return LineWidth(state) / 2 + 1.6;
}

// Dots where lines meet.
void DrawJunctions(Ink& ink)
{
    for (const Junction& j : kJunctions) {
        const LineState best = JunctionState(ink.scene, j);
        ink.p.setPen(Qt::NoPen);
        ink.p.setBrush(LineColour(best));
        const double r = JunctionRadius(best);
        ink.p.drawEllipse(j.At, r, r);
    }
}

void DrawMains(Ink& ink)
{
    QPainter& p = ink.p;
    // The mains is drawn live while its input line is anything but Off.
    const bool live = ink.scene.Line(MimicLine::MainsIn) != LineState::Off;
    p.setPen(QPen(live ? colours::kInk : colours::kIdle, 1.8));
    p.setBrush(colours::kFace);
    p.drawEllipse(QPointF(kMainsX, kMainY), kMainsR, kMainsR);
    p.setPen(QPen(live ? colours::kNormal : colours::kIdle, 2));
    p.setBrush(Qt::NoBrush);
    // The sine is 20.9 units wide and 13.3 tall inside a circle of radius 19.
    DrawSine(p, QPointF(kMainsX, kMainY), kMainsR * 1.1, kMainsR * 0.7);
    ink.Label({kMainsX, kMainY + kMainsR + 6}, QString::fromUtf8(ink.tx.mains),
              live ? colours::kInk : colours::kInkSecondary);
}

// Rectifier and inverter: a square with a diagonal, AC and DC marks in opposite corners.
void DrawConverter(Ink& ink, double cx, bool acIn, MimicLine in, MimicLine out, unsigned failFlag, const char* name)
{
    QPainter& p = ink.p;
    const MimicScene& s = ink.scene;
    const QRectF box(cx - kBlock / 2, kMainY - kBlock / 2, kBlock, kBlock);
    // A fault is shown only when the block's flag is set and the scene is not Unknown.
    const bool failed = (s.Failed & failFlag) != 0 && !s.Unknown();
    // Active needs both the incoming and the outgoing line to be other than Off; colour then goes
    // fault, then ink, then idle.
    const bool active = s.Line(in) != LineState::Off && s.Line(out) != LineState::Off;
    const QColor colour = failed ? colours::kFault : active ? colours::kInk : colours::kIdle;
    p.setPen(QPen(colour, failed ? 2.4 : 1.8));
    p.setBrush(failed ? colours::kFaultFill : colours::kFace);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QPen(colour, 1.4));
    p.drawLine(box.bottomLeft() + QPointF(6, -6), box.topRight() + QPointF(-6, 6));
    // The marks sit 0.28 of a block, about 17.9 units, in from opposite corners and are 19.2 units
    // wide.
    const QPointF tl = box.topLeft() + QPointF(kBlock * 0.28, kBlock * 0.28);
    const QPointF br = box.bottomRight() - QPointF(kBlock * 0.28, kBlock * 0.28);
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    // The rectifier gets AC top left and DC bottom right; the inverter gets the reverse.
    if (acIn) {
        DrawSine(p, tl, kBlock * 0.3, kBlock * 0.16);
        DrawDc(p, br, kBlock * 0.3);
    } else {
        DrawDc(p, tl, kBlock * 0.3);
        DrawSine(p, br, kBlock * 0.3, kBlock * 0.16);
    }
    ink.Label({cx, box.bottom() + 5}, QString::fromUtf8(name),
              failed   ? colours::kFault
              : active ? colours::kInk
                       : colours::kInkSecondary);
    if (failed)
        DrawFaultBadge(p, box.topRight());
}

// Static switch: two inputs (inverter from the left, bypass from above), one output; the
// blade shows which input feeds the load.
void DrawStaticSwitch(Ink& ink)
{
    QPainter& p = ink.p;
    const MimicScene& s = ink.scene;
    const QRectF box(kSwitchX - kSwitchW / 2, kMainY - kSwitchH / 2, kSwitchW, kSwitchH);
    const bool failed = (s.Failed & kStaticSwitchFailed) != 0 && !s.Unknown();
    const bool active = s.Line(MimicLine::Output) != LineState::Off;
    const QColor colour = failed ? colours::kFault : active ? colours::kInk : colours::kIdle;
    p.setPen(QPen(colour, failed ? 2.4 : 1.8));
    p.setBrush(failed ? colours::kFaultFill : colours::kFace);
    p.drawRoundedRect(box, 4, 4);

    // Inverter contact 14 units in from the left on the main line, bypass contact 4 left of centre
    // and 14 below the top, pivot 14 in from the right.
    const QPointF invContact(box.left() + 14, kMainY);
    const QPointF bypContact(kSwitchX - 4, box.top() + 14);
    const QPointF pivot(box.right() - 14, kMainY);
    p.setPen(QPen(colour, 1.6));
    p.drawLine(QPointF(box.left(), kMainY), invContact);
    p.drawLine(QPointF(kSwitchX, box.top()), QPointF(kSwitchX, bypContact.y()));
    p.drawLine(QPointF(kSwitchX, bypContact.y()), bypContact);
    p.drawLine(pivot, QPointF(box.right(), kMainY));
    QPointF bladeEnd;
    // An Unknown scene always shows the blade open, whatever the paths say.
    switch (s.Unknown() ? SwitchPosition::Open : s.Paths.Switch) {
    case SwitchPosition::Inverter:
        bladeEnd = invContact;
        break;
    case SwitchPosition::Bypass:
        bladeEnd = bypContact;
        break;
    case SwitchPosition::Open:
        // Half-way between the two contacts, touching neither.
        bladeEnd = pivot + (invContact + bypContact - 2 * pivot) * 0.42;
        break;
    }
    // The blade is green while the output is active; otherwise it takes the box colour.
    p.setPen(QPen(active ? colours::kNormal : colour, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, bladeEnd);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Contact dots are drawn after the blade so they sit on its ends.
    for (QPointF c : {invContact, bypContact, pivot})
        p.drawEllipse(c, 2.6, 2.6);
    ink.Label({kSwitchX, box.bottom() + 5}, QString::fromUtf8(ink.tx.staticSwitch),
              failed   ? colours::kFault
              : active ? colours::kInk
                       : colours::kInkSecondary);
    if (failed)
        DrawFaultBadge(p, box.topRight());
}

// The gap of the hand-operated maintenance switch, drawn open over its line.
QRectF MaintGap()
{
    // gapL is (74 + 496) / 2 - 16 = 269, so the gap spans x 270 to 300 and y 59 to 65, between the
    // contacts at 269 and 301.
    const double gapL = (kMaintBranchX + kOutJunctionX) / 2 - 16;
    return QRectF(gapL + 1, kMaintY - 3, 30, 6);
}

void DrawMaintBypass(Ink& ink)
{
    QPainter& p = ink.p;
    const double gapL = (kMaintBranchX + kOutJunctionX) / 2 - 16;
    const double gapR = gapL + 32;
    p.setPen(Qt::NoPen);
    p.setBrush(colours::kFace);
    // The face-coloured rectangle erases the line under the gap, so the maintenance line shows a
    // break even when it is drawn as live.
    p.drawRect(MaintGap());
    p.setPen(QPen(colours::kIdle, 1.8, Qt::SolidLine, Qt::RoundCap));
    // The blade is always drawn lifted and grey, from the left contact up to (297, 47), whatever
    // the scene.
    p.drawLine(QPointF(gapL, kMaintY), QPointF(gapR - 4, kMaintY - 15));
    p.setBrush(colours::kFace);
    p.drawEllipse(QPointF(gapL, kMaintY), 2.6, 2.6);
    p.drawEllipse(QPointF(gapR, kMaintY), 2.6, 2.6);
    p.setFont(ink.labelFont);
    p.setPen(colours::kInkSecondary);
    // The caption sits just above the maintenance line, left-aligned from x 84.
    p.drawText(QRectF(kMaintBranchX + 10, kMaintY - ink.lfm.height() - 3, 220, ink.lfm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(ink.tx.maintBypass));
}

void DrawBypassCaption(Ink& ink)
{
    const bool live = ink.scene.Line(MimicLine::Bypass) != LineState::Off;
    ink.p.setFont(ink.labelFont);
    ink.p.setPen(live ? colours::kInk : colours::kInkSecondary);
    ink.p.drawText(QRectF(kCabinetLeft + 10, kBypassY - ink.lfm.height() - 3, 200, ink.lfm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(ink.tx.bypass));
}

QPainterPath LoadArrow()
{
    // A triangle with its tip at x 542, its base at x 526, 20 units tall.
    QPainterPath arrow;
    arrow.moveTo(kLoadX, kMainY);
    arrow.lineTo(kLoadX - 16, kMainY - 10);
    arrow.lineTo(kLoadX - 16, kMainY + 10);
    arrow.closeSubpath();
    return arrow;
}

// Load: an arrow at the end of the output line.
void DrawLoad(Ink& ink)
{
    // The load counts as live only at Power, not at Ready, unlike the blocks, which test for
    // anything but Off.
    const bool live = ink.scene.Line(MimicLine::Output) == LineState::Power;
    ink.p.setPen(Qt::NoPen);
    ink.p.setBrush(live ? colours::kNormal : colours::kIdle);
    ink.p.drawPath(LoadArrow());
    ink.Label({kLoadX - 8, kMainY + 16}, QString::fromUtf8(ink.tx.load),
              live ? colours::kInk : colours::kInkSecondary);
}

QRectF PipeTube()
{
    const double top = kMainY + 5, bottom = kBattTop - 3;
    // 14 units wide, centred on the DC bus, from y 220 to 289.
    return QRectF(kDcX - 7, top, 14, bottom - top);
}

// Battery pipe (PipCharge): a grey tube; its markers are part of the motion.
void DrawPipeTube(Ink& ink)
{
    if (!ink.scene.Pipe.Visible)
        return;
    ink.p.setPen(QPen(colours::kIdle, 1.2));
    ink.p.setBrush(colours::kIdleLight);
    ink.p.drawRoundedRect(PipeTube(), 5, 5);
}

// Battery: two cells of long and short plates.
void DrawBattery(Ink& ink)
{
    QPainter& p = ink.p;
    const MimicScene& s = ink.scene;
    const LineState bs = s.Line(MimicLine::Battery);
    // The battery is also drawn live while the pipe is shown and on, even if its line is Off.
    const bool live = bs != LineState::Off || (s.Pipe.Visible && s.Pipe.On);
    const QColor colour = live ? colours::kInk : colours::kIdle;
    p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::FlatCap));
    double y = kBattTop;
    // Each cell is a long thin plate with a short thick plate 7 below it, stepping 16; after two
    // cells y is 324.
    for (int cell = 0; cell < 2; ++cell) {
        p.drawLine(QPointF(kDcX - 20, y), QPointF(kDcX + 20, y));
        p.setPen(QPen(colour, 4.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(kDcX - 11, y + 7), QPointF(kDcX + 11, y + 7));
        p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::FlatCap));
        y += 16;
    }
    p.setPen(QPen(colour, 1.6));
    // The lead under the lower cell runs from y 315 to 326.
    p.drawLine(QPointF(kDcX, y - 9), QPointF(kDcX, y + 2));
    p.setFont(ink.smallFont);
    // The plus sign stands beside the top, long plate.
    p.drawText(QRectF(kDcX + 22, kBattTop - 10, 14, 14), Qt::AlignCenter, QStringLiteral("+"));
    p.setFont(ink.labelFont);
    p.setPen(live ? colours::kInk : colours::kInkSecondary);
    p.drawText(QRectF(kDcX + 34, kBattTop + 2, 160, ink.lfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(ink.tx.battery));
    if (s.Paths.BatteryTest && !s.Unknown()) {
        // A blue tag says the discharge is a test, not a mains failure.
        const QString t = QString::fromUtf8(ink.tx.test);
        p.setFont(ink.smallFont);
        const QFontMetricsF sfm(ink.smallFont);
        // The tag sits one label height below the battery label, 12 units wider than its text.
        const QRectF tag(kDcX + 34, kBattTop + 4 + ink.lfm.height(), sfm.horizontalAdvance(t) + 12, sfm.height() + 2);
        p.setPen(Qt::NoPen);
        p.setBrush(colours::kInfo);
        p.drawRoundedRect(tag, 3, 3);
        p.setPen(Qt::white);
        p.drawText(tag, Qt::AlignCenter, t);
    }
}

// Legend in the bottom right corner: what the three line styles mean.
void DrawLegend(Ink& ink)
{
    QPainter& p = ink.p;
    // Resets the 0.55 opacity set for an Unknown scene, so the legend stays fully opaque.
    p.setOpacity(1);
    p.setFont(ink.smallFont);
    const QFontMetricsF sfm(ink.smallFont);
    const std::pair<LineState, const char*> items[] = {{LineState::Power, ink.tx.legendPower},
                                                       {LineState::Ready, ink.tx.legendReady},
                                                       {LineState::Off, ink.tx.legendIdle}};
    double x = kCanvasW - 8;
    const double y = kCanvasH - 14;
    // Laid out right to left from x 552: each text, a 6-unit gap, a 22-unit sample line, then 16
    // more. Going from Idle back to Power puts Power leftmost, so the items read Supplying,
    // Energised, Idle.
    for (int i = 2; i >= 0; --i) {
        const QString t = QString::fromUtf8(items[i].second);
        const double tw = sfm.horizontalAdvance(t);
        x -= tw;
        p.setPen(colours::kInkSecondary);
        p.drawText(QRectF(x, y - sfm.height() / 2, tw + 2, sfm.height()), Qt::AlignLeft | Qt::AlignVCenter, t);
        x -= 6 + 22;
        p.setPen(QPen(LineColour(items[i].first), LineWidth(items[i].first), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, y), QPointF(x + 22, y));
        if (items[i].first == LineState::Power) {
            // The Power sample is overlaid with the same dash pattern the moving flow uses.
            QPen dash(colours::kFlowDash, 2.2, Qt::CustomDashLine, Qt::FlatCap);
            dash.setDashPattern({2.5, 4.0});
            p.setPen(dash);
            p.drawLine(QPointF(x, y), QPointF(x + 22, y));
        }
        x -= 16;
    }
}

bool LineMoves(const MimicScene& s, MimicLine line)
{
    // Uses the same battery exclusion as DrawLines, so dashes never run where no line was drawn.
    return s.Line(line) == LineState::Power && !(line == MimicLine::Battery && s.Pipe.Visible);
}

bool PipeMoves(const MimicScene& s)
{
    return s.Pipe.Visible && s.Pipe.On;
}

}  // namespace

QSizeF MimicCanvasSize()
{
    return {kCanvasW, kCanvasH};
}

QTransform MimicCanvasTransform(QSizeF widgetSize)
{
    // The scale is the smaller of the two ratios, so the shape is kept and the spare space is
    // split evenly. A 700 by 380 widget gives scale 1.0 and a 70-pixel left margin.
    const double scale = std::min(widgetSize.width() / kCanvasW, widgetSize.height() / kCanvasH);
    QTransform t;
    t.translate((widgetSize.width() - kCanvasW * scale) / 2, (widgetSize.height() - kCanvasH * scale) / 2);
    t.scale(scale, scale);
    return t;
}

void PaintMimicStill(QPainter& p, QSizeF widgetSize, const MimicScene& scene, const QFont& font)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours::kFaceBorder, 1));
    p.setBrush(colours::kFace);
    // The face is drawn in widget pixels before the transform, inset half a pixel so its 1-pixel
    // border lands on whole pixels.
    p.drawRoundedRect(QRectF(QPointF(0, 0), widgetSize).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    // The true argument combines the canvas transform with whatever transform the painter already
    // has.
    p.setTransform(MimicCanvasTransform(widgetSize), true);
    // An Unknown scene fades everything drawn after this point to 0.55.
    if (scene.Unknown())
        p.setOpacity(0.55);
    Ink ink(p, scene, font);
    // Order matters: blocks come after lines so boxes cover line ends, and the maintenance gap
    // comes after lines so it can erase them.
    DrawCabinet(ink);
    DrawLines(ink);
    DrawJunctions(ink);
    DrawMains(ink);
    DrawConverter(ink, kRectX, true, MimicLine::RectifierIn, MimicLine::DcLink, kRectifierFailed, ink.tx.rectifier);
    DrawConverter(ink, kInvX, false, MimicLine::InverterIn, MimicLine::InverterOut, kInverterFailed,
                  ink.tx.inverter);
    DrawStaticSwitch(ink);
    DrawMaintBypass(ink);
    DrawBypassCaption(ink);
    DrawLoad(ink);
    DrawPipeTube(ink);
    DrawBattery(ink);
    DrawLegend(ink);
}

QPainterPath MimicFlowClip(const MimicScene& scene)
{
    // Each moving line is outlined at Power width with flat caps and mitre joins, matching how
    // DrawLines stroked it.
    QPainterPathStroker stroker;
    stroker.setWidth(kPowerWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    QPainterPath lines;
    for (int i = 0; i < kMimicLineCount; ++i) {
        const auto line = static_cast<MimicLine>(i);
        if (LineMoves(scene, line))
            lines = lines.united(stroker.createStroke(LinePath(line, scene.Paths.BatteryDischarging)));
    }
    // If no line moves, the empty path is returned and the covers are not built.
    if (lines.isEmpty())
        return lines;
    // Junction dots, the load arrow, the battery's top plate and the maintenance gap are cut out
    // so the dashes do not paint over them.
    QPainterPath covers;
    for (const Junction& j : kJunctions) {
        const double r = JunctionRadius(JunctionState(scene, j));
        covers.addEllipse(j.At, r, r);
    }
    covers.addPath(LoadArrow());
    covers.addRect(QRectF(kDcX - 20, kBattTop - 1.2, 40, 2.4));  // the battery's top plate
    covers.addRect(MaintGap());
    return lines.subtracted(covers);
}

QRectF MimicMotionBounds(const MimicScene& scene)
{
    // The bounds of the flow clip, widened by the pipe tube while it moves; an empty result means
    // nothing moves.
    QRectF bounds = MimicFlowClip(scene).boundingRect();
    if (PipeMoves(scene))
        bounds = bounds.united(PipeTube());
    return bounds;
}

void PaintMimicMotion(QPainter& p, QSizeF widgetSize, const MimicScene& scene, const QPainterPath& clip,
                      double dashPos, double pipePos)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The same transform and fading as the still picture, so the motion lines up with it.
    p.setTransform(MimicCanvasTransform(widgetSize), true);
    if (scene.Unknown())
        p.setOpacity(0.55);

    if (!clip.isEmpty()) {
        p.save();
        p.setClipPath(clip, Qt::IntersectClip);
        QPen dash(colours::kFlowDash, 2.2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dash.setDashPattern({2.5, 4.0});  // in pen widths: 5.5 on, 8.8 off
        // Dash offsets count in pen widths, so dividing by 2.2 turns canvas units into widths; one
        // pattern period is 6.5 widths, or 14.3 units.
        dash.setDashOffset(-dashPos / 2.2);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < kMimicLineCount; ++i) {
            const auto line = static_cast<MimicLine>(i);
            if (LineMoves(scene, line))
                p.drawPath(LinePath(line, scene.Paths.BatteryDischarging));
        }
        p.restore();
    }

    if (PipeMoves(scene)) {
        // Forward flow charges the battery: markers move down; reversed they rise.
        const QRectF tube = PipeTube();
        p.save();
        // Inset by 2 so the markers stay inside the tube's border.
        p.setClipRect(tube.adjusted(2, 2, -2, -2), Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(colours::kNormal);
        const double pitch = kMimicPipeMarkerPitch;
        const double phase = std::fmod(pipePos, pitch);
        // Markers start one pitch above the tube and end one pitch below it, so one always enters
        // as another leaves. phase stays in [0, pitch), so reversed flow moves them up as phase
        // grows.
        for (double y = tube.top() - pitch; y < tube.bottom() + pitch; y += pitch) {
            const double my = scene.Pipe.Reversed ? y + pitch - phase : y + phase;
            // 7 by 7 squares centred on the DC bus line.
            p.drawRect(QRectF(kDcX - 3.5, my - 3.5, 7, 7));
        }
        p.restore();
    }
}

}  // namespace pellor
