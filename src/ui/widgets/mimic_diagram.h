#pragma once
// The animated one-line diagram of the UPS on the sketch page: mains on the left, rectifier,
// DC bus with the battery pipe below it, inverter, static switch and load on the right, the
// bypass above and the maintenance bypass above that. It shows one picture per mode group,
// the battery pipe (PipCharge) and the blocks that report a fault.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "ui/widgets/mimic_logic.h"
#include "ui/widgets/mimic_paths.h"

namespace pellor {

class TMimicDiagram : public QWidget
{
    Q_OBJECT
public:
    explicit TMimicDiagram(QWidget* parent = nullptr);

    void setPicture(MimicPicture picture);
    MimicPicture picture() const { return m_picture; }

    // State of the battery pipe PipCharge.
    void setPipe(const PipeFlow& flow);
    const PipeFlow& pipe() const { return m_pipe; }

    void setFailedBlocks(unsigned blocks);  // FailedBlock flags
    unsigned failedBlocks() const { return m_failed; }

    void applyLanguage(uint8_t language);

    // Whether the one animation timer runs: only while shown and something moves.
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void updateAnimation();
    bool hasMotion() const;

    MimicPicture m_picture = MimicPicture::Standby;
    MimicPaths m_paths;
    PipeFlow m_pipe;
    unsigned m_failed = 0;
    bool m_chinese = false;

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTickMs = 0;
    double m_dashPos = 0;  // distance the flow dashes have moved, logical units
    double m_pipePos = 0;  // distance the pipe markers have moved, logical units
};

}  // namespace pellor
