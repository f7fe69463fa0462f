/*
 * Builds and runs the main window. It holds a menu bar, a tool bar with the port button and TX and
 * RX lamps, four status panels, a left panel with the equipment tree and its buttons, and a stack
 * of pages: the real-time tabs first, then the charts. The constructor builds everything in a
 * fixed order, because the tool bar reuses the menu actions and later steps work on widgets the
 * page builders have already made. A sparse ticker drives the periodic work. Closing asks the
 * operator unless the exit is already decided, then stops the ticker, saves the user parameters
 * and closes the port.
 */
#include "ui/main_window/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "state/user_params.h"
#include "ui/data_age_label.h"
#include "ui/main_window/lamp.h"
#include "ui/main_window/painted_icons.h"
#include "ui/main_window/panel_grid.h"
#include "ui/main_window/palette.h"
#include "ui/main_window/port_access.h"
#include "ui/main_window/tree_node_delegate.h"
#include "ui/main_window/value_panel.h"
#include "ui/widgets/load_bar.h"

namespace pellor {

namespace {

// The designed client area in pixels. The window's minimum size is derived from it.
constexpr int kClientWidth = 863;
constexpr int kClientHeight = 671;
// The tree column keeps exactly this width however the window is resized.
constexpr int kLeftPanelWidth = 200;
constexpr int kGaugeSide = 100;
constexpr int kLoadBarHeight = 96;

// A plain-text label styled through its "caption" role property. Plain text keeps a name that
// contains markup characters from being read as rich text.
QLabel* CaptionLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("role", "caption");
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowIcon(AppIcon());
    // closeEvent asks through this function object. Language 1 selects the Chinese question and
    // any other value the English one. No is the default answer, so Enter keeps the program
    // running.
    FAskExit = [this] {
        return QMessageBox::question(this, QApplication::applicationDisplayName(),
                                     QString::fromUtf8(Language == 1 ? "您确定要退出系统吗?" : "Exit Program ?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };

    // The menus come first, because BuildToolBar copies their actions' enabled states and forwards
    // its triggers to them.
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(6, 6, 6, 4);
    row->setSpacing(6);
    row->addWidget(BuildLeftPanel());

    // The banner stands above the pages only, so the tree keeps its place when it appears.
    auto* pageColumn = new QVBoxLayout;
    pageColumn->setSpacing(4);
    // Page 0 of the stack is the real-time page and page 1 the chart page.
    bsSkinPageControl1 = new QStackedWidget(central);
    bsSkinPageControl1->setObjectName(QStringLiteral("bsSkinPageControl1"));
    bsSkinPageControl1->addWidget(BuildRealTimePage());
    bsSkinPageControl1->addWidget(BuildChartPage());
    pageColumn->addWidget(bsSkinPageControl1, 1);
    row->addLayout(pageColumn, 1);
    setCentralWidget(central);
    BuildSiteView(pageColumn);
    BuildGraphics();
    BuildHistoryEntries();

    // The timer wakes at most once per work tick and counts the eleven 10 ms ticks it stands
    // for, so the counts and their order stay those of a 10 ms timer without a hundred wake-ups
    // a second. Between full refreshes it also sleeps through work ticks that would change
    // nothing, and counts them when it wakes.
    FWorkTicker = new TSparseTicker(std::chrono::milliseconds(kWorkTickMs), this);
    FWorkTicker->OnTick = [this] { WorkTimerTimeout(); };
    FWorkTicker->QuietTicksAhead = [this] { return IdleWorkTicksAhead(); };
    FWorkTicker->OnSkip = [this](int n) { SkipIdleWorkTicks(n); };
    // Timer1 points at the ticker's own timer rather than a separate one, so anything that finds
    // it by name sees the timer that actually runs.
    Timer1 = &FWorkTicker->Timer();
    Timer1->setObjectName(QStringLiteral("Timer1"));

    HoldSizesForBothLanguages();
    // The designed size is the smallest; the window may grow and be maximised from there.
    setMinimumSize(kClientWidth, kClientHeight + menuBar()->height());
    // Starting at the minimum opens the window at its designed size.
    resize(minimumSize());
    ShowDebugReadouts(false);
}

void TFrmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Menu titles and action texts start empty here. The only exception is the language menu
    // below, which keeps a fixed English title.
    auto menu = [&](const char* name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [&](QMenu* m, const char* name, bool enabled) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };

    // Entries whose windows are not part of this build stay visible but disabled.
    mni100 = menu("mni100");
    mni101 = item(mni100, "mni101", true);
    connect(mni101, &QAction::triggered, this, &TFrmMain::mni101Click);
    mni102 = item(mni100, "mni102", true);
    connect(mni102, &QAction::triggered, this, &TFrmMain::RunSoftwareParaDialog);
    mni100->addSeparator();
    mni103 = item(mni100, "mni103", true);
    // Choosing this entry runs close and therefore closeEvent, with the same question as the
    // window's close button.
    connect(mni103, &QAction::triggered, this, &QWidget::close);

    mni200 = menu("mni200");
    mni201 = item(mni200, "mni201", true);
    connect(mni201, &QAction::triggered, this, &TFrmMain::mni201Click);
    mni202 = item(mni200, "mni202", true);
    mni203 = item(mni200, "mni203", true);
    connect(mni202, &QAction::triggered, this, &TFrmMain::mni202Click);
    connect(mni203, &QAction::triggered, this, &TFrmMain::mni203Click);

    mni300 = menu("mni300");
    mni301 = item(mni300, "mni301", true);
    mniTurnOn = item(mni300, "mniTurnOn", true);
    connect(mni301, &QAction::triggered, this, &TFrmMain::mni301Click);
    connect(mniTurnOn, &QAction::triggered, this, &TFrmMain::mniTurnOnClick);

    mni400 = menu("mni400");
    mni400->setTitle(QStringLiteral("La&nguage"));
    mni401 = item(mni400, "mni401", true);
    mni402 = item(mni400, "mni402", true);
    mni401->setCheckable(true);
    mni402->setCheckable(true);
    // mni401 selects language 1, which FAskExit reads as Chinese and which the tool bar pairs with
    // the Chinese glyph. mni402 selects language 0.
    connect(mni401, &QAction::triggered, this, [this] { SelectLanguage(1); });
    connect(mni402, &QAction::triggered, this, [this] { SelectLanguage(0); });

    mni500 = menu("mni500");
    mni501 = item(mni500, "mni501", true);
    connect(mni501, &QAction::triggered, this, &TFrmMain::RunAboutDialog);

    // F10 opens the first menu, as on the desktops; Alt with an underlined letter opens the others.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("scMenuBar"));
    // Opens the first top-level menu that is both visible and enabled. If none qualifies, the key
    // does nothing.
    connect(f10, &QShortcut::activated, this, [bar] {
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled()) {
                bar->setActiveAction(a);
                return;
            }
    });
}

void TFrmMain::BuildToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    // Disabling the toggle action, together with switching off the window's context menu, stops
    // the operator from hiding the bar.
    ToolBar1->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    struct ToolDef
    {
        int number;
        ToolGlyph glyph;
        QAction* sameAs;
    };
    // Order on the bar: port settings, the two hidden language buttons, the logs, help, exit.
    const ToolDef tools[] = {
        {1, ToolGlyph::SoftwareParameters, mni102}, {2, ToolGlyph::Chinese, mni401},
        {3, ToolGlyph::English, mni402},            {4, ToolGlyph::EventLog, mni201},
        {5, ToolGlyph::DataLog, mni202},            {8, ToolGlyph::LogSetting, mni203},
        {6, ToolGlyph::About, mni501},              {7, ToolGlyph::Exit, mni103},
    };
    for (const ToolDef& t : tools) {
        // Each button mirrors a menu action. Its trigger is forwarded to the action, so both run
        // one handler. The enabled state is copied once here and is not followed afterwards.
        QAction* a = ToolBar1->addAction(ToolIcon(t.glyph), QString());
        a->setObjectName(QStringLiteral("ToolButton%1").arg(t.number));
        a->setEnabled(t.sameAs->isEnabled());
        connect(a, &QAction::triggered, t.sameAs, &QAction::trigger);
        // ToolButtons is indexed by the button's number, not its place on the bar. Button 8 sits
        // between 5 and 6.
        ToolButtons[t.number] = a;
        // A separator before buttons 5 and 6 splits the bar into {1, 2, 3, 4}, {5, 8} and {6, 7}.
        if (t.number == 5 || t.number == 6)
            ToolBar1->insertSeparator(a);
    }
    // The two language buttons stay on the bar but hidden. The language menu remains the way to
    // switch.
    ToolButtons[2]->setVisible(false);
    ToolButtons[3]->setVisible(false);

