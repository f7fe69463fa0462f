#pragma once
// The data page (bsSkinTabSheet3): the selected unit's voltage gauges, value panels and load
// bars. Show takes the record it paints; each value reaches its control through its DataField.
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "protocol/device_record.h"
#include "ui/main_window/value_format.h"

class QLabel;
class QBoxLayout;
class QPushButton;

namespace pellor {

class TDataAgeLabel;
class TLoadBar;
class TPanelGrid;
class TPointerGauge;
class TValuePanel;

class TDataPage : public QWidget
{
    Q_OBJECT
public:
    explicit TDataPage(QWidget* parent = nullptr);
    ~TDataPage() override;

    // A unit's values; without current ones (lost, not yet read) every value is a dash, no
    // pointer stands and the bars are empty.
    void Show(const DeviceRecord& rec, bool current);
    void Retranslate();
    // The load captions and title keep the size of the longer language's text.
    void HoldSizesForBothLanguages();

    // The panel of a value (null for the three loads, which are numbers under their bars).
    TValuePanel* Panel(DataField field) const { return FPanels[size_t(field)]; }
    // Packs the visible panels again after a protocol hid or showed some.
    void ReflowPanels();
    // The drawings that grow with the window: six gauges; three load bars and their scale.
    std::vector<QWidget*> Gauges() const;
    std::vector<QWidget*> Bars() const;

signals:
    void HistoryRequested();

private:
    void BuildLoadGroup(QBoxLayout* row);
    void ShowValues(const std::vector<DataPageValue>& values);

    std::array<TValuePanel*, kDataFieldCount> FPanels{};
    std::unique_ptr<TPanelGrid> FPanelGrid;
    std::array<TPointerGauge*, 3> FInputGauges{};    // iAGInPutV_A .. C
    std::array<TPointerGauge*, 3> FOutputGauges{};   // iAGOutPutV_A .. C
    std::array<TLoadBar*, 3> FLoadBars{};            // iLedBarA .. C
    std::vector<QWidget*> FGaugeHosts;
    std::vector<QWidget*> FBarHosts;                 // and the scale
    QWidget* FLoadScale = nullptr;                   // iLedBarScale
    QLabel* FLoadTitle = nullptr;
    std::array<QLabel*, 3> FLoadCaptions{};
    std::array<QLabel*, 3> FLoadNumbers{};   // stLoadPer_A .. stLoadPer_C
    TDataAgeLabel* FDataAge = nullptr;       // lblDataAge: how old the values are
    QPushButton* FHistory = nullptr;         // btnHistory
};

}  // namespace pellor
