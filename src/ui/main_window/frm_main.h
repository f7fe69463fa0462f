#pragma once
// The main window: the equipment tree, the selected unit's live values, supply states and
// alarms, the port button and lamps, refreshed from the device table on its own timer.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/device_record.h"
#include "service/core_session.h"
#include "service/sparse_ticker.h"
#include "ui/main_window/refresh_cadence.h"
#include "ui/main_window/value_format.h"

class QAction;
class QBoxLayout;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pellor {

class TDataAgeLabel;
class TFrmEventLog;
class TLamp;
class TLoadBar;
class TMimicPanel;
class TPointerGauge;
class TPanelGrid;
class TPortAccess;
class TTrendChart;
class TFrmUserSet;
class TSiteView;
class TFirstStartPage;
class TValuePanel;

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
    void SetPortAccess(TPortAccess* port) { FPort = port; }
    // The trace console that the About dialog's service access shows; created after this window.
    void SetTraceConsole(QWidget* console) { FTraceConsole = console; }

    // The modal software parameter dialog (menu, tool button, and start-up after a port error).
    void RunSoftwareParaDialog();
    // A fresh About dialog, modal.
    void RunAboutDialog();

    void ApplyLanguage();
    void ApplyProtocolLayout();
    // One 10 ms tick of the refresh cycle; the timer runs them in batches (WorkTimerTimeout).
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
    void SetDeleteQuestion(std::function<bool(const QString&)> ask) { FAskDelete = std::move(ask); }

    // The pages a screenshot or a service tool shows: the data or sketch tab of the real-time
    // page, or the graph page.
    enum class Page { Data, Sketch, Graph };
    void ShowPage(Page page);
    // The mode byte the sketch page last applied (0 before the first).
    uint8_t LastMimicMode() const { return FLastMimicMode; }

    // Every listed unit at a glance (the "All Units" page), and one unit's own pages from it.
    void ShowOverview();
    bool OverviewShown() const;
    void ShowUnitPages(uint8_t address);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QWidget* BuildLeftPanel();
    QWidget* BuildRealTimePage();
    QWidget* BuildDataPage();
    QWidget* BuildSketchPage();
    QWidget* BuildChartPage();
    QGroupBox* BuildSwitchGroup();
    QGroupBox* BuildAlarmGroup();
    QWidget* GraphicsHost(const QString& name, QSize size);
    void BuildGraphics();

    void WorkTimerTimeout();
    // A 10 ms tick; with idleWork its work tick is one the plan found would change nothing.
    void CycleTick(bool idleWork);
    // Work ticks (of eleven 10 ms ticks each) the timer slept through as changing nothing.
    void SkipIdleWorkTicks(int n);
    bool WorkTickWouldChange() const;
    void WorkTick();
    // The time of a full refresh goes to the clock and both charts alike.
    void RefreshDisplay(const QTime& now = QTime::currentTime());
    void UpdateDeviceNode(int position);
    void ShowDebugReadouts(bool show);
    // The diagnostic readouts besides lblDevID, shown and hidden together.
    std::array<QWidget*, 4> DebugReadouts() const;
    void HoldSizesForBothLanguages();
    void UpdateDevIdLabel();
    void RefreshInputValues(const std::vector<DataPageValue>& values);
    void RefreshOutputValues(const std::vector<DataPageValue>& values);
    void RefreshSupplyAndStatus(const DeviceRecord& rec);
    void RefreshAlarmBox(const DeviceRecord& rec);
    void RefreshTreeReadouts();
    TValuePanel* AddPanel(const QString& valueName, const QString& titleName, const QString& unit,
                          const QString& sample, int titleLines);

    // The graphical side of the refresh: gauges, bars, charts and the mimic.
    void RefreshInputGraphics(const DeviceRecord& rec, const QTime& now);
    void RefreshOutputGraphics(const DeviceRecord& rec, const QTime& now);
    void ShowModeAnimation(int32_t mode);
    void RefreshMimicAndPipe(const DeviceRecord& rec);
    void ApplyGraphicsLanguage();

