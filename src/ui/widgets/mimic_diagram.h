#pragma once
// The animated one-line diagram of the UPS on the sketch page: mains on the left, rectifier,
// DC bus with the battery pipe below it, inverter, static switch and load on the right, the
// bypass above and the maintenance bypass above that. It shows one picture per mode group,
// the battery pipe (PipCharge) and the blocks that report a fault.
#include <QElapsedTimer>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "ui/widgets/mimic_drawing.h"
#include "ui/widgets/mimic_logic.h"
#include "ui/widgets/mimic_paths.h"
#include "state/language.h"

namespace pellor {

class TMimicDiagram : public QWidget
{
    Q_OBJECT
public:
    explicit TMimicDiagram(QWidget* parent = nullptr);

    void setPicture(MimicPicture picture);
    MimicPicture picture() const { return FScene.Picture; }

    // State of the battery pipe PipCharge.
    void setPipe(const PipeFlow& flow);
    const PipeFlow& pipe() const { return FScene.Pipe; }

    void setFailedBlocks(unsigned blocks);  // FailedBlock flags
    unsigned failedBlocks() const { return FScene.Failed; }

    void applyLanguage(TLanguage language);

    // Whether the one animation timer runs: only while shown and something moves.
    bool isAnimating() const { return FTimer.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // How often the still picture has been drawn since the widget was made.
    int stillRedraws() const { return FStillRedraws; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tick();
    void updateAnimation();
    bool hasMotion() const;
    // The state changed: the still picture is drawn again at the next paint.
    void sceneChanged();
    void redrawStill();
    QRect motionRect() const;

    MimicScene FScene;
    QPixmap FStill;
    bool FStillValid = false;
    int FStillRedraws = 0;
    QPainterPath FFlowClip;  // canvas units, made with the still picture
    QRect FMotionRect;       // widget pixels the moving parts cover

    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLastTickMs = 0;
    double FDashPos = 0;  // distance the flow dashes have moved, logical units
    double FPipePos = 0;  // distance the pipe markers have moved, logical units
};

}  // namespace pellor
