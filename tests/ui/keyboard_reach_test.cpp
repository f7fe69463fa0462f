// The keyboard reaches everything: every menu and entry has an underlined letter of its own in
// both languages, F10 opens the menu bar, Escape closes the windows that are not dialogs.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "log/event_log.h"
#include "main_window_fixture.h"
#include "ui/event_log/frm_event_log.h"
#include "ui/settings/frm_user_set.h"

namespace pellor::testing {
namespace {

// The letter a text underlines ("&&" is a plain ampersand), or a null character.
QChar Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// Each text underlines a letter, and no two the same one.
void ExpectOwnMnemonics(const QList<QAction*>& actions, const QString& where)
{
    QSet<QChar> seen;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QChar letter = Mnemonic(a->text());
        EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << a->text().toStdString();
        EXPECT_FALSE(seen.contains(letter)) << where.toStdString() << ": " << a->text().toStdString();
        seen.insert(letter);
    }
}

bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

TEST_F(MainWindowTest, EveryMenuAndEntryUnderlinesALetterOfItsOwnInBothLanguages)
{
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        Language = language;
        window->ApplyLanguage();
        const QString lang = language == 1 ? QStringLiteral("Chinese") : QStringLiteral("English");
        ExpectOwnMnemonics(window->menuBar()->actions(), lang + QStringLiteral(" menu bar"));
        for (QAction* title : window->menuBar()->actions())
            if (title->menu())
                ExpectOwnMnemonics(title->menu()->actions(), lang + QStringLiteral(" menu ") + title->text());

        // The tree's context menu, read while it is open.
        QStringList entries;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    if (!a->isSeparator())
                        entries << a->text();
                ExpectOwnMnemonics(menu->actions(), lang + QStringLiteral(" tree menu"));
                menu->close();
            }
        });
        auto* tree = Find<QTreeWidget>(*window, "TreeView1");
        emit tree->customContextMenuRequested(QPoint(4, 4));
        // Append, Property, Search and the current unit's History.
        EXPECT_EQ(entries.size(), 4) << lang.toStdString();
    }
}

TEST_F(MainWindowTest, F10OpensTheFirstMenu)
{
    ASSERT_TRUE(ShowActive(*window));
    QTest::keyClick(window.get(), Qt::Key_F10);
    auto* system = Find<QMenu>(*window, "mni100");
    EXPECT_EQ(window->menuBar()->activeAction(), system->menuAction());
    EXPECT_TRUE(system->isVisible());
    system->close();
}

TEST(CloseOnEscape, WindowsWithAClosingButtonCloseOnEscape)
{
    App();
    test::TempFolder folder;
    TEventLog log{folder.Path() + "Record/", "EventLog.dat", folder.Path() + "Backup/"};
    TFrmUserSet userSet([] { return false; });
    TFrmEventLog eventLog(log);
    for (QWidget* window : {static_cast<QWidget*>(&userSet), static_cast<QWidget*>(&eventLog)}) {
        ASSERT_TRUE(ShowActive(*window)) << window->objectName().toStdString();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

} // namespace
} // namespace pellor::testing
