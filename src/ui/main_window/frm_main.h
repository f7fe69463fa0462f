#pragma once
// The main window: a shell around its pages. It lays out the tree panel and the page stack, owns
// the menu and the port indicators, and on its own timer runs the work ticks and hands each full
// refresh to the page stack.
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "service/core_session.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/page_stack.h"
#include "ui/main_window/refresh_cadence.h"
#include "ui/main_window/tree_panel.h"

class QTime;
class QTreeWidgetItem;

namespace pellor {

class TMainMenu;
class TPortAccess;
class TPortIndicators;
class TSparseTicker;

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
    void SetTraceConsole(QWidget* console) { FCommands->SetTraceConsole(console); }
    // The modal software parameter dialog (menu, tool button, and start-up after a port error).
    void RunSoftwareParaDialog() { FCommands->RunSoftwareParaDialog(); }

    void ApplyLanguage();
    void ApplyProtocolLayout();
    // One 10 ms tick of the refresh cycle; the timer runs them in batches of a work tick.
    void Timer1Timer();
    // How many of the next work ticks would change nothing: no lamp lit or about to light, the
    // port open with its line and button as shown, the menus and diagnostics as they are. Up to
    // the next full refresh.
    int IdleWorkTicksAhead() const;

    void RebuildTree() { FTree->RebuildTree(); }
    void TreeView1Click(QTreeWidgetItem* item) { FTree->TreeView1Click(item); }

    // Closing after a termination signal: the steps of a confirmed exit, without asking.
    void ShutdownWithoutAsking();
    // Replaces the exit question (tests answer it themselves).
    void SetExitQuestion(std::function<bool()> ask) { FAskExit = std::move(ask); }
    // Replaces the question before a deletion (given the unit as the question names it); an
    // empty function restores the message box.
    void SetDeleteQuestion(std::function<bool(const QString&)> ask) { FTree->SetDeleteQuestion(std::move(ask)); }

    // The pages a screenshot or a service tool shows: the data or sketch tab of the real-time
    // page, or the graph page.
    enum class Page { Data, Sketch, Graph };
    void ShowPage(Page page);
    // The mode byte the sketch page last applied (0 before the first).
    uint8_t LastMimicMode() const;

    // Every listed unit at a glance (the "All Units" page), and one unit's own pages from it.
    void ShowOverview() { FPages->ShowOverview(); }
    bool OverviewShown() const { return FPages->OverviewShown(); }
    void ShowUnitPages(uint8_t address) { FPages->ShowUnitPages(address); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A 10 ms tick; with idleWork its work tick is one the plan found would change nothing.
    void CycleTick(bool idleWork);
    bool WorkTickWouldChange() const;
    void WorkTick();
    void ShowDebugReadouts(bool show);

    TMainCommands* FCommands = nullptr;
    TMainMenu* FMenu = nullptr;
    TPortIndicators* FIndicators = nullptr;
    TTreePanel* FTree = nullptr;
    TPageStack* FPages = nullptr;

    // The diagnostic readouts besides lblDevID, shown and hidden together.
    std::array<QWidget*, 4> FDebugReadouts{};
    TSparseTicker* FWorkTicker = nullptr;
    TRefreshCadence FCadence;
    TPortAccess* FPort = nullptr;
    std::function<bool()> FAskExit;
    std::unique_ptr<TCoreSession> FCore;   // owns the log stores from FormCreate on
    bool FExitDecided = false;
    bool FQuietExit = false;
};

}  // namespace pellor
