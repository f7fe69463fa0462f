#pragma once
// The pages right of the tree (bsSkinPageControl1): the real-time page, the graph page, the
// overview of all units with its banner above the pages, and the first-start page while no unit
// is listed. It hands each full refresh to the overview and the selected unit to its pages.
#include <QObject>
#include <cstdint>

class QBoxLayout;
class QStackedWidget;
class QTime;
class QWidget;

namespace pellor {

class TFirstStartPage;
class TGraphPage;
class TRealTimePage;
class TSiteView;
class TTreePanel;

class TPageStack : public QObject
{
    Q_OBJECT
public:
    // The banner and the pages go into column; tree is the panel that chooses the unit.
    TPageStack(QWidget* window, QBoxLayout* column, TTreePanel* tree);

    // Every listed unit into the overview, the tree's nodes, then the selected unit's pages.
    void Refresh(bool portOpen, const QTime& now);
    void Retranslate();
    void ApplyProtocolLayout(uint8_t protocol);
    // 0 the real-time page, 1 the graph page; tab 0 the data, 1 the sketch tab.
    void ShowPage(int page, int tab = -1);
    void ShowOverview();
    bool OverviewShown() const;
    void ShowUnitPages(uint8_t address);
    // An empty equipment list shows what to do first in place of the unit's pages; the first
    // units listed bring the pages back.
    void FollowEquipmentCount();
    TRealTimePage* RealTime() const { return FRealTime; }

signals:
    void PortSettingsRequested();

private:
    void OpenHistory(uint8_t address);

    QWidget* FWindow;
    TTreePanel* FTree;
    QStackedWidget* bsSkinPageControl1 = nullptr;
    TRealTimePage* FRealTime = nullptr;
    TGraphPage* FGraph = nullptr;
    TSiteView* FSite = nullptr;
    TFirstStartPage* FFirstStart = nullptr;
};

}  // namespace pellor
