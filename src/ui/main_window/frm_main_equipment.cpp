// The buttons beside the tree that open the add, property and search dialogs, and the tree's
// context menu that offers the same three and the current unit's history.
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

#include "equipment/equipment_lookup.h"
#include "state/user_params.h"
#include "ui/equipment/frm_equip_search.h"
#include "ui/equipment/frm_new_equip.h"
#include "ui/equipment/frm_property.h"
#include "ui/history/history_texts.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/port_access.h"

namespace pellor {

void TFrmMain::ConnectEquipmentDialogs()
{
    connect(btnNew, &QPushButton::clicked, this, &TFrmMain::btnNewClick);
    connect(btnProperty, &QPushButton::clicked, this, &TFrmMain::btnPropertyClick);
    connect(btnSearch, &QPushButton::clicked, this, &TFrmMain::btnSearchClick);
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TFrmMain::UpdateEquipmentButtons);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QTreeWidget::customContextMenuRequested, this, &TFrmMain::ShowTreeMenu);
    UpdateEquipmentButtons();
}

void TFrmMain::UpdateEquipmentButtons()
{
    const QTreeWidgetItem* current = TreeView1->currentItem();
    btnProperty->setEnabled(current && current->isSelected());
}

void TFrmMain::OpenEquipmentDialog(QDialog* dialog)
{
    // Modal to this window but without a nested event loop: the engine, the refresh and the
    // other windows carry on while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    FEquipDialog = dialog;
    dialog->open();
}

void TFrmMain::btnNewClick()
{
    OpenEquipmentDialog(new TFrmNewEquip([this] { RebuildTree(); }, this));
}

void TFrmMain::btnPropertyClick()
{
    const QTreeWidgetItem* current = TreeView1->currentItem();
    if (!current || !current->isSelected())
        return;
    const QTreeWidgetItem* device = current->parent() ? current->parent() : current;
    OpenEquipmentDialog(new TFrmProperty(
        AbsoluteIndex(device), [this] { RebuildTree(); }, this));
}

void TFrmMain::btnSearchClick()
{
    // The window reaches the engine through whichever port owner is current when it opens or
    // closes, so a window that outlives the port owner never touches a freed engine.
    auto registerHooks = [this](TSearchHooks* hooks) {
        if (FPort)
            FPort->SetSearchHooks(hooks);
    };
    OpenEquipmentDialog(new TFrmEquipSearch(
        registerHooks, [this] { RebuildTree(); }, this));
}

namespace {

// A menu entry with a mnemonic: the letter underlined where the text has it, otherwise "(&X)"
// after the text, as Chinese menus write it.
QString WithMnemonic(const QString& text, QChar letter)
{
    const qsizetype at = text.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text + QStringLiteral("(&") + letter + QLatin1Char(')');
    return text.left(at) + QLatin1Char('&') + text.mid(at);
}

} // namespace

void TFrmMain::ShowTreeMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("TreeMenu"));
    const std::pair<QPushButton*, char> entries[] = {{btnNew, 'A'}, {btnProperty, 'P'}, {btnSearch, 'S'}};
    for (const auto& [button, letter] : entries) {
        QAction* action = menu.addAction(WithMnemonic(button->text(), QLatin1Char(letter)));
        action->setObjectName(button->objectName());
        action->setEnabled(button->isEnabled());
        connect(action, &QAction::triggered, button, &QPushButton::click);
    }
    // The current unit's history: a right click makes the item under it current, and the menu
    // key acts on the current item too.
    const QTreeWidgetItem* item = TreeView1->currentItem();
    const QTreeWidgetItem* device = item != nullptr && item->parent() != nullptr ? item->parent() : item;
    const EquipmentEntry* entry = device != nullptr ? FindEntryByNode(EquipmentList, AbsoluteIndex(device)) : nullptr;
    menu.addSeparator();
    QAction* history = menu.addAction(WithMnemonic(QString::fromUtf8(Pick(kHistoryTexts).History), QLatin1Char('H')));
    history->setObjectName(QStringLiteral("mniHistory"));
    history->setEnabled(entry != nullptr);
    if (entry != nullptr) {
        const uint8_t address = entry->Address;
        connect(history, &QAction::triggered, this, [this, address] { OpenHistory(address); });
    }
    menu.exec(TreeView1->viewport()->mapToGlobal(at));
}

} // namespace pellor
