#include "ui/widgets/mimic_diagram.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {

// The drawing is laid out on a fixed logical canvas and scaled to the widget, keeping its shape.
constexpr double kCanvasW = 560;
constexpr double kCanvasH = 380;

constexpr double kMainY = 215;  // the main power line
constexpr double kBypassY = 135;
constexpr double kMaintY = 62;
constexpr double kMainsX = 36;  // centre of the mains source
constexpr double kMainsR = 19;
constexpr double kMaintBranchX = 74;
constexpr double kJunctionX = 104;  // the bypass leaves the input here
constexpr double kRectX = 170;      // block centres
constexpr double kInvX = 318;
constexpr double kBlock = 64;
constexpr double kDcX = 244;  // DC bus node, battery below it
constexpr double kSwitchX = 420;
constexpr double kSwitchW = 60;
constexpr double kSwitchH = 54;
constexpr double kOutJunctionX = 496;
constexpr double kLoadX = 542;    // tip of the load arrow
constexpr double kBattTop = 292;  // top plate of the battery
constexpr double kCabinetTop = 110;
constexpr double kCabinetLeft = 121;
constexpr double kCabinetRight = 472;
constexpr double kCabinetBottom = 274;

constexpr double kPowerWidth = 5;
constexpr double kReadyWidth = 3.2;
constexpr double kOffWidth = 1.6;

constexpr int kFrameMs = 50;       // 20 frames a second is smooth enough for flow
constexpr double kDashSpeed = 36;  // logical units a second
constexpr double kPipeStep = 3;    // marker travel per pipe interval
constexpr double kPipeMarkerPitch = 14;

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
    case MimicLine::Bypass:
        p.moveTo(kJunctionX, kMainY);
        p.lineTo(kJunctionX, kBypassY);
        p.lineTo(kSwitchX, kBypassY);
        p.lineTo(kSwitchX, kMainY - kSwitchH / 2);
        break;
    case MimicLine::Output:
        p.moveTo(kSwitchX + kSwitchW / 2, kMainY);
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
    case MimicLine::MaintBypass:
        p.moveTo(kMaintBranchX, kMainY);
        p.lineTo(kMaintBranchX, kMaintY);
        p.lineTo(kOutJunctionX, kMaintY);
        p.lineTo(kOutJunctionX, kMainY);
        break;
    }
    return p;
}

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
    p.save();
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colours::kFault);
    p.drawEllipse(centre, 9, 9);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), centre.y() - 4.5), QPointF(centre.x(), centre.y() + 1));
    p.drawPoint(QPointF(centre.x(), centre.y() + 4.5));
    p.restore();
}

}  // namespace

TMimicDiagram::TMimicDiagram(QWidget* parent) : QWidget(parent)
{
    m_paths = PathsForPicture(m_picture);
    m_timer.setInterval(kFrameMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TMimicDiagram::tick);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TMimicDiagram::sizeHint() const
{
    return {int(kCanvasW * 0.9), int(kCanvasH * 0.9)};
}

QSize TMimicDiagram::minimumSizeHint() const
{
    return {int(kCanvasW * 0.6), int(kCanvasH * 0.6)};
}

void TMimicDiagram::setPicture(MimicPicture picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    m_paths = PathsForPicture(picture);
    updateAnimation();
    update();
}

void TMimicDiagram::setPipe(const PipeFlow& flow)
{
    if (flow == m_pipe)
        return;
    m_pipe = flow;
    updateAnimation();
    update();
}

void TMimicDiagram::setFailedBlocks(unsigned blocks)
{
    if (blocks == m_failed)
        return;
    m_failed = blocks;
    update();
}

void TMimicDiagram::applyLanguage(uint8_t language)
{
    m_chinese = language == 1;
    update();
}

bool TMimicDiagram::hasMotion() const
{
    if (m_pipe.Visible && m_pipe.On)
        return true;
    if (m_picture == MimicPicture::None)
        return false;
    for (int i = 0; i < kMimicLineCount; ++i) {
        // The battery line is drawn by the pipe while the pipe is shown.
        if (i == int(MimicLine::Battery) && m_pipe.Visible)
            continue;
        if (m_paths.Lines[i] == LineState::Power)
            return true;
    }
    return false;
}

void TMimicDiagram::updateAnimation()
{
    const bool run = isVisible() && hasMotion();
    if (run && !m_timer.isActive()) {
        m_clock.start();
        m_lastTickMs = 0;
        m_timer.start();
    } else if (!run && m_timer.isActive()) {
        m_timer.stop();
    }
}

void TMimicDiagram::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAnimation();
}