    auto* spacer = new QWidget(ToolBar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar1->addWidget(spacer);

    lblDevID = new QLabel(ToolBar1);
    lblDevID->setObjectName(QStringLiteral("lblDevID"));
    lblDevID->setProperty("role", "caption");
    // A tool bar shows and hides its widgets through their actions; hiding the label itself
    // would be undone by the next layout of the bar.
    FDevIdAction = ToolBar1->addWidget(lblDevID);

    lblProtocol = new QLabel(ToolBar1);
    lblProtocol->setObjectName(QStringLiteral("lblProtocol"));
    lblProtocol->setAlignment(Qt::AlignCenter);
    lblProtocol->setProperty("role", "badge");
    // The minimum width fits three digits plus 10 pixels of padding.
    lblProtocol->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("888")) + 10);
    ToolBar1->addWidget(lblProtocol);

    auto* lamps = new QWidget(ToolBar1);
    auto* lampRow = new QHBoxLayout(lamps);
    lampRow->setContentsMargins(8, 0, 8, 0);
    lampRow->setSpacing(4);
    // The lamps sit together in one widget with 8-pixel side margins, so the bar treats them as a
    // single item.
    iLedTx = new TLamp(QStringLiteral("iLedTx"), QStringLiteral("TX"), lamps);
    iLedRx = new TLamp(QStringLiteral("iLedRx"), QStringLiteral("RX"), lamps);
    lampRow->addWidget(iLedTx);
    lampRow->addWidget(iLedRx);
    ToolBar1->addWidget(lamps);

