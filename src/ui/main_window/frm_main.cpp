#include "ui/main_window/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdio>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "service/sparse_ticker.h"
#include "state/user_params.h"
#include "ui/event_log/frm_event_log.h"
#include "ui/history/history_open.h"
#include "ui/main_window/data_page.h"
#include "ui/main_window/graph_page.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/main_menu.h"
#include "ui/main_window/main_texts.h"
#include "ui/main_window/painted_icons.h"
#include "ui/main_window/port_access.h"
#include "ui/main_window/port_indicators.h"
#include "ui/main_window/real_time_page.h"
#include "ui/main_window/sketch_page.h"
#include "ui/main_window/tree_panel.h"
#include "ui/main_window/value_panel.h"
#include "ui/main_window/window_growth.h"
#include "ui/message_texts.h"
#include "ui/overview/first_start_page.h"
#include "ui/overview/overview_page.h"
#include "ui/overview/site_banner.h"
#include "ui/overview/site_view.h"
#include "ui/qt_translations.h"

namespace pellor {

namespace {

constexpr int kClientWidth = 863;
constexpr int kClientHeight = 671;

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowIcon(AppIcon());
    FAskExit = [this] {
        return QMessageBox::question(this, QApplication::applicationDisplayName(),
                                     QString::fromUtf8(Language == 1 ? "您确定要退出系统吗?" : "Exit Program ?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };

    FCommands = new TMainCommands(this, [this] { ApplyLanguage(); }, [this] { ApplyProtocolLayout(); });
    QToolBar* toolBar = addToolBar(QStringLiteral("ToolBar1"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(20, 20));
    toolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    FMenu = new TMainMenu(this, toolBar, FCommands);
    FIndicators = new TPortIndicators(this, toolBar);
    connect(FIndicators, &TPortIndicators::PortButtonClicked, this, &TFrmMain::btnComClick);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(6, 6, 6, 4);
    row->setSpacing(6);
    FTree = new TTreePanel(this);
    row->addWidget(FTree);
    connect(FTree, &TTreePanel::PageChosen, this, [this](int page) { bsSkinPageControl1->setCurrentIndex(page); });
    connect(FTree, &TTreePanel::Rebuilt, this, &TFrmMain::FollowEquipmentCount);
    connect(FTree, &TTreePanel::HistoryRequested, this, &TFrmMain::OpenHistory);
    connect(FTree, &TTreePanel::AllUnitsRequested, this, &TFrmMain::ShowOverview);

    // The banner stands above the pages only, so the tree keeps its place when it appears.
    auto* pageColumn = new QVBoxLayout;
    pageColumn->setSpacing(4);
    bsSkinPageControl1 = new QStackedWidget(central);
    bsSkinPageControl1->setObjectName(QStringLiteral("bsSkinPageControl1"));
    FRealTime = new TRealTimePage(this);
    FGraph = new TGraphPage(this);
    bsSkinPageControl1->addWidget(FRealTime);
    bsSkinPageControl1->addWidget(FGraph);
    pageColumn->addWidget(bsSkinPageControl1, 1);
    row->addLayout(pageColumn, 1);
    setCentralWidget(central);
    connect(FRealTime->Data(), &TDataPage::HistoryRequested, this, [this] { OpenHistory(GetSelDevAddr()); });
    connect(FGraph, &TGraphPage::HistoryRequested, this, &TFrmMain::OpenHistory);

    FSite = new TSiteView(this);
    pageColumn->insertWidget(0, FSite->Banner());
    bsSkinPageControl1->addWidget(FSite->Page());
    connect(FSite->Banner(), &QPushButton::clicked, this, &TFrmMain::ShowOverview);
    connect(FSite->Page(), &TOverviewPage::UnitChosen, this, &TFrmMain::ShowUnitPages);
    connect(bsSkinPageControl1, &QStackedWidget::currentChanged, this,
            [this](int) { FTree->AllUnitsButton()->setChecked(OverviewShown()); });
    // The gauges and load bars keep their designed sizes at the designed window size and grow
    // with the room the window gains.
    new TWindowGrowth(this, FRealTime->Data()->Gauges(), FRealTime->Data()->Bars());
    FFirstStart = new TFirstStartPage(this);
    bsSkinPageControl1->addWidget(FFirstStart);
    connect(FFirstStart, &TFirstStartPage::PortSettingsRequested, this, &TFrmMain::RunSoftwareParaDialog);
    connect(FFirstStart, &TFirstStartPage::SearchRequested, FTree, &TTreePanel::OpenSearch);

    // The timer wakes at most once per work tick and counts the eleven 10 ms ticks it stands
    // for, so the counts and their order stay those of a 10 ms timer without a hundred wake-ups
    // a second. Between full refreshes it also sleeps through work ticks that would change
    // nothing, and counts them when it wakes.
    FWorkTicker = new TSparseTicker(std::chrono::milliseconds(kWorkTickMs), this);
    FWorkTicker->OnTick = [this] {
        for (int i = 0; i < kTicksPerWork; ++i)
            Timer1Timer();
    };
    FWorkTicker->QuietTicksAhead = [this] { return IdleWorkTicksAhead(); };
    FWorkTicker->OnSkip = [this](int n) {
        for (int i = 0; i < n * kTicksPerWork; ++i)
            CycleTick(true);
    };
    FWorkTicker->Timer().setObjectName(QStringLiteral("Timer1"));

    // Sizes that hold in both languages, so a switch moves nothing.
    FMenu->HoldSizesForBothLanguages();
    FTree->HoldSizesForBothLanguages();
    FIndicators->HoldSizesForBothLanguages();
    FRealTime->HoldSizesForBothLanguages();
    // The designed size is the smallest; the window may grow and be maximised from there.
    setMinimumSize(kClientWidth, kClientHeight + menuBar()->height());
    resize(minimumSize());
    ShowDebugReadouts(false);
}

QStringList TFrmMain::FormCreate()
{
    // The steps a run without a window shares: folders, settings, log stores, equipment list,
    // device table.
    FCore.reset();
    FCore = std::make_unique<TCoreSession>();

    // The switch rows are hidden already; the backup time waits for the protocol layout.
    FRealTime->Data()->Panel(DataField::BattBackupTime)->setVisible(false);

    ApplyLanguage();
    ApplyProtocolLayout();
    if (FCore->EquipmentLoaded())
        RebuildTree();

    bsSkinPageControl1->setCurrentIndex(0);
    FRealTime->ShowTab(0);
    // With more than one unit the operator first wants to see all of them.
    if (EquipmentList.Count > 1)
        ShowOverview();
    FollowEquipmentCount();
    FWorkTicker->Start();
    return FCore->Problems();
}

TFrmMain::~TFrmMain()
{
    // An open dialog goes first, while the port access it may unregister from is still valid;
    // the event log viewer reads the event log store, so it goes before the store.
    FTree->CloseEquipmentDialog();
    delete FCommands;
    FCommands = nullptr;
    FCore.reset();
}

void TFrmMain::SetPortAccess(TPortAccess* port)
{
    FPort = port;
    FCommands->SetPortAccess(port);
    FTree->SetPortAccess(port);
}

void TFrmMain::SetTraceConsole(QWidget* console)
{
    FCommands->SetTraceConsole(console);
}

void TFrmMain::SetDeleteQuestion(std::function<bool(const QString&)> ask)
{
    FTree->SetDeleteQuestion(std::move(ask));
}

void TFrmMain::RunSoftwareParaDialog()
{
    FCommands->RunSoftwareParaDialog();
}

void TFrmMain::ApplyLanguage()
{
    setWindowTitle(QString::fromUtf8(MainTextsFor(Language).windowCaption));
    FTree->Retranslate();
    FMenu->Retranslate(Language);
    FIndicators->Retranslate();
    FRealTime->Retranslate();
    FGraph->Retranslate();
    FSite->ApplyLanguage(Language);
    FFirstStart->ApplyLanguage(Language);
    if (FCommands->EventLogViewer() != nullptr)
        FCommands->EventLogViewer()->ApplyLanguage();
    FillMessageTexts(Language);
    SwitchQtTranslations(Language);
}

void TFrmMain::ApplyProtocolLayout()
{
    FIndicators->ApplyProtocolLayout(PortInfo.Protocol);
    FRealTime->ApplyProtocolLayout(PortInfo.Protocol);
}

void TFrmMain::RebuildTree()
{
    FTree->RebuildTree();
}

void TFrmMain::TreeView1Click(QTreeWidgetItem* item)
{
    FTree->TreeView1Click(item);
}

void TFrmMain::ShowPage(Page page)
{
    bsSkinPageControl1->setCurrentIndex(page == Page::Graph ? 1 : 0);
    if (page != Page::Graph)
        FRealTime->ShowTab(page == Page::Sketch ? 1 : 0);
}

uint8_t TFrmMain::LastMimicMode() const
{
    return FRealTime->Sketch()->LastMimicMode();
}

void TFrmMain::ShowOverview()
{
    bsSkinPageControl1->setCurrentWidget(FSite->Page());
    FTree->AllUnitsButton()->setChecked(true);
    QTableView* view = FSite->Page()->View();
    if (!view->currentIndex().isValid() && view->model()->rowCount() > 0)
        view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus(Qt::OtherFocusReason);
}

bool TFrmMain::OverviewShown() const
{
    return bsSkinPageControl1->currentWidget() == FSite->Page();
}

void TFrmMain::ShowUnitPages(uint8_t address)
{
    if (!FTree->SelectUnit(address))
        return;
    FRealTime->ShowTab(0);
}

void TFrmMain::FollowEquipmentCount()
{
    if (!FFirstStart)
        return;
    const bool empty = EquipmentList.Count == 0;
    const bool shown = bsSkinPageControl1->currentWidget() == FFirstStart;
    FTree->AllUnitsButton()->setEnabled(!empty);
    if (empty && !shown)
        bsSkinPageControl1->setCurrentWidget(FFirstStart);
    else if (!empty && shown)
        bsSkinPageControl1->setCurrentIndex(0);
}

void TFrmMain::OpenHistory(uint8_t address)
{
    if (address == 0)
        return;
    OpenHistoryWindow(this, address, HistorySpan::Day, QDate::currentDate());
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    if (!FExitDecided && !FAskExit()) {
        event->ignore();
        return;
    }
    FExitDecided = true;
    FWorkTicker->Stop();
    try {
        SaveUserParams();
    } catch (const std::exception& e) {
        // The operator asked to leave: say what was not saved, and leave anyway. A termination
        // signal has nobody to answer a box, so that goes to the error stream.
        if (FQuietExit)
            fprintf(stderr, "pellor5000: %s\n", e.what());
        else
            QMessageBox::critical(this, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
    }
    if (FPort)
        FPort->CloseCommPort();
    event->accept();
}

void TFrmMain::ShutdownWithoutAsking()
{
    FExitDecided = true;
    FQuietExit = true;
    close();
}

}  // namespace pellor
