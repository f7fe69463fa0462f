#pragma once
// The graph page (bsSkinTabSheet2): the trend charts of one unit's input and output voltages,
// the unit they follow and the way into its history.
#include <QWidget>
#include <cstdint>

#include "protocol/device_record.h"

class QLabel;
class QPushButton;
class QTime;

namespace pellor {

class TTrendChart;

class TGraphPage : public QWidget
{
    Q_OBJECT
public:
    explicit TGraphPage(QWidget* parent = nullptr);

    // One full refresh of the unit at address: its voltages as the next points at now. Another
    // unit than before starts the charts afresh, since their points would read as its own.
    void Show(uint8_t address, const DeviceRecord& rec, const QTime& now);
    void Retranslate();
    uint8_t Unit() const { return FUnit; }

signals:
    void HistoryRequested(uint8_t address);

private:
    void FollowUnit(uint8_t address);
    void ShowUnitName();

    QLabel* lblGraphUnit = nullptr;
    QPushButton* btnGraphHistory = nullptr;
    QLabel* FChart1Title = nullptr;
    QLabel* FChart2Title = nullptr;
    TTrendChart* Chart1 = nullptr;
    TTrendChart* Chart2 = nullptr;
    uint8_t FUnit = 0;   // the unit whose points the charts hold
};

}  // namespace pellor
