#include "ui/widgets/mimic_diagram.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace pellor {

namespace {

constexpr int kFrameMs = 50;       // 20 frames a second is smooth enough for flow
constexpr double kDashSpeed = 36;  // logical units a second
constexpr double kPipeStep = 3;    // marker travel per pipe interval

}  // namespace

TMimicDiagram::TMimicDiagram(QWidget* parent) : QWidget(parent)
{
    m_scene.Paths = PathsForPicture(m_scene.Picture);
    m_timer.setInterval(kFrameMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TMimicDiagram::tick);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TMimicDiagram::sizeHint() const
{
    const QSizeF canvas = MimicCanvasSize();
    return {int(canvas.width() * 0.9), int(canvas.height() * 0.9)};
}

QSize TMimicDiagram::minimumSizeHint() const
{
    const QSizeF canvas = MimicCanvasSize();
    return {int(canvas.width() * 0.6), int(canvas.height() * 0.6)};
}

void TMimicDiagram::setPicture(MimicPicture picture)
{
    if (picture == m_scene.Picture)
        return;
    m_scene.Picture = picture;
    m_scene.Paths = PathsForPicture(picture);
    updateAnimation();
    sceneChanged();
}

void TMimicDiagram::setPipe(const PipeFlow& flow)
{
    if (flow == m_scene.Pipe)
        return;
    // The interval only sets the markers' pace; the picture stays as it is.
    const bool still = flow.Visible == m_scene.Pipe.Visible && flow.On == m_scene.Pipe.On &&
                       flow.Reversed == m_scene.Pipe.Reversed;
    m_scene.Pipe = flow;
    updateAnimation();
    if (still)
        update(motionRect());
    else
        sceneChanged();
}

void TMimicDiagram::setFailedBlocks(unsigned blocks)
{
    if (blocks == m_scene.Failed)
        return;
    m_scene.Failed = blocks;
    sceneChanged();
}

void TMimicDiagram::applyLanguage(uint8_t language)
{
    const bool chinese = language == 1;
    if (chinese == m_scene.Chinese)
        return;
    m_scene.Chinese = chinese;
    sceneChanged();
}

bool TMimicDiagram::hasMotion() const
{
    return !MimicMotionBounds(m_scene).isEmpty();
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
    const PipeFlow& pipe = m_scene.Pipe;
    if (pipe.Visible && pipe.On && pipe.IntervalMs > 0)
        m_pipePos = std::fmod(m_pipePos + dt / pipe.IntervalMs * kPipeStep, kMimicPipeMarkerPitch * 100);
    // Only the moving parts are painted again, over the kept still picture.
    update(motionRect());
}

void TMimicDiagram::sceneChanged()
{
    m_stillValid = false;
    update();
}

void TMimicDiagram::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stillValid = false;
}

void TMimicDiagram::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange)
        sceneChanged();
}

void TMimicDiagram::redrawStill()
{
    const qreal ratio = devicePixelRatioF();
    m_still = QPixmap(size() * ratio);
    m_still.setDevicePixelRatio(ratio);
    m_still.fill(Qt::transparent);
    QPainter p(&m_still);
    PaintMimicStill(p, QSizeF(size()), m_scene, font());
    m_flowClip = MimicFlowClip(m_scene);
    QRectF bounds = m_flowClip.boundingRect();
    if (m_scene.Pipe.Visible && m_scene.Pipe.On)
        bounds = bounds.united(MimicMotionBounds(m_scene));
    m_motionRect = bounds.isEmpty() ? QRect()
                                    : MimicCanvasTransform(QSizeF(size())).mapRect(bounds).toAlignedRect().adjusted(
                                          -2, -2, 2, 2);
    m_stillValid = true;
    ++m_stillRedraws;
}

QRect TMimicDiagram::motionRect() const
{
    // Until the still picture is drawn again the whole widget is due anyway.
    return m_stillValid ? m_motionRect : rect();
}

void TMimicDiagram::paintEvent(QPaintEvent*)
{
    // A move to a screen of another scale changes the pixel ratio without a resize.
    if (!m_stillValid || m_still.devicePixelRatio() != devicePixelRatioF())
        redrawStill();
    QPainter p(this);
    p.drawPixmap(0, 0, m_still);
    PaintMimicMotion(p, QSizeF(size()), m_scene, m_flowClip, m_dashPos, m_pipePos);
}

}  // namespace pellor