    btnCom = new QPushButton(ToolBar1);
    btnCom->setObjectName(QStringLiteral("btnCom"));
    // Wide enough for the longer caption of either language, so it never changes size.
    int widest = 0;
    for (const char* caption : {"Open COM", "Close COM", "开启串口", "关闭串口"})
        widest = std::max(widest, btnCom->fontMetrics().horizontalAdvance(QString::fromUtf8(caption)));
    // 28 pixels leave room for the button's frame around the widest of the four captions.
    btnCom->setFixedWidth(widest + 28);
    connect(btnCom, &QPushButton::clicked, this, &TFrmMain::btnComClick);
    ToolBar1->addWidget(btnCom);
}

void TFrmMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    // Index 0 is unused, so StatusPanels[1] to [4] match the panels' numbered names. Each panel
    // keeps a fixed pixel width.
    const int widths[] = {0, 180, 272, 232, 174};
    for (int i = 1; i <= 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedWidth(widths[i]);
        panel->setProperty("role", "statusPanel");
        bar->addWidget(panel);
        StatusPanels[i] = panel;
    }
}

QWidget* TFrmMain::BuildLeftPanel()
{
    auto* panel = new QWidget(this);
    panel->setFixedWidth(kLeftPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(BuildAllUnitsButton(panel));

    TreeView1 = new QTreeWidget(panel);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TreeView1->setItemDelegate(new TTreeNodeDelegate(TreeView1));
    // The selected unit stays marked when the focus moves to another control.
    QPalette pal = TreeView1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(pal);
    // A click always selects, even on the current item. The currentItemChanged handler catches
    // keyboard moves and ignores changes the program makes while FSelectingByProgram is set.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!FSelectingByProgram && current)
            TreeView1Click(current);
    });
    column->addWidget(TreeView1, 1);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    auto button = [&](const char* name, int row, int col) {
        auto* b = new QPushButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b, row, col);
        return b;
    };
    btnNew = button("btnNew", 0, 0);
    btnDelete = button("btnDelete", 0, 1);
    btnProperty = button("btnProperty", 1, 0);
    btnSearch = button("btnSearch", 1, 1);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmMain::btnDeleteClick);
    // The other three buttons are connected by ConnectEquipmentDialogs. Only delete is connected
    // here.
    ConnectEquipmentDialogs();
    column->addLayout(buttons);

    auto readout = [&](const char* name) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        column->addWidget(e);
        return e;
    };
    edtTreeData = readout("edtTreeData");
    edtArrEq = readout("edtArrEq");
    edtNode = readout("edtNode");
    return panel;
}

