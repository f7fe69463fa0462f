#pragma once
// The real-time page (bsSkinTabSheet1): the data and sketch pages as two tabs, and below them
// the supply rows and the alarm box of the selected unit.
#include <QWidget>
#include <array>
#include <cstdint>

#include "protocol/device_record.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace pellor {

class TDataPage;
class TSketchPage;
struct UnitMemory;

class TRealTimePage : public QWidget
{
    Q_OBJECT
public:
    explicit TRealTimePage(QWidget* parent = nullptr);

    // A unit as its record holds it. Without current values the data page shows dashes, the
    // supply rows no state, and the alarm box the unit's last alarms (from memory), greyed.
    void Show(const DeviceRecord& rec, bool current, uint8_t protocol, const UnitMemory& memory);
    void Retranslate();
    void HoldSizesForBothLanguages();
    // The panels and tabs the protocol keeps (protocol: the stored value).
    void ApplyProtocolLayout(uint8_t protocol);
    // 0 the data tab, 1 the sketch tab.
    void ShowTab(int tab);

    TDataPage* Data() const { return FData; }
    TSketchPage* Sketch() const { return FSketch; }

private:
    QGroupBox* BuildSwitchGroup();
    QGroupBox* BuildAlarmGroup();
    void ShowSupply(const DeviceRecord& rec, bool current);
    void ShowAlarms(const DeviceRecord& rec);
    // The alarm box of a unit without current values: its last list, greyed, with its time.
    void ShowStaleAlarms(const UnitMemory& memory);

    QTabWidget* bsSkinPageControl2 = nullptr;
    TDataPage* FData = nullptr;       // bsSkinTabSheet3
    TSketchPage* FSketch = nullptr;   // bsSkinTabSheet4
    QGroupBox* grpSwitch = nullptr;
    QLabel* stInputPowerSupply = nullptr;
    QLabel* stUpsPowerSupply = nullptr;
    QGroupBox* grpAlarm = nullptr;
    QPlainTextEdit* MemoAlarm = nullptr;
    QLabel* FInputSupplyCaption = nullptr;
    QLabel* FUpsSupplyCaption = nullptr;
    std::array<QLabel*, 4> FSwitchCaptions{};
};

}  // namespace pellor
