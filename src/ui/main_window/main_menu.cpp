/*
 * Builds the window's menu bar and tool bar from three static tables and keeps each built action
 * paired with its table row. The constructor makes the menus, then the entries, then the tool
 * buttons, each with an empty text; Retranslate fills in the texts and check marks, so it must run
 * before the window is shown. An entry finds its menu, and a tool button finds its entry, by the
 * object name set in the earlier loop. The Built pairs let Retranslate and ShowModbusEntries read
 * texts and flags by row without searching the window.
 */
#include "ui/main_window/main_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

#include "ui/common/pick_text.h"
#include "ui/main_window/language_sizes.h"
#include "ui/main_window/main_commands.h"
#include "ui/common/painted_icons.h"

namespace pellor {

namespace {

// One top-level menu; its row index is also its index in FMenus.
struct MenuRow
{
    // Object name given to the QMenu, which the entry rows use to find it.
    const char* Name;
    TText Title;
    // Set only for the Control menu; ShowModbusEntries hides or shows the whole menu title by it.
    bool ModbusOnly;
};

// The menus, in the order of the bar; the language menu reads the same in both languages.
const MenuRow kMenus[] = {
    {"mni100", {"&System", "系统(&S)"}, false},     {"mni200", {"&Log", "日志(&L)"}, false},
    {"mni300", {"&Control", "控制(&C)"}, true},     {"mni400", {"La&nguage", "La&nguage"}, false},
    {"mni500", {"&Help", "帮助(&H)"}, false},
};

// Checked for one language only (the language entries); kNoLanguage for the others.
constexpr std::optional<TLanguage> kNoLanguage;

// One menu entry; Menu must equal the Name of a kMenus row, or the entry has no menu to go into.
struct EntryRow
{
    const char* Menu;
    const char* Name;
    TText Text;
    // Called through the action's triggered signal; the signal's checked flag is dropped because
    // the handlers take no arguments.
    void (TMainCommands::*Handler)();
    bool ModbusOnly;
    // Makes the entry checkable; Retranslate checks it only while this language is current.
    std::optional<TLanguage> CheckedFor;
    // Only Exit sets this, which puts a line between it and the two entries above.
    bool SeparatorBefore;
};

// The entries, in the order of their menus.
const EntryRow kEntries[] = {
    {"mni100", "mni101", {"&User Set", "用户设置(&U)"}, &TMainCommands::OpenUserSettings, true, kNoLanguage, false},
    {"mni100", "mni102", {"Software &Parameter Setting", "软件参数设定(&P)"}, &TMainCommands::RunSoftwareParaDialog,
     false, kNoLanguage, false},
    {"mni100", "mni103", {"E&xit", "退出(&X)"}, &TMainCommands::Exit, false, kNoLanguage, true},
    {"mni200", "mni201", {"&Event Log", "事件日志(&E)"}, &TMainCommands::OpenEventLog, false, kNoLanguage, false},
    {"mni200", "mni202", {"&Data Log", "数据日志(&D)"}, &TMainCommands::OpenDataLog, false, kNoLanguage, false},
    {"mni200", "mni203", {"Log &Setting", "日志设定(&S)"}, &TMainCommands::OpenLogSetting, false, kNoLanguage, false},
    {"mni300", "mni301", {"&Battery Test", "电池自检(&B)"}, &TMainCommands::RunBatteryTest, true, kNoLanguage, false},
    {"mni300", "mniTurnOn", {"&Turn On/Off", "开关机(&T)"}, &TMainCommands::RunTurnOnOff, true, kNoLanguage, false},
    {"mni400", "mni401", {"&Chinese", "中文(&C)"}, &TMainCommands::SelectChinese, false, TLanguage::Chinese, false},
    {"mni400", "mni402", {"&English", "&English"}, &TMainCommands::SelectEnglish, false, TLanguage::English, false},
    {"mni500", "mni501", {"&About", "关于(&A)"}, &TMainCommands::RunAboutDialog, false, kNoLanguage, false},
};

// One tool button, which repeats a menu entry rather than calling a handler itself.
struct ToolRow
{
    int Number;   // ToolButton1 ... ToolButton8
    ToolGlyph Glyph;
    // Object name of the entry this button triggers.
    const char* SameAs;
    TText Hint;
    bool SeparatorBefore;
    // Set for the two language buttons, which are built but never shown.
    bool Hidden;
};

// Order on the bar: port settings, the two hidden language buttons, the logs, help, exit.
const ToolRow kTools[] = {
    {1, ToolGlyph::SoftwareParameters, "mni102", {"Software Parameter Setting", "软件参数设定"}, false, false},
    {2, ToolGlyph::Chinese, "mni401", {"Chinese", "中文简体"}, false, true},
    {3, ToolGlyph::English, "mni402", {"English", "English"}, false, true},
    {4, ToolGlyph::EventLog, "mni201", {"Event Log", "事件日志"}, false, false},
    {5, ToolGlyph::DataLog, "mni202", {"Data Log", "数据日志"}, true, false},
    {8, ToolGlyph::LogSetting, "mni203", {"Log Setting", "日志设定"}, false, false},
    {6, ToolGlyph::About, "mni501", {"About", "帮助"}, true, false},
    {7, ToolGlyph::Exit, "mni103", {"Exit", "退出"}, false, false},
};

}  // namespace

// The tool bar is added in the initializer, before the menus, so it exists when the button loop
// below fills it.
TMainMenu::TMainMenu(QMainWindow* window, TMainCommands* commands)
    : QObject(window), FWindow(window), FToolBar(window->addToolBar(QStringLiteral("ToolBar1")))
{
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    FToolBar->setIconSize(QSize(20, 20));
    // The tool bar cannot be hidden from the window's context menu.
    FToolBar->toggleViewAction()->setEnabled(false);

    QMenuBar* bar = window->menuBar();
    for (const MenuRow& m : kMenus) {
        // The title stays empty until Retranslate sets it.
        QMenu* menu = bar->addMenu(QString());
        menu->setObjectName(QString::fromLatin1(m.Name));
        FMenus.push_back(menu);
    }
    // The language menu's title is the same in both languages and set once.
    FMenus[3]->setTitle(PickText(kMenus[3].Title, TLanguage::English));

    for (int row = 0; row < int(std::size(kEntries)); ++row) {
        const EntryRow& e = kEntries[row];
        // The menu is found by name among the window's descendants.
        QMenu* menu = window->findChild<QMenu*>(QString::fromLatin1(e.Menu));
        if (e.SeparatorBefore)
            menu->addSeparator();
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(e.Name));
        a->setEnabled(true);
        // Only mni401 and mni402 become checkable.
        a->setCheckable(e.CheckedFor.has_value());
        connect(a, &QAction::triggered, commands, e.Handler);
        // The row index is what Retranslate later uses to look up this entry's texts.
        FEntries.push_back({row, a});
    }