QWidget* TFrmMain::BuildRealTimePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("bsSkinTabSheet1"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    bsSkinPageControl2 = new QTabWidget(page);
    bsSkinPageControl2->setObjectName(QStringLiteral("bsSkinPageControl2"));
    bsSkinPageControl2->setDocumentMode(false);
    // Tab 0 is the data page and tab 1 the sketch page. Both tab titles start empty.
    bsSkinTabSheet3 = BuildDataPage();
    bsSkinTabSheet4 = BuildSketchPage();
    bsSkinPageControl2->addTab(bsSkinTabSheet3, QString());
    bsSkinPageControl2->addTab(bsSkinTabSheet4, QString());
    column->addWidget(bsSkinPageControl2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(BuildSwitchGroup());
    // The alarm box takes the spare width, while the switch group keeps the fixed widths set
    // inside it.
    bottom->addWidget(BuildAlarmGroup(), 1);
    column->addLayout(bottom);
    return page;
}

TValuePanel* TFrmMain::AddPanel(const QString& valueName, const QString& titleName, const QString& unit,
                                const QString& sample, int titleLines)
{
    auto* panel = new TValuePanel(valueName, titleName, unit, sample, 15, titleLines, this);
    // Panels is keyed by the value label's object name. Inserting a second panel under the same
    // name replaces the first in the map.
    Panels.insert(valueName, panel);
    return panel;
}

QWidget* TFrmMain::GraphicsHost(const QString& name, QSize size)
{
    // An empty place for a gauge, bar, chart or picture widget; its owner fills the layout.
    auto* host = new QFrame(this);
    host->setObjectName(name);
    host->setProperty("graphicsHost", true);
    // QSize() is invalid, which leaves the host free to stretch. A valid size fixes it.
    if (size.isValid())
        host->setFixedSize(size);
    // The margin-free layout lets a widget added later fill the whole host.
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    return host;
}

// Lays out the data tab under the TFrmMain members. Panels are registered by object name in
// Panels, and the gauge and bar hosts are left empty here.
QWidget* TFrmMain::BuildDataPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("bsSkinTabSheet3"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    FDataAge = new TDataAgeLabel(page);
    column->addWidget(FDataAge, 0, Qt::AlignRight);

    // Input and output, phase by phase: the gauge, then its voltage and current.
    const char* phases = "ABC";
    auto* phasesRow = new QHBoxLayout;
    phasesRow->setSpacing(4);
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            auto* divider = new QFrame(page);
            divider->setFrameShape(QFrame::VLine);
            divider->setProperty("role", "divider");
            phasesRow->addSpacing(4);
            phasesRow->addWidget(divider);
            phasesRow->addSpacing(4);
        }
        for (int i = 0; i < 3; ++i) {
            const QString phase(QChar::fromLatin1(phases[i]));
            auto* cell = new QVBoxLayout;
            cell->setSpacing(4);
            const QString gauge = (side == 0 ? QStringLiteral("iAGInPutV_") : QStringLiteral("iAGOutPutV_")) + phase;
            cell->addWidget(GraphicsHost(gauge, QSize(kGaugeSide, kGaugeSide)), 0, Qt::AlignHCenter);
            const QString volt = (side == 0 ? QStringLiteral("stInputV_") : QStringLiteral("stOutputV_")) + phase;
            const QString curr = (side == 0 ? QStringLiteral("stInputI_") : QStringLiteral("stOutputI_")) + phase;
            const QString voltTitle = (side == 0 ? QStringLiteral("lbInput") : QStringLiteral("lbOutput")) + phase;
            const QString currTitle = voltTitle + QStringLiteral("_I");
            // Room for a four-digit reading with its sign, so no plausible value is cut.
            cell->addWidget(AddPanel(volt, voltTitle, QStringLiteral("V"), QStringLiteral("-8888.8"), 1));
            cell->addWidget(AddPanel(curr, currTitle, QStringLiteral("A"), QStringLiteral("-8888.8"), 1));
            phasesRow->addLayout(cell);
        }
    }
    column->addLayout(phasesRow);

    // Battery and output panels beside the three load bars.
    auto* lower = new QHBoxLayout;
    lower->setSpacing(8);
    auto* panels = new QGridLayout;
    panels->setSpacing(4);
    struct PanelDef
    {
        const char* value;
        const char* unit;
        const char* sample;
    };
    const PanelDef defs[] = {
        {"stOutputFreq", "Hz", "-888.8"},  {"stDCInputVP", "V", "-8888.8"},  {"stDCInputVN", "V", "-8888.8"},
        {"stBattTemp", "℃", "-8888"},      {"stBattChageCP", "A", "-8888.8"}, {"stBattChageCN", "A", "-8888.8"},
        {"stBattCapa", "%", "8888"},       {"stBattLivingTime", "Minute", "88888"},
    };
    // The grid helper receives the panels in the order of defs, which is the order it packs them.
    FPanelGrid = std::make_unique<TPanelGrid>(panels, 4);
    for (const PanelDef& d : defs) {
        const QString value = QString::fromLatin1(d.value);
        FPanelGrid->Add(AddPanel(value, value + QStringLiteral("Title"), QString::fromUtf8(d.unit),
                                 QString::fromLatin1(d.sample), 2));
    }
    lower->addLayout(panels, 1);

    auto* load = new QFrame(page);
    load->setObjectName(QStringLiteral("grpLoad"));
    load->setProperty("valuePanel", true);
    auto* loadColumn = new QVBoxLayout(load);
    loadColumn->setContentsMargins(4, 4, 6, 4);
    loadColumn->setSpacing(2);
    FLoadTitle = CaptionLabel(QStringLiteral("lbLoadTitle"), load);
    FLoadTitle->setAlignment(Qt::AlignHCenter);
    loadColumn->addWidget(FLoadTitle);
    auto* bars = new QHBoxLayout;
    bars->setSpacing(4);
    // The 100 % and 150 % marks stand once beside the three bars, level with them.
    auto* scaleColumn = new QVBoxLayout;
    auto* scale = new TLoadBarScale(load);
    scale->setObjectName(QStringLiteral("iLedBarScale"));
    // The scale is fixed to the bar height, so its marks stay level with the three bars.
    scale->setFixedSize(scale->minimumSizeHint().width(), kLoadBarHeight);
    scaleColumn->addWidget(scale);
    scaleColumn->addStretch(1);
    bars->addLayout(scaleColumn);
    for (int i = 0; i < 3; ++i) {
        const QString phase(QChar::fromLatin1(phases[i]));
        auto* barColumn = new QVBoxLayout;
        barColumn->setSpacing(1);
        barColumn->addWidget(GraphicsHost(QStringLiteral("iLedBar") + phase, QSize(40, kLoadBarHeight)), 0, Qt::AlignHCenter);
        FLoadCaptions[i] = CaptionLabel(QStringLiteral("lbLoad") + phase, load);
        FLoadCaptions[i]->setAlignment(Qt::AlignHCenter);
        barColumn->addWidget(FLoadCaptions[i]);
        auto* number = new QLabel(load);
        // The number labels are named stLoadPer_A to stLoadPer_C and stored in FLoadNumbers by
        // phase index.
        number->setObjectName(QStringLiteral("stLoadPer_") + phase);
        number->setProperty("role", "smallNumber");
        number->setAlignment(Qt::AlignHCenter);
        // Loads run to 150 % and a little beyond; three digits keep the bar columns narrow
        // enough for the marks beside them.
        number->setFixedWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("888 %")) + 6);
        barColumn->addWidget(number, 0, Qt::AlignHCenter);
        FLoadNumbers[i] = number;
        bars->addLayout(barColumn);
    }
    loadColumn->addLayout(bars);
    lower->addWidget(load);
    column->addLayout(lower);
    column->addStretch(1);
    return page;
}

