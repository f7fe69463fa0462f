#pragma once
// The sketch page (bsSkinTabSheet4): the mode text and the mimic diagram with the battery pipe,
// and beside them the raw status words of the selected unit.
#include <QHash>
#include <QWidget>
#include <cstdint>

#include "protocol/device_record.h"

class QGroupBox;
class QLabel;

namespace pellor {

class TMimicPanel;

class TSketchPage : public QWidget
{
    Q_OBJECT
public:
    explicit TSketchPage(QWidget* parent = nullptr);

    // A unit's mode picture, mimic, status words and (for service) its state read-out;
    // protocol is the stored value of the port's protocol.
    void Show(const DeviceRecord& rec, uint8_t protocol);
    void Retranslate();
    // The mode byte the page last applied (0 before the first).
    uint8_t LastMimicMode() const { return FLastMimicMode; }
    // The diagnostic read-out lblUpsState, shown only while the service switch is on.
    QWidget* StateReadout() const;

private:
    QLabel* stComStatus = nullptr;
    QGroupBox* grpCode = nullptr;
    QLabel* lblUpsState = nullptr;
    TMimicPanel* Mimic = nullptr;
    // The raw status word labels of grpCode (lblRecState ... lbSysAlarm), by name.
    QHash<QString, QLabel*> CodeLabels;
    uint8_t FLastMimicMode = 0;
};

}  // namespace pellor
