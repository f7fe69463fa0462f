#include "ui/widgets/mimic_diagram.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "ui/widgets/backdrop.h"

namespace pellor {

namespace {

constexpr int kFrameMs = 50;       // 20 frames a second is smooth enough for flow
constexpr double kDashSpeed = 36;  // logical units a second
constexpr double kPipeStep = 3;    // marker travel per pipe interval

}  // namespace

TMimicDiagram::TMimicDiagram(QWidget* parent) : QWidget(parent)
{
    FScene.Paths = PathsForPicture(FScene.Picture);
    FTimer.setInterval(kFrameMs);
    FTimer.setTimerType(Qt::CoarseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TMimicDiagram::tick);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The still picture covers every pixel (it starts from the painting beneath), so an animation frame repaints
    // the diagram alone and not the page, frame and tab widget beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, parent != nullptr);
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
    if (picture == FScene.Picture)
        return;
    FScene.Picture = picture;
    FScene.Paths = PathsForPicture(picture);
    updateAnimation();
    sceneChanged();
}

void TMimicDiagram::setPipe(const PipeFlow& flow)
{
    if (flow == FScene.Pipe)
        return;
    // The interval only sets the markers' pace; the picture stays as it is.
    const bool still = flow.Visible == FScene.Pipe.Visible && flow.On == FScene.Pipe.On &&
                       flow.Reversed == FScene.Pipe.Reversed;
    FScene.Pipe = flow;
    updateAnimation();
    if (still)
        update(motionRect());
    else
        sceneChanged();
}

void TMimicDiagram::setFailedBlocks(unsigned blocks)
{
    if (blocks == FScene.Failed)
        return;
    FScene.Failed = blocks;
    sceneChanged();
}

void TMimicDiagram::applyLanguage(TLanguage language)
{
    if (language == FScene.Language)
        return;
    FScene.Language = language;
    sceneChanged();
}

bool TMimicDiagram::hasMotion() const
{
    return !MimicMotionBounds(FScene).isEmpty();
}

void TMimicDiagram::updateAnimation()
{
    const bool run = isVisible() && hasMotion();
    if (run && !FTimer.isActive()) {
        FClock.start();
        FLastTickMs = 0;
        FTimer.start();
    } else if (!run && FTimer.isActive()) {
        FTimer.stop();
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
    FTimer.stop();
}

void TMimicDiagram::tick()
{
    // Movement follows the clock, not the tick count, so a late tick does not slow the flow and
    // the pipe's interval keeps its meaning at any frame rate.
    const qint64 now = FClock.elapsed();
    const double dt = double(now - FLastTickMs);
    FLastTickMs = now;
    FDashPos = std::fmod(FDashPos + dt * kDashSpeed / 1000.0, 1000.0);
    const PipeFlow& pipe = FScene.Pipe;
    if (pipe.Visible && pipe.On && pipe.IntervalMs > 0)
        FPipePos = std::fmod(FPipePos + dt / pipe.IntervalMs * kPipeStep, kMimicPipeMarkerPitch * 100);
    // Only the moving parts are painted again, over the kept still picture.
    update(motionRect());
}

void TMimicDiagram::sceneChanged()
{
    FStillValid = false;
    update();
}

void TMimicDiagram::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FStillValid = false;
}

void TMimicDiagram::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) {
        // A diagram that is a window of its own has nothing beneath to copy.
        setAttribute(Qt::WA_OpaquePaintEvent, parentWidget() != nullptr);
        sceneChanged();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange)
        sceneChanged();
}

void TMimicDiagram::redrawStill()
{
    // The face's rounded corners leave a few pixels uncovered; they show what is beneath.
    FStill = BackdropPicture(*this);
    QPainter p(&FStill);
    PaintMimicStill(p, QSizeF(size()), FScene, font());
    FFlowClip = MimicFlowClip(FScene);
    QRectF bounds = FFlowClip.boundingRect();
    if (FScene.Pipe.Visible && FScene.Pipe.On)
        bounds = bounds.united(MimicMotionBounds(FScene));
    FMotionRect = bounds.isEmpty() ? QRect()
                                    : MimicCanvasTransform(QSizeF(size())).mapRect(bounds).toAlignedRect().adjusted(
                                          -2, -2, 2, 2);
    FStillValid = true;
    ++FStillRedraws;
}

QRect TMimicDiagram::motionRect() const
{
    // Until the still picture is drawn again the whole widget is due anyway.
    return FStillValid ? FMotionRect : rect();
}

void TMimicDiagram::paintEvent(QPaintEvent*)
{
    // A move to a screen of another scale changes the pixel ratio without a resize.
    if (!FStillValid || FStill.devicePixelRatio() != devicePixelRatioF())
        redrawStill();
    QPainter p(this);
    p.drawPixmap(0, 0, FStill);
    PaintMimicMotion(p, QSizeF(size()), FScene, FFlowClip, FDashPos, FPipePos);
}

}  // namespace pellor
