#pragma once
// The mimic of the sketch page: the status text stComStatus above the animated diagram. The
// main window's full refresh calls ShowModeAnimation with the selected device's mode and, later
// in the same refresh, ShowMimicState with its record.
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "protocol/device_record.h"
#include "ui/widgets/mimic_diagram.h"
#include "ui/widgets/mimic_logic.h"
#include "state/language.h"

namespace pellor {

class TMimicPanel : public QWidget
{
    Q_OBJECT
public:
    // With a status label of the caller's, the panel writes stComStatus there and holds only
    // the diagram; without one it makes its own label above the diagram.
    explicit TMimicPanel(QLabel* statusLabel = nullptr, QWidget* parent = nullptr);

    // First step: picture and text for the mode as it is.
    void ShowModeAnimation(int32_t mode, uint16_t recState1);
    // Second step: picture and text when the device's mode byte differs from FLastMimicMode
    // (the caller's, 0 at start), then the battery pipe and the failed blocks. protocol is the
    // configured device protocol.
    void ShowMimicState(const DeviceRecord& rec, uint8_t protocol, uint8_t& FLastMimicMode);

    // Diagram captions follow at once; the status text is rebuilt in the new language.
    void applyLanguage(TLanguage language);

    const MimicView& view() const { return FView; }
    QString statusText() const { return FStatusText; }
    TMimicDiagram* diagram() const { return FDiagram; }
    QLabel* stComStatus() const { return FStatus; }

private:
    void showView();

    MimicView FView;
    QString FStatusText;
    QLabel* FStatus;
    TMimicDiagram* FDiagram;
};

}  // namespace pellor
