// The equipment tree of the main window: building it, choosing a unit and a page, and the
// state each unit's node shows.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "equipment/equipment_edit.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "platform/app_folder.h"
#include "platform/code_page.h"
#include "protocol/device_table.h"
#include "state/engine_state.h"
#include "ui/main_window/clear_device_values.h"
#include "ui/main_window/delete_question.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/painted_icons.h"
#include "ui/main_window/port_access.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/main_window/tree_node_delegate.h"
#include "ui/overview/unit_state_icon.h"

namespace pellor {

namespace {

// Entry names are held in GBK and converted to UTF-8 for display.
QString DisplayName(const EquipmentEntry& entry)
{
    return QString::fromStdString(GbkToUtf8(EquipmentDisplayName(entry.Name)));
}

}  // namespace

// The index is 3 × top-level row, plus 1 + child row for a page. For example, the second page of
// the third unit (row 2, child 1) gives 3·2 + 1 + 1 = 8.
int32_t TFrmMain::AbsoluteIndex(const QTreeWidgetItem* item)
{
    // Every unit has exactly two page nodes, so unit k sits at 3k and its pages follow it.
    if (const QTreeWidgetItem* parent = item->parent()) {
        const int device = parent->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(parent));
        return 3 * device + 1 + parent->indexOfChild(const_cast<QTreeWidgetItem*>(item));
    }
    return 3 * item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

// This is the inverse of AbsoluteIndex. For example, 8 gives top-level row 2 and child 8 % 3 − 1 =
// 1. A negative index, or a row past the last unit, gives nullptr.
QTreeWidgetItem* TFrmMain::NodeAt(int32_t absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    QTreeWidgetItem* device = TreeView1->topLevelItem(absoluteIndex / 3);
    if (!device || absoluteIndex % 3 == 0)
        return device;
    return device->child(absoluteIndex % 3 - 1);
}

// RebuildTreeState first fits the selection to the current list. The tree is then rebuilt from
// scratch, with every unit shown offline until UpdateDeviceNode reports its state. The item stored
// in FidxSelNode becomes current again.
void TFrmMain::RebuildTree()
{
    TEquipmentSelection& sel = EquipmentSelection;
    RebuildTreeState(EquipmentList, sel);

    FSelectingByProgram = true;
    TreeView1->clear();
    const QIcon offline = NodeIcon(kImageOffline);
    const QIcon page = NodeIcon(kImagePage);
    for (int k = 0; k < EquipmentList.Count; ++k) {
        const QString name = DisplayName(EquipmentList.Entries[k]);
        auto* node = new QTreeWidgetItem(TreeView1, QStringList(name));
        node->setIcon(0, offline);
        // UserRole holds the image number last shown. UpdateDeviceNode compares against it to skip
        // unchanged icons.
        node->setData(0, Qt::UserRole, int(kImageOffline));
        node->setData(0, kNodeNameRole, name);
        node->setToolTip(0, name);
        for (const QString& caption : ChildCaptions) {
            auto* child = new QTreeWidgetItem(node, QStringList(caption));
            child->setIcon(0, page);
            child->setData(0, Qt::UserRole, int(kImagePage));
        }
    }
    TreeView1->expandAll();
    // Selecting by program leaves the page as it is.
    TreeView1->setCurrentItem(NodeAt(sel.FidxSelNode));
    FSelectingByProgram = false;
    FollowEquipmentCount();
}

// The clicked node's absolute index selects the unit. The stack shows index 1 only for a node
// whose text equals the second page caption; a unit node or its first page shows index 0.
void TFrmMain::TreeView1Click(QTreeWidgetItem* item)
{
    if (!item)
        return;
    SelectTreeNode(EquipmentList, EquipmentSelection, AbsoluteIndex(item));
    bsSkinPageControl1->setCurrentIndex(item->text(0) == ChildCaptions[1] ? 1 : 0);
}

// Page::Graph switches only the outer stack, leaving the tab as it was. Any other page shows stack
// 0 with the sketch tab for Page::Sketch and the data tab otherwise.
void TFrmMain::ShowPage(Page page)
{
    bsSkinPageControl1->setCurrentIndex(page == Page::Graph ? 1 : 0);
    if (page != Page::Graph)
        bsSkinPageControl2->setCurrentIndex(page == Page::Sketch ? 1 : 0);
}

void TFrmMain::btnDeleteClick()
{
    const QTreeWidgetItem* current = TreeView1->currentItem();
    if (!current || !current->isSelected())
        return;
    // Deleting drops every entry of the address and cannot be undone: ask, naming the unit.
    const int position = EquipmentSelection.FSelItem;
    // FSelItem is a one-based position into the list; 0 or a position past Count means nothing to
    // delete.
    if (position < 1 || position > EquipmentList.Count)
        return;
    const EquipmentEntry& entry = EquipmentList.Entries[position - 1];
    const QString unit = DeleteQuestionUnit(DisplayName(entry), entry.Address);
    // When FAskDelete is set it answers instead of the dialog.
    const bool yes = FAskDelete ? FAskDelete(unit) : AskDeleteUnit(this, unit);
    if (!yes)
        return;
    try {
        DeleteEquipment(EquipmentList, EquipmentSelection, RecordDir());
    } catch (const std::exception& e) {
        // The list has changed even when the file could not follow.
        RebuildTree();
        QMessageBox::critical(this, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
        return;
    }
    RebuildTree();
}

// Position is one-based. An entry at address 0 is left alone. If DeviceNodeUpdate returns nothing,
// neither the node nor the unit's values change.
void TFrmMain::UpdateDeviceNode(int position)
{
    EquipmentEntry& entry = EquipmentList.Entries[position - 1];
    const QString name = DisplayName(entry);
    if (entry.Address == 0)
        return;
    DeviceRecord& rec = DeviceAt(entry.Address);
    QTreeWidgetItem* node = NodeAt(entry.NodeIndex);
    const auto update = DeviceNodeUpdate(name, PortOpen(), rec);
    if (!update)
        return;
    if (node) {
        // The icon tells the unit's state apart (on battery, output off, lost ...), not only
        // the three node images.
        const int state = int(UnitStateOf(PortOpen(), rec));
        // The icon and both stored roles are rewritten only when the image or the unit state
        // differs from what the node already holds.
        if (node->data(0, Qt::UserRole).toInt() != update->image || node->data(0, kNodeStateRole) != state) {
            node->setIcon(0, UnitStateIcon(UnitState(state)));
            node->setData(0, Qt::UserRole, update->image);
            node->setData(0, kNodeStateRole, state);
        }
        if (node->text(0) != update->text) {
            node->setText(0, update->text);
            node->setToolTip(0, update->text);
        }
    }
    // Values are cleared even when the unit has no node in the tree.
    if (update->clearValues)
        ClearDeviceValues(rec);
}

// The list is searched from the end, so the last entry with the selected address is shown; k + 1
// is its one-based position. selectedNode stays empty unless the current tree item is also
// selected.
void TFrmMain::RefreshTreeReadouts()
{
    const TEquipmentSelection& sel = EquipmentSelection;
    for (int k = EquipmentList.Count - 1; k >= 0; --k) {
        const EquipmentEntry& entry = EquipmentList.Entries[k];
        if (entry.Address == sel.FSelDevAddr) {
            const QString name = QString::fromStdString(GbkToUtf8(EquipmentNameText(entry.Name)));
            edtTreeData->setText(TreeDataText(k + 1, name, entry.Address, entry.NodeIndex));
            break;
        }
    }
    std::optional<int32_t> selectedNode;
    if (QTreeWidgetItem* current = TreeView1->currentItem(); current && current->isSelected())
        selectedNode = AbsoluteIndex(current);
    edtArrEq->setText(ArrEqText(sel.FSelDevAddr, DeviceAt(sel.FSelDevAddr).Address, selectedNode));
    edtNode->setText(NodeReadoutText(sel.FidxSelNode, sel.FSelDevAddr));
}

}  // namespace pellor