QWidget* TFrmMain::BuildSketchPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("bsSkinTabSheet4"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);

    auto* mimic = new QVBoxLayout;
    mimic->setSpacing(4);
    stComStatus = new QLabel(page);
    stComStatus->setObjectName(QStringLiteral("stComStatus"));
    stComStatus->setProperty("role", "modeText");
    stComStatus->setAlignment(Qt::AlignCenter);
    mimic->addWidget(stComStatus);
    // The mode pictures and the battery pipe share this place.
    mimic->addWidget(GraphicsHost(QStringLiteral("mimicHost"), QSize()), 1);
    row->addLayout(mimic, 1);

    grpCode = new QGroupBox(page);
    grpCode->setObjectName(QStringLiteral("grpCode"));
    grpCode->setProperty("untitled", true);
    auto* grid = new QGridLayout(grpCode);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    // There are twelve words. Each gets a caption and a value label named "lbl" plus the word, and
    // the value label fits "DDDD-DDDD" plus 8 pixels.
    const char* words[] = {"RecState", "RecAlarm", "RecFaultA", "RecFaultB", "INVState", "INVAlarm",
                           "INVFaultA", "INVFaultB", "ECUState", "ECUAlarm", "ECUFaultA", "ECUFaultB"};
    int r = 0;
    auto addRow = [&](const QString& caption, const QString& labelName, const QString& sample) {
        auto* name = CaptionLabel(labelName + QStringLiteral("Caption"), grpCode);
        name->setText(caption);
        auto* value = new QLabel(grpCode);
        value->setObjectName(labelName);
        value->setProperty("role", "code");
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFixedWidth(value->fontMetrics().horizontalAdvance(sample) + 8);
        grid->addWidget(name, r, 0);
        grid->addWidget(value, r, 1);
        // CodeLabels maps each value label's name to the label. SysState and SysAlarm below are
        // named with "lb", not "lbl".
        CodeLabels.insert(labelName, value);
        ++r;
    };
    for (const char* w : words)
        addRow(QString::fromLatin1(w), QStringLiteral("lbl") + QString::fromLatin1(w), QStringLiteral("DDDD-DDDD"));
    addRow(QStringLiteral("SysState"), QStringLiteral("lbSysState"), QStringLiteral("DDDD-DDDD"));
    addRow(QStringLiteral("SysAlarm"), QStringLiteral("lbSysAlarm"), QStringLiteral("DDDD-DDDD"));
    lblUpsState = new QLabel(grpCode);
    lblUpsState->setObjectName(QStringLiteral("lblUpsState"));
    lblUpsState->setProperty("role", "caption");
    // lblUpsState spans both columns. The stretch row after it keeps the rows at the top of the
    // group.
    grid->addWidget(lblUpsState, r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    row->addWidget(grpCode);
    return page;
}