void TMimicDiagram::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void TMimicDiagram::tick()
{
    // Movement follows the clock, not the tick count, so a late tick does not slow the flow and
    // the pipe's interval keeps its meaning at any frame rate.
    const qint64 now = m_clock.elapsed();
    const double dt = double(now - m_lastTickMs);
    m_lastTickMs = now;
    m_dashPos = std::fmod(m_dashPos + dt * kDashSpeed / 1000.0, 1000.0);
    if (m_pipe.Visible && m_pipe.On && m_pipe.IntervalMs > 0)
        m_pipePos = std::fmod(m_pipePos + dt / m_pipe.IntervalMs * kPipeStep, kPipeMarkerPitch * 100);
    update();
}

void TMimicDiagram::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours::kFaceBorder, 1));
    p.setBrush(colours::kFace);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    const double scale = std::min(width() / kCanvasW, height() / kCanvasH);
    p.translate((width() - kCanvasW * scale) / 2, (height() - kCanvasH * scale) / 2);
    p.scale(scale, scale);

    const Texts& tx = m_chinese ? kChinese : kEnglish;
    const bool unknown = m_picture == MimicPicture::None;
    if (unknown)
        p.setOpacity(0.55);

    QFont labelFont = font();
    labelFont.setPixelSize(14);
    QFont smallFont = font();
    smallFont.setPixelSize(12);
    const QFontMetricsF lfm(labelFont);

    auto label = [&](QPointF centreTop, const QString& text, const QColor& colour) {
        p.setFont(labelFont);
        p.setPen(colour);
        const double w = lfm.horizontalAdvance(text) + 4;
        p.drawText(QRectF(centreTop.x() - w / 2, centreTop.y(), w, lfm.height()), Qt::AlignCenter, text);
    };

    // UPS cabinet outline; it turns red when the unit is in fault without naming a block.
    const bool cabinetFault = m_picture == MimicPicture::Fault && m_failed == kNoFailedBlock;
    {
        const QRectF cab(kCabinetLeft, kCabinetTop, kCabinetRight - kCabinetLeft,
                         kCabinetBottom - kCabinetTop);
        QPen pen(cabinetFault ? colours::kFault : colours::kIdleLight, cabinetFault ? 2 : 1.2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(cabinetFault ? QColor(colours::kFaultFill.red(), colours::kFaultFill.green(),
                                         colours::kFaultFill.blue(), 110)
                                : QColor(0, 0, 0, 0));
        p.drawRoundedRect(cab, 8, 8);
        p.setFont(smallFont);
        p.setPen(cabinetFault ? colours::kFault : colours::kIdle);
        p.drawText(QRectF(cab.right() - 68, cab.top() + 3, 60, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("UPS"));
        if (cabinetFault)
            DrawFaultBadge(p, QPointF(cab.right(), cab.top()));
    }

    // Lines: idle first, then energised, then those carrying the load, so the stronger one wins
    // where they meet.
    const bool pipeShown = m_pipe.Visible;
    auto lineState = [&](MimicLine l) { return unknown ? LineState::Off : m_paths[l]; };
    for (LineState pass : {LineState::Off, LineState::Ready, LineState::Power}) {
        for (int i = 0; i < kMimicLineCount; ++i) {
            const auto line = static_cast<MimicLine>(i);
            if (lineState(line) != pass || (line == MimicLine::Battery && pipeShown))
                continue;
            const QPainterPath path = LinePath(line, m_paths.BatteryDischarging);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(LineColour(pass), LineWidth(pass), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPath(path);
            if (pass == LineState::Power) {
                QPen dash(colours::kFlowDash, 2.2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
                dash.setDashPattern({2.5, 4.0});  // in pen widths: 5.5 on, 8.8 off
                dash.setDashOffset(-m_dashPos / 2.2);
                p.setPen(dash);
                p.drawPath(path);
            }
        }
    }

    // Junction dots where lines meet.
    auto junction = [&](QPointF at, std::initializer_list<MimicLine> lines) {
        LineState best = LineState::Off;
        for (MimicLine l : lines)
            if (int(lineState(l)) > int(best) && !(l == MimicLine::Battery && pipeShown))
                best = lineState(l);
        p.setPen(Qt::NoPen);
        p.setBrush(LineColour(best));
        const double r = LineWidth(best) / 2 + 1.6;
        p.drawEllipse(at, r, r);
    };
    junction({kMaintBranchX, kMainY}, {MimicLine::MainsIn, MimicLine::MaintBypass});
    junction({kJunctionX, kMainY}, {MimicLine::MainsIn, MimicLine::RectifierIn, MimicLine::Bypass});
    junction({kDcX, kMainY}, {MimicLine::DcLink, MimicLine::InverterIn, MimicLine::Battery});
    junction({kOutJunctionX, kMainY}, {MimicLine::Output, MimicLine::MaintBypass});

    // Mains source.
    {
        const bool live = lineState(MimicLine::MainsIn) != LineState::Off;
        const QColor ink = live ? colours::kInk : colours::kIdle;
        p.setPen(QPen(ink, 1.8));
        p.setBrush(colours::kFace);
        p.drawEllipse(QPointF(kMainsX, kMainY), kMainsR, kMainsR);
        p.setPen(QPen(live ? colours::kNormal : colours::kIdle, 2));
        p.setBrush(Qt::NoBrush);
        DrawSine(p, QPointF(kMainsX, kMainY), kMainsR * 1.1, kMainsR * 0.7);
        label({kMainsX, kMainY + kMainsR + 6}, QString::fromUtf8(tx.mains),
              live ? colours::kInk : colours::kInkSecondary);
    }

    // Rectifier and inverter: a square with a diagonal, AC and DC marks in opposite corners.
    auto converter = [&](double cx, bool acIn, MimicLine in, MimicLine out, unsigned failFlag,
                         const char* name) {
        const QRectF box(cx - kBlock / 2, kMainY - kBlock / 2, kBlock, kBlock);
        const bool failed = (m_failed & failFlag) != 0 && !unknown;
        const LineState si = lineState(in), so = lineState(out);
        const bool active = si != LineState::Off && so != LineState::Off;
        const QColor ink = failed ? colours::kFault : active ? colours::kInk : colours::kIdle;
        p.setPen(QPen(ink, failed ? 2.4 : 1.8));
        p.setBrush(failed ? colours::kFaultFill : colours::kFace);
        p.drawRoundedRect(box, 4, 4);
        p.setPen(QPen(ink, 1.4));
        p.drawLine(box.bottomLeft() + QPointF(6, -6), box.topRight() + QPointF(-6, 6));
        const QPointF tl = box.topLeft() + QPointF(kBlock * 0.28, kBlock * 0.28);
        const QPointF br = box.bottomRight() - QPointF(kBlock * 0.28, kBlock * 0.28);
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        if (acIn) {
            DrawSine(p, tl, kBlock * 0.3, kBlock * 0.16);
            DrawDc(p, br, kBlock * 0.3);
        } else {
            DrawDc(p, tl, kBlock * 0.3);
            DrawSine(p, br, kBlock * 0.3, kBlock * 0.16);
        }
        label({cx, box.bottom() + 5}, QString::fromUtf8(name),
              failed   ? colours::kFault
              : active ? colours::kInk
                       : colours::kInkSecondary);
        if (failed)
            DrawFaultBadge(p, box.topRight());
    };
    converter(kRectX, true, MimicLine::RectifierIn, MimicLine::DcLink, kRectifierFailed, tx.rectifier);
    converter(kInvX, false, MimicLine::InverterIn, MimicLine::InverterOut, kInverterFailed, tx.inverter);

    // Static switch: two inputs (inverter from the left, bypass from above), one output; the
    // blade shows which input feeds the load.
    {
        const QRectF box(kSwitchX - kSwitchW / 2, kMainY - kSwitchH / 2, kSwitchW, kSwitchH);
        const bool failed = (m_failed & kStaticSwitchFailed) != 0 && !unknown;
        const bool active = lineState(MimicLine::Output) != LineState::Off;
        const QColor ink = failed ? colours::kFault : active ? colours::kInk : colours::kIdle;
        p.setPen(QPen(ink, failed ? 2.4 : 1.8));
        p.setBrush(failed ? colours::kFaultFill : colours::kFace);
        p.drawRoundedRect(box, 4, 4);

        const QPointF invContact(box.left() + 14, kMainY);
        const QPointF bypContact(kSwitchX - 4, box.top() + 14);
        const QPointF pivot(box.right() - 14, kMainY);
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(box.left(), kMainY), invContact);
        p.drawLine(QPointF(kSwitchX, box.top()), QPointF(kSwitchX, bypContact.y()));
        p.drawLine(QPointF(kSwitchX, bypContact.y()), bypContact);
        p.drawLine(pivot, QPointF(box.right(), kMainY));
        QPointF bladeEnd;
        switch (unknown ? SwitchPosition::Open : m_paths.Switch) {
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
        p.setPen(QPen(active ? colours::kNormal : ink, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pivot, bladeEnd);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        for (QPointF c : {invContact, bypContact, pivot})
            p.drawEllipse(c, 2.6, 2.6);
        label({kSwitchX, box.bottom() + 5}, QString::fromUtf8(tx.staticSwitch),
              failed   ? colours::kFault
              : active ? colours::kInk
                       : colours::kInkSecondary);
        if (failed)
            DrawFaultBadge(p, box.topRight());
    }

    // Maintenance bypass: a hand-operated switch drawn open.
    {
        const double gapL = (kMaintBranchX + kOutJunctionX) / 2 - 16;
        const double gapR = gapL + 32;
        p.setPen(Qt::NoPen);
        p.setBrush(colours::kFace);
        p.drawRect(QRectF(gapL + 1, kMaintY - 3, gapR - gapL - 2, 6));
        p.setPen(QPen(colours::kIdle, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(gapL, kMaintY), QPointF(gapR - 4, kMaintY - 15));
        p.setBrush(colours::kFace);
        p.drawEllipse(QPointF(gapL, kMaintY), 2.6, 2.6);
        p.drawEllipse(QPointF(gapR, kMaintY), 2.6, 2.6);
        p.setFont(labelFont);
        p.setPen(colours::kInkSecondary);
        p.drawText(QRectF(kMaintBranchX + 10, kMaintY - lfm.height() - 3, 220, lfm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(tx.maintBypass));
    }

    // Bypass caption above its line.
    {
        const bool live = lineState(MimicLine::Bypass) != LineState::Off;
        p.setFont(labelFont);
        p.setPen(live ? colours::kInk : colours::kInkSecondary);
        p.drawText(QRectF(kCabinetLeft + 10, kBypassY - lfm.height() - 3, 200, lfm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(tx.bypass));
    }

    // Load: an arrow at the end of the output line.
    {
        const bool live = lineState(MimicLine::Output) == LineState::Power;
        QPainterPath arrow;
        arrow.moveTo(kLoadX, kMainY);
        arrow.lineTo(kLoadX - 16, kMainY - 10);
        arrow.lineTo(kLoadX - 16, kMainY + 10);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(live ? colours::kNormal : colours::kIdle);
        p.drawPath(arrow);
        label({kLoadX - 8, kMainY + 16}, QString::fromUtf8(tx.load),
              live ? colours::kInk : colours::kInkSecondary);
    }

    // Battery pipe (PipCharge): a grey tube whose green markers move at the flow's rate.
    if (pipeShown) {
        const double top = kMainY + 5, bottom = kBattTop - 3;
        const QRectF tube(kDcX - 7, top, 14, bottom - top);
        p.setPen(QPen(colours::kIdle, 1.2));
        p.setBrush(colours::kIdleLight);
        p.drawRoundedRect(tube, 5, 5);
        if (m_pipe.On) {
            p.save();
            p.setClipRect(tube.adjusted(2, 2, -2, -2));
            p.setPen(Qt::NoPen);
            p.setBrush(colours::kNormal);
            const double phase = std::fmod(m_pipePos, kPipeMarkerPitch);
            for (double y = top - kPipeMarkerPitch; y < bottom + kPipeMarkerPitch; y += kPipeMarkerPitch) {
                // Forward flow charges the battery: markers move down; reversed they rise.
                const double my = m_pipe.Reversed ? y + kPipeMarkerPitch - phase : y + phase;
                p.drawRect(QRectF(kDcX - 3.5, my - 3.5, 7, 7));
            }
            p.restore();
        }
    }

    // Battery: two cells of long and short plates.
    {
        const LineState bs = lineState(MimicLine::Battery);
        const bool live = bs != LineState::Off || (pipeShown && m_pipe.On);
        const QColor ink = live ? colours::kInk : colours::kIdle;
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::FlatCap));
        double y = kBattTop;
        for (int cell = 0; cell < 2; ++cell) {
            p.drawLine(QPointF(kDcX - 20, y), QPointF(kDcX + 20, y));
            p.setPen(QPen(ink, 4.5, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(kDcX - 11, y + 7), QPointF(kDcX + 11, y + 7));
            p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::FlatCap));
            y += 16;
        }
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(kDcX, y - 9), QPointF(kDcX, y + 2));
        p.setFont(smallFont);
        p.drawText(QRectF(kDcX + 22, kBattTop - 10, 14, 14), Qt::AlignCenter, QStringLiteral("+"));
        p.setFont(labelFont);
        p.setPen(live ? colours::kInk : colours::kInkSecondary);
        const QString name = QString::fromUtf8(tx.battery);
        p.drawText(QRectF(kDcX + 34, kBattTop + 2, 160, lfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   name);
        if (m_paths.BatteryTest && !unknown) {
            // A blue tag says the discharge is a test, not a mains failure.
            const QString t = QString::fromUtf8(tx.test);
            p.setFont(smallFont);
            const QFontMetricsF sfm(smallFont);
            const QRectF tag(kDcX + 34, kBattTop + 4 + lfm.height(), sfm.horizontalAdvance(t) + 12,
                             sfm.height() + 2);
            p.setPen(Qt::NoPen);
            p.setBrush(colours::kInfo);
            p.drawRoundedRect(tag, 3, 3);
            p.setPen(Qt::white);
            p.drawText(tag, Qt::AlignCenter, t);
        }
    }

    // Legend in the bottom right corner: what the three line styles mean.
    {
        p.setOpacity(1);
        p.setFont(smallFont);
        const QFontMetricsF sfm(smallFont);
        const std::pair<LineState, const char*> items[] = {{LineState::Power, tx.legendPower},
                                                           {LineState::Ready, tx.legendReady},
                                                           {LineState::Off, tx.legendIdle}};
        double x = kCanvasW - 8;
        const double y = kCanvasH - 14;
        for (int i = 2; i >= 0; --i) {
            const QString t = QString::fromUtf8(items[i].second);
            const double tw = sfm.horizontalAdvance(t);
            x -= tw;
            p.setPen(colours::kInkSecondary);
            p.drawText(QRectF(x, y - sfm.height() / 2, tw + 2, sfm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, t);
            x -= 6 + 22;
            p.setPen(QPen(LineColour(items[i].first), LineWidth(items[i].first), Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(x, y), QPointF(x + 22, y));
            if (items[i].first == LineState::Power) {
                QPen dash(colours::kFlowDash, 2.2, Qt::CustomDashLine, Qt::FlatCap);
                dash.setDashPattern({2.5, 4.0});
                p.setPen(dash);
                p.drawLine(QPointF(x, y), QPointF(x + 22, y));
            }
            x -= 16;
        }
    }
}

}  // namespace pellor