    // The history view: its entries on the data and graph pages, the unit the graph page shows.
    void BuildHistoryEntries();
    void OpenHistory(uint8_t address);
    void FollowGraphUnit();
    void ShowGraphUnit();
    void ApplyHistoryLanguage();
    // The overview page, the banner and the button beside the tree (frm_main_overview.cpp).
    void BuildSiteView(QBoxLayout* pageColumn);
    QPushButton* BuildAllUnitsButton(QWidget* parent);
    void ApplySiteLanguage();
    // The alarm box of a unit without current values: its last list, greyed, with its time.
    void RefreshStaleAlarmBox(uint8_t address);
    // An empty equipment list shows what to do first in place of the unit's pages; the first
    // units listed bring the pages back.
    void FollowEquipmentCount();

    void btnComClick();
    void mni201Click();
    void mni202Click();
    void mni203Click();
    void btnDeleteClick();
    // The user settings view, for a communicating unit only.
    void mni101Click();
    // The add, property and search dialogs behind the buttons beside the tree.
    void ConnectEquipmentDialogs();
    void btnNewClick();
    void btnPropertyClick();
    void btnSearchClick();
    void OpenEquipmentDialog(QDialog* dialog);
    void UpdateEquipmentButtons();
    void ShowTreeMenu(const QPoint& at);
    // The control commands, each behind the password prompt.
    void mni301Click();
    void mniTurnOnClick();
    void SelectLanguage(uint8_t language);
    bool PortOpen() const;
    // The device the open port holds (a link followed to where it led at the open); empty when
    // the port is closed or the device is not known.
    std::string OpenDevice() const;
    QTreeWidgetItem* NodeAt(int32_t absoluteIndex) const;
    static int32_t AbsoluteIndex(const QTreeWidgetItem* item);

    // Components, named as the operator's manual and the service notes name them; tests and
    // tools find them by the same names as object names.
    QMenu* mni100 = nullptr;
    QAction* mni101 = nullptr;
    QAction* mni102 = nullptr;
    QAction* mni103 = nullptr;
    QMenu* mni200 = nullptr;
    QAction* mni201 = nullptr;
    QAction* mni202 = nullptr;
    QAction* mni203 = nullptr;
    QMenu* mni300 = nullptr;
    QAction* mni301 = nullptr;
    QAction* mniTurnOn = nullptr;
    QMenu* mni400 = nullptr;
    QAction* mni401 = nullptr;
    QAction* mni402 = nullptr;
    QMenu* mni500 = nullptr;
    QAction* mni501 = nullptr;
    std::array<QAction*, 9> ToolButtons{};   // 1 to 8

    QToolBar* ToolBar1 = nullptr;
    QLabel* lblProtocol = nullptr;
    QLabel* lblDevID = nullptr;
    TLamp* iLedTx = nullptr;
    TLamp* iLedRx = nullptr;
    QPushButton* btnCom = nullptr;
    std::array<QLabel*, 5> StatusPanels{};   // 1 to 4

    QTreeWidget* TreeView1 = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnProperty = nullptr;
    QPushButton* btnSearch = nullptr;
    QLineEdit* edtTreeData = nullptr;
    QLineEdit* edtArrEq = nullptr;
    QLineEdit* edtNode = nullptr;

    QStackedWidget* bsSkinPageControl1 = nullptr;
    QTabWidget* bsSkinPageControl2 = nullptr;
    QWidget* bsSkinTabSheet3 = nullptr;
    QWidget* bsSkinTabSheet4 = nullptr;