    for (int row = 0; row < int(std::size(kTools)); ++row) {
        const ToolRow& t = kTools[row];
        // This lookup needs the entry loop to have run first, so the two loops keep this order.
        QAction* sameAs = window->findChild<QAction*>(QString::fromLatin1(t.SameAs));
        QAction* a = FToolBar->addAction(ToolIcon(t.Glyph), QString());
        a->setObjectName(QStringLiteral("ToolButton%1").arg(t.Number));
        // The enabled state is copied once, at build time.
        a->setEnabled(sameAs->isEnabled());
        // A button press triggers the entry itself: ToolButton2 triggers mni401, which calls
        // SelectChinese and toggles its check mark like a menu click would.
        connect(a, &QAction::triggered, sameAs, &QAction::trigger);
        if (t.SeparatorBefore)
            FToolBar->insertSeparator(a);
        FTools.push_back({row, a});
    }
    // ToolButton2 and ToolButton3 stay on the bar as actions but are not drawn.
    for (const Built& t : FTools)
        if (kTools[t.row].Hidden)
            t.action->setVisible(false);

    // F10 opens the first menu, as on the desktops; Alt with an underlined letter opens the others.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setObjectName(QStringLiteral("scMenuBar"));
    // The first visible, enabled title becomes active, so a hidden Control menu is passed over.
    connect(f10, &QShortcut::activated, this, [bar] {
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled()) {
                bar->setActiveAction(a);
                return;
            }
    });
}

// FMenus was filled in kMenus order, so index i reads row i's title.
void TMainMenu::Retranslate(TLanguage language)
{
    for (size_t i = 0; i < FMenus.size(); ++i)
        FMenus[i]->setTitle(PickText(kMenus[i].Title, language));
    for (const Built& e : FEntries) {
        const EntryRow& row = kEntries[e.row];
        e.action->setText(PickText(row.Text, language));
        // Exactly the entry matching language is checked and the other unchecked: with English,
        // mni402 checked and mni401 cleared.
        if (row.CheckedFor.has_value())
            e.action->setChecked(*row.CheckedFor == language);
    }
    FWindow->menuBar()->update();
    for (const Built& t : FTools) {
        // Tool buttons show only icons, so the hint is used both as their text and as their
        // tooltip.
        t.action->setText(PickText(kTools[t.row].Hint, language));
        t.action->setToolTip(PickText(kTools[t.row].Hint, language));
    }
}

// The current titles are saved, every title is set in turn to each language's first-menu title for
// HoldHeightForTexts to measure, then the saved titles are put back by position.
void TMainMenu::HoldSizesForBothLanguages()
{
    QMenuBar* bar = FWindow->menuBar();
    QStringList menuTitles;   // what the titles read now, put back afterwards
    for (QAction* a : bar->actions())
        menuTitles << a->text();
    HoldHeightForTexts(
        bar,
        [bar](const QString& t) {
            for (QAction* a : bar->actions())
                a->setText(t);
        },
        {PickText(kMenus[0].Title, TLanguage::Chinese), PickText(kMenus[0].Title, TLanguage::English)});
    for (int i = 0; i < menuTitles.size(); ++i)
        bar->actions()[i]->setText(menuTitles[i]);
}

// Records the choice for ModbusEntriesShown, then hides the Control menu's title along with
// mni101, mni301 and mniTurnOn; no tool button is Modbus-only.
void TMainMenu::ShowModbusEntries(bool shown)
{
    FModbusShown = shown;
    for (size_t i = 0; i < FMenus.size(); ++i)
        if (kMenus[i].ModbusOnly)
            FMenus[i]->menuAction()->setVisible(shown);
    for (const Built& e : FEntries)
        if (kEntries[e.row].ModbusOnly)
            e.action->setVisible(shown);
}

}  // namespace pellor
