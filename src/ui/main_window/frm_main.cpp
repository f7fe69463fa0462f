#include "ui/main_window/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "engine/poll_engine.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "service/sparse_ticker.h"
#include "state/user_params.h"
#include "ui/common/language_change.h"
#include "ui/common/painted_icons.h"
#include "ui/common/pick_text.h"
#include "ui/common/port_access.h"
#include "ui/main_window/data_page.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/main_menu.h"
#include "ui/main_window/main_texts.h"
#include "ui/main_window/page_stack.h"
#include "ui/main_window/port_indicators.h"
#include "ui/main_window/real_time_page.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/main_window/sketch_page.h"
#include "ui/main_window/tree_panel.h"
#include "ui/main_window/value_panel.h"
#include "ui/message_texts.h"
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
                                     PickText({"Exit Program ?", "您确定要退出系统吗?"}),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };

    FCommands = new TMainCommands(this, [this] { ApplyLanguage(); }, [this] { ApplyProtocolLayout(); });
    FMenu = new TMainMenu(this, FCommands);
    FIndicators = new TPortIndicators(this, FMenu->ToolBar());
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(FIndicators, &TPortIndicators::PortButtonClicked, FCommands, &TMainCommands::TogglePort);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(6, 6, 6, 4);
    row->setSpacing(6);
    FTree = new TTreePanel(this);
    row->addWidget(FTree);
    auto* pageColumn = new QVBoxLayout;
    pageColumn->setSpacing(4);
    FPages = new TPageStack(this, pageColumn, FTree);
    row->addLayout(pageColumn, 1);
    setCentralWidget(central);
    const std::array<QWidget*, 3> tree = FTree->Readouts();
    FDebugReadouts = {FPages->RealTime()->Sketch()->StateReadout(), tree[0], tree[1], tree[2]};
    connect(FPages, &TPageStack::PortSettingsRequested, this, &TFrmMain::RunSoftwareParaDialog);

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
    FPages->RealTime()->HoldSizesForBothLanguages();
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
    FPages->RealTime()->Data()->Panel(DataField::BattBackupTime)->setVisible(false);

    ApplyLanguage();
    ApplyProtocolLayout();
    if (FCore->EquipmentLoaded())
        RebuildTree();

    FPages->ShowPage(0, 0);
    // With more than one unit the operator first wants to see all of them.
    if (EquipmentList.Count > 1)
        ShowOverview();
    FPages->FollowEquipmentCount();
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

void TFrmMain::ApplyLanguage()
{
    setWindowTitle(QString::fromUtf8(Pick(kMainTexts).WindowCaption));
    FTree->Retranslate();
    FMenu->Retranslate(CurrentLanguage());
    FIndicators->Retranslate();
    FPages->Retranslate();

    FillMessageTexts(CurrentLanguage());
    SwitchQtTranslations(CurrentLanguage());
    // The other windows follow once the shared messages are in the new language.
    AnnounceLanguageChange();
}

void TFrmMain::ApplyProtocolLayout()
{
    FIndicators->ApplyProtocolLayout(PortInfo.Protocol);
    FPages->ApplyProtocolLayout(PortInfo.Protocol);
}

void TFrmMain::ShowPage(Page page)
{
    FPages->ShowPage(page == Page::Graph ? 1 : 0, page == Page::Graph ? -1 : page == Page::Sketch ? 1 : 0);
}

uint8_t TFrmMain::LastMimicMode() const
{
    return FPages->RealTime()->Sketch()->LastMimicMode();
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

void TFrmMain::Timer1Timer()
{
    CycleTick(false);
}

void TFrmMain::CycleTick(bool idleWork)
{
    int32_t* debugVars = FPort ? FPort->DebugVars() : nullptr;
    if (debugVars) {
        debugVars[kDebugMainTimerMs] = kTimerTickMs;
        ++debugVars[kDebugMainTicks];
    }
    const TickResult tick = FCadence.Tick();
    if (!tick.work)
        return;
    // A full refresh is never planned as idle; should one come anyway it runs in full.
    if (!idleWork || tick.full)
        WorkTick();
    if (!tick.full)
        return;
    if (debugVars)
        ++debugVars[kDebugFullRefreshes];
    const QTime now = QTime::currentTime();
    FIndicators->ShowClock(now);
    FPages->Refresh(PortIsOpen(FPort), now);
    if (CommDebug.DebugShow)
        FTree->RefreshReadouts();
}

int TFrmMain::IdleWorkTicksAhead() const
{
    return WorkTickWouldChange() ? 0 : FCadence.WorkOnlyTicksAhead();
}

bool TFrmMain::WorkTickWouldChange() const
{
    // The diagnostic label follows the poll on every work tick.
    if (CommDebug.DebugShow || FIndicators->DevIdShown())
        return true;
    for (QWidget* w : FDebugReadouts)
        if (w->isVisibleTo(w->parentWidget()))
            return true;
    // A closed port's line counts the seconds to the next reopening down by itself.
    const bool open = PortIsOpen(FPort);
    if (!open || !FIndicators->PortShownAs(open, OpenDeviceOf(FPort)) || !FIndicators->LampsDark())
        return true;
    return FMenu->ModbusEntriesShown() != ModbusMenusVisible(PortInfo.Protocol);
}

void TFrmMain::WorkTick()
{
    ShowDebugReadouts(CommDebug.DebugShow);
    if (CommDebug.DebugShow) {
        const uint8_t current = EquipmentList.PollAddress;
        const uint8_t selected = GetSelDevAddr();
        FIndicators->SetDevIdText(DevIdText(current, DeviceAt(current), selected, DeviceAt(selected)));
    }

    const bool open = PortIsOpen(FPort);
    const int32_t retry = FPort && !open ? FPort->ReconnectSeconds() : -1;
    FIndicators->ShowPort(open, retry, OpenDeviceOf(FPort));

    const bool modbus = ModbusMenusVisible(PortInfo.Protocol);
    if (FMenu->ModbusEntriesShown() != modbus)
        FMenu->ShowModbusEntries(modbus);
}

void TFrmMain::ShowDebugReadouts(bool show)
{
    FIndicators->ShowDevId(show);
    for (QWidget* w : FDebugReadouts)
        if (w->isVisibleTo(w->parentWidget()) != show)
            w->setVisible(show);
}

}  // namespace pellor
