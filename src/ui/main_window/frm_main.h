#pragma once
// The main window: a shell around its pages. It lays out the tree panel, the banner and the
// pages, owns the menu and the port indicators, and on its own timer hands the selected unit's
// record to the pages and every listed unit to the overview.
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "service/core_session.h"
#include "ui/main_window/refresh_cadence.h"

class QStackedWidget;
class QTime;
class QTreeWidgetItem;

namespace pellor {

class TFirstStartPage;
class TGraphPage;
class TMainCommands;
class TMainMenu;
class TPortAccess;
class TPortIndicators;
class TRealTimePage;
class TSiteView;
class TSparseTicker;
class TTreePanel;

class TFrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // The creation steps after the widgets exist: folders, settings, language, log stores,
    // equipment list, version, refresh timer and the device table. A step that fails is
    // skipped; the result names each such step's path and reason, for the caller to show.
    QStringList FormCreate();

    // The port's owner is created after this window; until then the port reads as closed.
    void SetPortAccess(TPortAccess* port);
    // The trace console that the About dialog's service access shows; created after this window.
    void SetTraceConsole(QWidget* console);
    // The modal software parameter dialog (menu, tool button, and start-up after a port error).
    void RunSoftwareParaDialog();

    void ApplyLanguage();
    void ApplyProtocolLayout();
    // One 10 ms tick of the refresh cycle; the timer runs them in batches of a work tick.
    void Timer1Timer();
    // How many of the next work ticks would change nothing: no lamp lit or about to light, the
    // port open with its line and button as shown, the menus and diagnostics as they are. Up to
    // the next full refresh.
    int IdleWorkTicksAhead() const;

    void RebuildTree();
    void TreeView1Click(QTreeWidgetItem* item);

    // Closing after a termination signal: the steps of a confirmed exit, without asking.
    void ShutdownWithoutAsking();
    // Replaces the exit question (tests answer it themselves).
    void SetExitQuestion(std::function<bool()> ask) { FAskExit = std::move(ask); }
    // Replaces the question before a deletion (given the unit as the question names it); an
    // empty function restores the message box.
    void SetDeleteQuestion(std::function<bool(const QString&)> ask);

    // The pages a screenshot or a service tool shows: the data or sketch tab of the real-time
    // page, or the graph page.
    enum class Page { Data, Sketch, Graph };
    void ShowPage(Page page);
    // The mode byte the sketch page last applied (0 before the first).
    uint8_t LastMimicMode() const;

    // Every listed unit at a glance (the "All Units" page), and one unit's own pages from it.
    void ShowOverview();
    bool OverviewShown() const;
    void ShowUnitPages(uint8_t address);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A 10 ms tick; with idleWork its work tick is one the plan found would change nothing.
    void CycleTick(bool idleWork);
    bool WorkTickWouldChange() const;
    void WorkTick();
    // The time of a full refresh goes to the clock and both charts alike.
    void RefreshDisplay(const QTime& now);
    void ShowDebugReadouts(bool show);
    // The diagnostic readouts besides lblDevID, shown and hidden together.
    std::array<QWidget*, 4> DebugReadouts() const;
    // An empty equipment list shows what to do first in place of the unit's pages; the first
    // units listed bring the pages back.
    void FollowEquipmentCount();
    void OpenHistory(uint8_t address);
    void btnComClick();
    bool PortOpen() const;
    // The device the open port holds (a link followed to where it led at the open); empty when
    // the port is closed or the device is not known.
    std::string OpenDevice() const;

    TMainCommands* FCommands = nullptr;
    TMainMenu* FMenu = nullptr;
    TPortIndicators* FIndicators = nullptr;
    TTreePanel* FTree = nullptr;
    QStackedWidget* bsSkinPageControl1 = nullptr;   // real-time, graph, overview, first start
    TRealTimePage* FRealTime = nullptr;
    TGraphPage* FGraph = nullptr;
    TSiteView* FSite = nullptr;
    TFirstStartPage* FFirstStart = nullptr;

    TSparseTicker* FWorkTicker = nullptr;
    TRefreshCadence FCadence;
    TPortAccess* FPort = nullptr;
    std::function<bool()> FAskExit;
    std::unique_ptr<TCoreSession> FCore;   // owns the log stores from FormCreate on
    bool FExitDecided = false;
    bool FQuietExit = false;
};

}  // namespace pellor