QWidget* TFrmMain::BuildChartPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("bsSkinTabSheet2"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);
    FChart1Title = CaptionLabel(QStringLiteral("Chart1Title"), page);
    FChart1Title->setProperty("role", "heading");
    column->addWidget(FChart1Title);
    // The two chart hosts split the page height equally, each with stretch 1.
    column->addWidget(GraphicsHost(QStringLiteral("Chart1"), QSize()), 1);
    FChart2Title = CaptionLabel(QStringLiteral("Chart2Title"), page);
    FChart2Title->setProperty("role", "heading");
    column->addWidget(FChart2Title);
    column->addWidget(GraphicsHost(QStringLiteral("Chart2"), QSize()), 1);
    return page;
}

QGroupBox* TFrmMain::BuildSwitchGroup()
{
    grpSwitch = new QGroupBox(this);
    grpSwitch->setObjectName(QStringLiteral("grpSwitch"));
    auto* grid = new QGridLayout(grpSwitch);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    // The four switch rows are kept for their texts but never shown.
    const char* switchNames[] = {"lbInputSwitch", "lbBypassSwitch", "lbOutputSwitch", "lbMaintSwitch"};
    for (int i = 0; i < 4; ++i) {
        auto* rowWidget = new QWidget(grpSwitch);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        FSwitchCaptions[i] = CaptionLabel(QString::fromLatin1(switchNames[i]), rowWidget);
        row->addWidget(FSwitchCaptions[i]);
        row->addWidget(new QLabel(QStringLiteral("ON"), rowWidget));
        row->addWidget(new QLabel(QStringLiteral("OFF"), rowWidget));
        rowWidget->setVisible(false);
        FSwitchRows[i] = rowWidget;
    }

    FInputSupplyCaption = CaptionLabel(QStringLiteral("lbInputSupply"), grpSwitch);
    FUpsSupplyCaption = CaptionLabel(QStringLiteral("lbUpsSupply"), grpSwitch);
    stInputPowerSupply = new QLabel(grpSwitch);
    stInputPowerSupply->setObjectName(QStringLiteral("stInputPowerSupply"));
    stUpsPowerSupply = new QLabel(grpSwitch);
    stUpsPowerSupply->setObjectName(QStringLiteral("stUpsPowerSupply"));
    // Both supply labels take the width of the widest listed supply text plus 20 pixels, so a
    // change of supply state never resizes them.
    int widest = 0;
    for (const char* t : {"No Supply", "Mains Supply", "Battery Supply", "Joint Power Supply", "Inverter Supply",
                          "Bypass Supply", "均不供电", "联合供电"})
        widest = std::max(widest, fontMetrics().horizontalAdvance(QString::fromUtf8(t)));
    for (QLabel* value : {stInputPowerSupply, stUpsPowerSupply}) {
        value->setProperty("role", "supply");
        value->setAlignment(Qt::AlignCenter);
        value->setFixedWidth(widest + 20);
    }
    // The captions take the width of the longer language's text, so a switch does not resize
    // the group and move the alarm box beside it.
    int widestCaption = 0;
    for (const char* t : {"Input Supply Power Status:", "UPS Supply Power Status:", "输入供电状态:", "UPS供电状态:"})
        widestCaption = std::max(widestCaption, FInputSupplyCaption->fontMetrics().horizontalAdvance(QString::fromUtf8(t)));
    for (QLabel* caption : {FInputSupplyCaption, FUpsSupplyCaption})
        caption->setFixedWidth(widestCaption + 4);
    grid->addWidget(FInputSupplyCaption, 0, 0);
    grid->addWidget(stInputPowerSupply, 0, 1);
    grid->addWidget(FUpsSupplyCaption, 1, 0);
    grid->addWidget(stUpsPowerSupply, 1, 1);
    grid->setRowStretch(2, 1);
    return grpSwitch;
}

