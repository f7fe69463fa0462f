// The equipment tree of the main window: building it, choosing a unit and a page, and the
// state each unit's node shows.
#include <QLineEdit>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTreeWidget>

#include "comm/engine_state.h"
#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "ui/main_window/clear_device_values.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/painted_icons.h"
#include "ui/main_window/port_access.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/main_window/tree_node_delegate.h"

namespace pellor {

namespace {

// The name bytes up to the first NUL, without the carriage returns the dialogs pad with.
QString EquipmentName(const EquipmentEntry& entry)
{
    const auto* bytes = reinterpret_cast<const char*>(entry.Name.data());
    qsizetype length = 0;
    while (length < kEquipmentNameSize && bytes[length] != '\0')
        ++length;
    while (length > 0 && bytes[length - 1] == '\r')
        --length;
    // TODO(merge): use the platform's code page conversion once it is on main.
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? gbk.decode(QByteArrayView(bytes, length)) : QString::fromLatin1(bytes, length);
}

}  // namespace

int32_t TFrmMain::AbsoluteIndex(const QTreeWidgetItem* item)
{
    // Every unit has exactly two page nodes, so unit k sits at 3k and its pages follow it.
    if (const QTreeWidgetItem* parent = item->parent()) {
        const int device = parent->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(parent));
        return 3 * device + 1 + parent->indexOfChild(const_cast<QTreeWidgetItem*>(item));
    }
    return 3 * item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

QTreeWidgetItem* TFrmMain::NodeAt(int32_t absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    QTreeWidgetItem* device = TreeView1->topLevelItem(absoluteIndex / 3);
    if (!device || absoluteIndex % 3 == 0)
        return device;
    return device->child(absoluteIndex % 3 - 1);
}

void TFrmMain::RebuildTree()
{
    FSelectingByProgram = true;
    TreeView1->clear();
    const QIcon offline = NodeIcon(kImageOffline);
    const QIcon page = NodeIcon(kImagePage);
    for (int k = 0; k < EquipmentList.Count; ++k) {
        EquipmentEntry& entry = EquipmentList.Entries[k];
        const QString name = EquipmentName(entry);
        auto* node = new QTreeWidgetItem(TreeView1, QStringList(name));
        node->setData(0, kNodeNameRole, name);
        node->setToolTip(0, name);
        node->setIcon(0, offline);
        node->setData(0, Qt::UserRole, int(kImageOffline));
        entry.NodeIndex = 3 * k;
        for (const QString& caption : ChildCaptions) {
            auto* child = new QTreeWidgetItem(node, QStringList(caption));
            child->setIcon(0, page);
            child->setData(0, Qt::UserRole, int(kImagePage));
        }
    }
    TreeView1->expandAll();

    if (EquipmentList.Count == 0) {
        FSelItem = 0;
        FSelDevAddr = 0;
        FidxSelNode = -1;
        FSelectingByProgram = false;
        return;
    }
    FSelItem = std::clamp<int32_t>(FSelItem, 1, EquipmentList.Count);
    const EquipmentEntry& selected = EquipmentList.Entries[FSelItem - 1];
    FSelDevAddr = selected.Address;
    FidxSelNode = selected.NodeIndex;
    TreeView1->setCurrentItem(NodeAt(FidxSelNode));
    FSelectingByProgram = false;
}

void TFrmMain::TreeView1Click(QTreeWidgetItem* item)
{
    if (!item)
        return;
    FidxSelNode = AbsoluteIndex(item);
    QTreeWidgetItem* device = item->parent() ? item->parent() : item;
    const int32_t deviceIndex = AbsoluteIndex(device);
    FSelItem = 0;
    FSelDevAddr = 0;
    for (int k = 0; k < EquipmentList.Count; ++k) {
        if (EquipmentList.Entries[k].NodeIndex == deviceIndex) {
            FSelItem = k + 1;
            FSelDevAddr = EquipmentList.Entries[k].Address;
            break;
        }
    }
    const QString text = item->text(0);
    bsSkinPageControl1->setCurrentIndex(text == ChildCaptions[1] ? 1 : 0);
}

void TFrmMain::UpdateDeviceNode(int position)
{
    EquipmentEntry& entry = EquipmentList.Entries[position - 1];
    const QString name = EquipmentName(entry);
    if (entry.Address == 0)
        return;
    DeviceRecord& rec = DeviceAt(entry.Address);
    QTreeWidgetItem* node = NodeAt(entry.NodeIndex);
    const auto update = DeviceNodeUpdate(name, PortOpen(), rec);
    if (!update)
        return;
    if (node) {
        if (node->data(0, Qt::UserRole).toInt() != update->image) {
            node->setIcon(0, NodeIcon(update->image));
            node->setData(0, Qt::UserRole, update->image);
        }
        if (node->text(0) != update->text) {
            node->setText(0, update->text);
            node->setToolTip(0, update->text);
        }
    }
    if (update->clearValues)
        ClearDeviceValues(rec);
}

void TFrmMain::RefreshTreeReadouts()
{
    for (int k = EquipmentList.Count - 1; k >= 0; --k) {
        const EquipmentEntry& entry = EquipmentList.Entries[k];
        if (entry.Address == FSelDevAddr) {
            edtTreeData->setText(TreeDataText(k + 1, EquipmentName(entry), entry.Address, entry.NodeIndex));
            break;
        }
    }
    std::optional<int32_t> selectedNode;
    if (QTreeWidgetItem* current = TreeView1->currentItem(); current && current->isSelected())
        selectedNode = AbsoluteIndex(current);
    edtArrEq->setText(ArrEqText(FSelDevAddr, DeviceAt(FSelDevAddr).Address, selectedNode));
    edtNode->setText(NodeReadoutText(FidxSelNode, FSelDevAddr));
}

}  // namespace pellor
