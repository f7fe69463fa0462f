// The main window's texts in the chosen language.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <exception>

#include "platform/version.h"
#include "state/user_params.h"
#include "ui/common/language_change.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/language_sizes.h"
#include "ui/main_window/main_texts.h"
#include "ui/main_window/value_panel.h"
#include "ui/message_texts.h"
#include "ui/qt_translations.h"

namespace pellor {

namespace {

// Turns a UTF-8 byte string from the text tables into a QString.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

// The new language is applied to the window before it is saved. If saving throws, the user gets a
// warning, but the window and the in-memory Language keep the new choice.
void TFrmMain::SelectLanguage(uint8_t language)
{
    Language = language;
    ApplyLanguage();
    // Opening the port reloads the file; a language kept only in memory would be undone by it.
    try {
        SaveUserParams();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
    }
}

// Every caption is taken from the text table for the current Language. Language 1 is the Chinese
// table and any other value is English, as the menu checks below show.
void TFrmMain::ApplyLanguage()
{
    const MainWindowTexts& t = MainTextsFor(Language);

    // The two page captions must be set before RebuildTree, which gives every unit node one child
    // per caption. TreeView1Click later tells the pages apart by comparing a node's text with
    // ChildCaptions[1].
    ChildCaptions = {U(t.childCaptions[0]), U(t.childCaptions[1])};
    RebuildTree();

    setWindowTitle(U(t.windowCaption));

    mni100->setTitle(U(t.mni100));
    mni101->setText(U(t.mni101));
    mni102->setText(U(t.mni102));
    mni103->setText(U(t.mni103));
    mni200->setTitle(U(t.mni200));
    mni201->setText(U(t.mni201));
    mni202->setText(U(t.mni202));
    mni203->setText(U(t.mni203));
    mni300->setTitle(U(t.mni300));
    mni301->setText(U(t.mni301));
    mni401->setText(U(t.mni401));
    mni402->setText(U(t.mni402));
    mni500->setTitle(U(t.mni500));
    mni501->setText(U(t.mni501));
    mniTurnOn->setText(U(t.mniTurnOn));
    // The two language items act as a pair of radio choices: exactly one of them is checked for
    // any Language value.
    mni401->setChecked(Language == 1);
    mni402->setChecked(Language != 1);
    menuBar()->update();

    // Only indices 1 to 8 of ToolButtons are given texts, each taking toolHints at the same index.
    // The hint serves as both the label and the tooltip.
    for (int i = 1; i <= 8; ++i) {
        ToolButtons[i]->setText(U(t.toolHints[i]));
        ToolButtons[i]->setToolTip(U(t.toolHints[i]));
    }

    const std::pair<QPushButton*, CaptionAndHint> treeButtons[] = {
        {btnSearch, t.btnSearch}, {btnNew, t.btnNew}, {btnDelete, t.btnDelete}, {btnProperty, t.btnProperty}};
    for (const auto& [button, text] : treeButtons) {
        button->setText(U(text.caption));
        button->setToolTip(U(text.hint));
    }

    bsSkinPageControl2->setTabText(0, U(t.tabData));
    bsSkinPageControl2->setTabText(1, U(t.tabSketch));
    // Each panel name is built from a prefix and a phase letter. For example, i = 1 gives
    // "stInputV_B", which takes inputVolt[1]. The Panels lookups assume every such name is
    // present.
    const char* phases = "ABC";
    for (int i = 0; i < 3; ++i) {
        const QString phase(QChar::fromLatin1(phases[i]));
        Panels[QStringLiteral("stInputV_") + phase]->SetTitle(U(t.inputVolt[i]));
        Panels[QStringLiteral("stInputI_") + phase]->SetTitle(U(t.inputCurr[i]));
        Panels[QStringLiteral("stOutputV_") + phase]->SetTitle(U(t.outputVolt[i]));
        Panels[QStringLiteral("stOutputI_") + phase]->SetTitle(U(t.outputCurr[i]));
    }
    FLoadTitle->setText(U(t.loadTitle));
    for (int i = 0; i < 3; ++i)
        FLoadCaptions[i]->setText(U(t.loadCaptions[i]));

    Panels[QStringLiteral("stDCInputVP")]->SetTitle(U(t.panelDCInputVP));
    Panels[QStringLiteral("stDCInputVN")]->SetTitle(U(t.panelDCInputVN));
    Panels[QStringLiteral("stBattLivingTime")]->SetTitle(U(t.panelBackupTime));
    Panels[QStringLiteral("stBattCapa")]->SetTitle(U(t.panelCapacity));
    Panels[QStringLiteral("stOutputFreq")]->SetTitle(U(t.panelOutputFreq));
    Panels[QStringLiteral("stBattChageCP")]->SetTitle(U(t.panelChargeCurrP));
    Panels[QStringLiteral("stBattChageCN")]->SetTitle(U(t.panelChargeCurrN));
    Panels[QStringLiteral("stBattTemp")]->SetTitle(U(t.panelBattTemp));

    FChart1Title->setText(U(t.chart1Title));
    FChart2Title->setText(U(t.chart2Title));
    grpSwitch->setTitle(U(t.grpSwitch));
    grpAlarm->setTitle(U(t.grpAlarm));
    grpSwitch->setToolTip(U(t.grpSwitchHint));
    FSwitchCaptions[0]->setText(U(t.inputSwitchRow));
    FSwitchCaptions[1]->setText(U(t.bypassSwitchRow));
    FSwitchCaptions[2]->setText(U(t.outputSwitchRow));
    FSwitchCaptions[3]->setText(U(t.maintSwitchRow));
    FInputSupplyCaption->setText(U(t.inputSupplyRow));
    FUpsSupplyCaption->setText(U(t.upsSupplyRow));
    // The version panel shows the translated label followed by the program's "FileVersion" string.
    StatusPanels[3]->setText(U(t.version) + QString::fromStdString(GetVersionString("FileVersion")));
    Panels[QStringLiteral("stBattLivingTime")]->SetUnit(U(t.backupMinutes));
    ApplyGraphicsLanguage();
    ApplySiteLanguage();

    // The shared message texts and Qt's own translations follow the same language as the window.
    // Both run before the announcement below.
    FillMessageTexts(CurrentLanguage());
    SwitchQtTranslations(CurrentLanguage());
    // The other windows follow once the shared messages are in the new language.
    AnnounceLanguageChange();
}

}  // namespace pellor

namespace pellor {

namespace {
// Same conversion as U above, for the size-holding code below.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}
}  // namespace

// Every widget is measured with both the Chinese (table 1) and English (table 0) texts, and its
// height, or width, is fixed to the larger size. HoldHeightForTexts leaves each widget with empty
// text, so ApplyLanguage must run afterwards to put the real captions back. Only the menu bar
// titles are restored here.
void TFrmMain::HoldSizesForBothLanguages()
{
    const MainWindowTexts& zh = MainTextsFor(1);
    const MainWindowTexts& en = MainTextsFor(0);
    auto both = [](std::initializer_list<const char*> texts) {
        QStringList list;
        for (const char* t : texts)
            list << Utf8(t);
        return list;
    };

    QMenuBar* bar = menuBar();
    // The titles are saved because measuring writes the same text into every menu title at once.
    QStringList menuTitles;  // the language menu's title is set once, not by each language
    for (QAction* a : bar->actions())
        menuTitles << a->text();
    // All menu titles get the same candidate text in turn, so the bar's height fits the taller of
    // the two languages.
    HoldHeightForTexts(
        bar,
        [bar](const QString& t) {
            for (QAction* a : bar->actions())
                a->setText(t);
        },
        both({zh.mni100, en.mni100}));
    // Each saved title goes back to its action by position, which relies on the bar's action order
    // not changing during measuring.
    for (int i = 0; i < menuTitles.size(); ++i)
        bar->actions()[i]->setText(menuTitles[i]);

    for (QPushButton* b : {btnNew, btnDelete, btnProperty, btnSearch})
        HoldHeightForTexts(b, [b](const QString& t) { b->setText(t); },
                           both({zh.btnNew.caption, en.btnNew.caption, zh.btnDelete.caption, en.btnDelete.caption}));
    HoldHeightForTexts(btnCom, [this](const QString& t) { btnCom->setText(t); },
                       both({"关闭串口", "Close COM"}));
    // Status panels 1 to 4 are sized for the "port closed" texts in both languages; panel 0 is not
    // touched here.
    for (int i = 1; i <= 4; ++i) {
        QLabel* panel = StatusPanels[i];
        HoldHeightForTexts(panel, [panel](const QString& t) { panel->setText(t); }, both({"串口已关闭", "COM is closed"}));
    }

    QTabBar* tabs = bsSkinPageControl2->tabBar();
    // Every tab gets the candidate text at once, so the tab bar's height fits the taller language.
    HoldHeightForTexts(
        tabs,
        [tabs](const QString& t) {
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, t);
        },
        both({zh.tabSketch, en.tabSketch}));

    const QStringList loadTitles = both({zh.loadTitle, en.loadTitle});
    HoldHeightForTexts(FLoadTitle, [this](const QString& t) { FLoadTitle->setText(t); }, loadTitles);
    // Each load caption is measured against all load captions of both languages. Its width and
    // height therefore fit the longest of them, whichever index it shows.
    QStringList loadCaptions;
    for (const auto* texts : {&zh, &en})
        for (const char* c : texts->loadCaptions)
            loadCaptions << Utf8(c);
    for (QLabel* caption : FLoadCaptions) {
        HoldHeightForTexts(caption, [caption](const QString& t) { caption->setText(t); }, loadCaptions);
        HoldWidthForTexts(caption, [caption](const QString& t) { caption->setText(t); }, loadCaptions);
    }

    for (QGroupBox* group : {grpSwitch, grpAlarm})
        HoldHeightForTexts(group, [group](const QString& t) { group->setTitle(t); }, both({zh.grpSwitch, en.grpSwitch}));
    for (QLabel* caption : {FInputSupplyCaption, FUpsSupplyCaption})
        HoldHeightForTexts(caption, [caption](const QString& t) { caption->setText(t); },
                           both({zh.inputSupplyRow, en.inputSupplyRow}));
}

}  // namespace pellor