QGroupBox* TFrmMain::BuildAlarmGroup()
{
    grpAlarm = new QGroupBox(this);
    grpAlarm->setObjectName(QStringLiteral("grpAlarm"));
    auto* column = new QVBoxLayout(grpAlarm);
    column->setContentsMargins(8, 8, 8, 8);
    MemoAlarm = new QPlainTextEdit(grpAlarm);
    MemoAlarm->setObjectName(QStringLiteral("MemoAlarm"));
    MemoAlarm->setReadOnly(true);
    MemoAlarm->setUndoRedoEnabled(false);
    MemoAlarm->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box shows four lines of text plus 12 pixels for frame and margins. With its fixed
    // height, further alarms scroll.
    MemoAlarm->setFixedHeight(MemoAlarm->fontMetrics().lineSpacing() * 4 + 12);
    column->addWidget(MemoAlarm);
    return grpAlarm;
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // FExitDecided skips the question once the exit is settled, by an earlier Yes or by
    // ShutdownWithoutAsking. Answering No ignores the event and leaves everything running.
    if (!FExitDecided && !FAskExit()) {
        event->ignore();
        return;
    }
    FExitDecided = true;
    // The ticker stops before the save, so no work tick runs while the parameters are written or
    // the port is closed.
    FWorkTicker->Stop();
    // A failed save does not stop the exit. The port is still closed and the event accepted.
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
    // FPort may be null, and then there is no port to close.
    if (FPort)
        FPort->CloseCommPort();
    event->accept();
}

void TFrmMain::ShutdownWithoutAsking()
{
    // The exit is marked decided and quiet before close, so closeEvent skips the question and
    // reports a save failure on stderr instead of in a box.
    FExitDecided = true;
    FQuietExit = true;
    close();
}

bool TFrmMain::PortOpen() const
{
    // False when there is no port object as well as when the port is closed.
    return FPort && FPort->IsCommOpen();
}

std::string TFrmMain::OpenDevice() const
{
    // Returns an empty string when no port is open or the port reports no device. Otherwise it
    // returns the device's Opened value.
    if (!PortOpen())
        return std::string();
    const std::optional<TPortDevice> device = FPort->PortDevice();
    return device ? device->Opened : std::string();
}

}  // namespace pellor
