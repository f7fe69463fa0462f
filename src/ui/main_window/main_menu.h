#pragma once
// The main menu and the tool bar, built from one table. A menu entry is one row: its object
// name, the menu it sits in, its text in each language (with the underlined letter), the
// handler it calls and the rules that show, check or enable it; a tool button names the entry
// it repeats. Adding an entry is one row and its handler in TMainCommands.
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "state/language.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace pellor {

class TMainCommands;

class TMainMenu : public QObject
{
    Q_OBJECT
public:
    // Builds the menu bar of window and its tool bar ToolBar1 with the tool buttons first.
    TMainMenu(QMainWindow* window, TMainCommands* commands);
    QToolBar* ToolBar() const { return FToolBar; }

    void Retranslate(TLanguage language);
    // The menu titles keep the height of the taller language's text.
    void HoldSizesForBothLanguages();
    // The entries that exist only for Modbus (user settings and the control menu).
    void ShowModbusEntries(bool shown);
    // Whether the Modbus entries are shown (nothing before the first ShowModbusEntries).
    std::optional<bool> ModbusEntriesShown() const { return FModbusShown; }

private:
    struct Built
    {
        int row;
        QAction* action;
    };
    QMainWindow* FWindow;
    QToolBar* FToolBar;
    std::vector<QMenu*> FMenus;      // by row of the menu table
    std::vector<Built> FEntries;     // the entries, by row of the entry table
    std::vector<Built> FTools;       // the tool buttons, by row of the tool table
    std::optional<bool> FModbusShown;
};

}  // namespace pellor