    QGroupBox* grpSwitch = nullptr;
    QLabel* stInputPowerSupply = nullptr;
    QLabel* stUpsPowerSupply = nullptr;
    QGroupBox* grpAlarm = nullptr;
    QPlainTextEdit* MemoAlarm = nullptr;
    QGroupBox* grpCode = nullptr;
    QLabel* stComStatus = nullptr;
    QLabel* lblUpsState = nullptr;
    TDataAgeLabel* FDataAge = nullptr; // how old the data page's values are

    // Gauges, load bars and charts, each in the host of its name; the mimic in mimicHost.
    TPointerGauge* iAGInPutV_A = nullptr;
    TPointerGauge* iAGInPutV_B = nullptr;
    TPointerGauge* iAGInPutV_C = nullptr;
    TPointerGauge* iAGOutPutV_A = nullptr;
    TPointerGauge* iAGOutPutV_B = nullptr;
    TPointerGauge* iAGOutPutV_C = nullptr;
    TLoadBar* iLedBarA = nullptr;
    TLoadBar* iLedBarB = nullptr;
    TLoadBar* iLedBarC = nullptr;
    TTrendChart* Chart1 = nullptr;
    TTrendChart* Chart2 = nullptr;
    TMimicPanel* Mimic = nullptr;

    TSparseTicker* FWorkTicker = nullptr;
    QTimer* Timer1 = nullptr; // FWorkTicker's timer

    // Every value panel, by the name of the control that shows its number.
    QHash<QString, TValuePanel*> Panels;
    // The raw status word labels of grpCode (lblRecState ... lbSysAlarm), by name.
    QHash<QString, QLabel*> CodeLabels;

    // The captions of the two page nodes under every unit; the selection itself is the
    // equipment list's (EquipmentSelection).
    std::array<QString, 2> ChildCaptions;
    uint8_t FLastMimicMode = 0;
    TRefreshCadence FCadence;
    // What the port's status line and button show, made again when one of these changes.
    struct TPortLine
    {
        bool open = false;
        int32_t retry = -1;
        std::string comName;
        uint8_t language = 0;
        std::string device; // what the open port holds
        bool operator==(const TPortLine&) const = default;
    };
    std::optional<TPortLine> FPortLine;
    QString FPortLineText;
    QString FPortCaption;
    std::optional<bool> FModbusMenusShown;

    TPortAccess* FPort = nullptr;
    TFrmUserSet* FUserSet = nullptr; // made on first use, kept afterwards
    QAction* FDevIdAction = nullptr;
    std::unique_ptr<TPanelGrid> FPanelGrid;
    TFrmEventLog* FFrmEventLog = nullptr;   // made on first use, kept until this window goes
    QPointer<QWidget> FTraceConsole;
    QPointer<QDialog> FEquipDialog;   // the add, property or search dialog while one is open
    std::function<bool()> FAskExit;
    std::function<bool(const QString&)> FAskDelete;
    std::unique_ptr<TCoreSession> FCore;   // owns the log stores from FormCreate on
    bool FExitDecided = false;
    bool FQuietExit = false;
    bool FSelectingByProgram = false;
    QLabel* FInputSupplyCaption = nullptr;
    QLabel* FUpsSupplyCaption = nullptr;
    std::array<QWidget*, 4> FSwitchRows{};
    std::array<QLabel*, 4> FSwitchCaptions{};
    QLabel* FLoadTitle = nullptr;
    std::array<QLabel*, 3> FLoadCaptions{};
    std::array<QLabel*, 3> FLoadNumbers{};   // stLoadPer_A .. stLoadPer_C
    QLabel* FChart1Title = nullptr;
    QLabel* FChart2Title = nullptr;
    QPushButton* btnHistory = nullptr;        // data page
    QPushButton* btnGraphHistory = nullptr;   // graph page
    QLabel* lblGraphUnit = nullptr;
    uint8_t FGraphUnit = 0;                   // the unit whose points the trend charts hold
    QPushButton* btnAllUnits = nullptr;
    TSiteView* FSite = nullptr;
    TFirstStartPage* FFirstStart = nullptr;
};

}  // namespace pellor
