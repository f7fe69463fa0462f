/*
 * Builds the panel left of the pages and ties the tree to the shared EquipmentList and
 * EquipmentSelection. Each list entry becomes one top-level node with exactly two page children,
 * so a node's absolute index is 3k, 3k + 1 or 3k + 2; the list's NodeIndex and the selection's
 * FidxSelNode use that numbering, and AbsoluteIndex and NodeAt convert between it and the items.
 * Operator choices go through TreeView1Click, which selects in the list and emits PageChosen,
 * while FSelectingByProgram stops selections made in code from taking that path. The add, property
 * and search dialogs open without blocking, report changes through a RebuildTree callback, and are
 * deleted when the panel goes. Retranslate must set ChildCaptions before RebuildTree uses them.
 */
#include "ui/main_window/tree_panel.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "equipment/equipment_edit.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_lookup.h"
#include "equipment/equipment_selection.h"
#include "platform/app_folder.h"
#include "platform/code_page.h"
#include "protocol/device_table.h"
#include "state/user_params.h"
#include "ui/equipment/frm_equip_search.h"
#include "ui/equipment/frm_new_equip.h"
#include "ui/equipment/frm_property.h"
#include "ui/history/history_texts.h"
#include "ui/main_window/clear_device_values.h"
#include "ui/main_window/delete_question.h"
#include "ui/main_window/language_sizes.h"
#include "ui/main_window/main_texts.h"
#include "ui/common/painted_icons.h"
#include "ui/common/port_access.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/main_window/tree_node_delegate.h"
#include "ui/overview/unit_state_icon.h"

namespace pellor {

namespace {

// The panel keeps this fixed width; the page area takes the rest.
constexpr int kLeftPanelWidth = 200;

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

QString DisplayName(const EquipmentEntry& entry)
{
    return QString::fromStdString(GbkToUtf8(EquipmentDisplayName(entry.Name)));
}

// A menu entry with a mnemonic: the letter underlined where the text has it, otherwise "(&X)"
// after the text, as Chinese menus write it.
QString WithMnemonic(const QString& text, QChar letter)
{
    const qsizetype at = text.indexOf(letter, 0, Qt::CaseInsensitive);
    // Example: "Search" with 'S' becomes "&Search", while a caption without the letter, such as a
    // Chinese one, becomes "text(&A)".
    if (at < 0)
        return text + QStringLiteral("(&") + letter + QLatin1Char(')');
    return text.left(at) + QLatin1Char('&') + text.mid(at);
}

}  // namespace

TTreePanel::TTreePanel(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kLeftPanelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    btnAllUnits = new QPushButton(this);
    btnAllUnits->setObjectName(QStringLiteral("btnAllUnits"));
    btnAllUnits->setCheckable(true);
    // The button shows the same icon a unit node shows for the online state.
    btnAllUnits->setIcon(UnitStateIcon(UnitState::Online));
    // A click on the pressed button keeps the overview rather than leaving for nowhere.
    connect(btnAllUnits, &QPushButton::clicked, this, &TTreePanel::AllUnitsRequested);
    column->addWidget(btnAllUnits);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate is parented to the tree and so is destroyed with it.
    TreeView1->setItemDelegate(new TTreeNodeDelegate(TreeView1));
    // The selected unit stays marked when the focus moves to another control.
    QPalette pal = TreeView1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(pal);
    // itemClicked also fires for a click on the item that is already current, where
    // currentItemChanged stays silent; the second handler covers keyboard moves. A click on a new
    // item fires both, so TreeView1Click can run twice for one click.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!FSelectingByProgram && current)
            TreeView1Click(current);
    });
    column->addWidget(TreeView1, 1);
    BuildButtons(column);

    // Each call appends a read-only line edit under the buttons, in call order.
    auto readout = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        column->addWidget(e);
        return e;
    };
    edtTreeData = readout("edtTreeData");
    edtArrEq = readout("edtArrEq");
    edtNode = readout("edtNode");
}

TTreePanel::~TTreePanel()
{
    CloseEquipmentDialog();
}

void TTreePanel::CloseEquipmentDialog()
{
    // FEquipDialog is a QPointer that goes null once a dialog closes and deletes itself, so this
    // is a no-op when none is open.
    delete FEquipDialog;
}

void TTreePanel::BuildButtons(QVBoxLayout* column)
{
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    auto button = [&](const char* name, int row, int col) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b, row, col);
        return b;
    };
    btnNew = button("btnNew", 0, 0);
    btnDelete = button("btnDelete", 0, 1);
    btnProperty = button("btnProperty", 1, 0);
    btnSearch = button("btnSearch", 1, 1);
    connect(btnDelete, &QPushButton::clicked, this, &TTreePanel::btnDeleteClick);
    connect(btnNew, &QPushButton::clicked, this, &TTreePanel::btnNewClick);
    connect(btnProperty, &QPushButton::clicked, this, &TTreePanel::btnPropertyClick);
    connect(btnSearch, &QPushButton::clicked, this, &TTreePanel::OpenSearch);
    // The property button follows the selection; btnDelete and btnSearch are never disabled here.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TTreePanel::UpdateEquipmentButtons);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QTreeWidget::customContextMenuRequested, this, &TTreePanel::ShowTreeMenu);
    // Called once with the tree still empty, so the property button starts disabled.
    UpdateEquipmentButtons();
    column->addLayout(buttons);
}

// Example: the second page under the third unit has device 2 and child 1, giving 3 * 2 + 1 + 1 =
// 8; the unit itself gives 6. This holds only while every unit has exactly two children.
int32_t TTreePanel::AbsoluteIndex(const QTreeWidgetItem* item)
{
    // Every unit has exactly two page nodes, so unit k sits at 3k and its pages follow it.
    if (const QTreeWidgetItem* parent = item->parent()) {
        const int device = parent->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(parent));
        return 3 * device + 1 + parent->indexOfChild(const_cast<QTreeWidgetItem*>(item));
    }
    return 3 * item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

QTreeWidgetItem* TTreePanel::NodeAt(int32_t absoluteIndex) const
{
    // A negative index names no node.
    if (absoluteIndex < 0)
        return nullptr;
    // Example: 8 gives top-level item 2 and child 8 % 3 - 1 = 1; an index past the last unit gives
    // a null device and so null.
    QTreeWidgetItem* device = TreeView1->topLevelItem(absoluteIndex / 3);
    if (!device || absoluteIndex % 3 == 0)
        return device;
    return device->child(absoluteIndex % 3 - 1);
}

void TTreePanel::RebuildTree()
{
    TEquipmentSelection& sel = EquipmentSelection;
    // sel.FidxSelNode, used below to restore the current item, is read after this call.
    RebuildTreeState(EquipmentList, sel);

    // clear() and setCurrentItem both emit currentItemChanged; with the flag set, the rebuild
    // neither selects in the list nor changes the page.
    FSelectingByProgram = true;
    TreeView1->clear();
    const QIcon offline = NodeIcon(kImageOffline);
    const QIcon page = NodeIcon(kImagePage);
    // Top-level node k is entry k, which keeps the 3k numbering. Every unit starts with the
    // offline image, whose number in Qt::UserRole is what UpdateDeviceNode compares, and
    // kNodeNameRole makes the delegate paint it on two lines.
    for (int k = 0; k < EquipmentList.Count; ++k) {
        const QString name = DisplayName(EquipmentList.Entries[k]);
        auto* node = new QTreeWidgetItem(TreeView1, QStringList(name));
        node->setIcon(0, offline);
        node->setData(0, Qt::UserRole, int(kImageOffline));
        node->setData(0, kNodeNameRole, name);
        node->setToolTip(0, name);
        // Exactly two page children per unit; AbsoluteIndex and NodeAt depend on that count.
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
    emit Rebuilt();
}

void TTreePanel::TreeView1Click(QTreeWidgetItem* item)
{
    if (!item)
        return;
    SelectTreeNode(EquipmentList, EquipmentSelection, AbsoluteIndex(item));
    // The graph page is chosen only when the item's text equals the second page caption; a unit
    // node or the first page gives 0.
    emit PageChosen(item->text(0) == ChildCaptions[1] ? 1 : 0);
}

bool TTreePanel::SelectUnit(uint8_t address)
{
    // The first entry with the address wins; an unlisted address, or an entry whose NodeIndex has
    // no node, gives false.
    for (int k = 0; k < EquipmentList.Count; ++k) {
        const EquipmentEntry& entry = EquipmentList.Entries[k];
        if (entry.Address != address)
            continue;
        QTreeWidgetItem* node = NodeAt(entry.NodeIndex);
        if (!node)
            return false;
        // The current item is set with the flag raised, so TreeView1Click runs exactly once, from
        // the explicit call below.
        FSelectingByProgram = true;
        TreeView1->setCurrentItem(node);
        FSelectingByProgram = false;
        TreeView1Click(node);
        TreeView1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void TTreePanel::btnDeleteClick()
{
    const QTreeWidgetItem* current = TreeView1->currentItem();
    // A current item that is not selected, for example after the selection was cleared, deletes
    // nothing.
    if (!current || !current->isSelected())
        return;
    // Deleting drops every entry of the address and cannot be undone: ask, naming the unit.
    const int position = EquipmentSelection.FSelItem;
    if (position < 1 || position > EquipmentList.Count)
        return;
    const EquipmentEntry& entry = EquipmentList.Entries[position - 1];
    const QString unit = DeleteQuestionUnit(DisplayName(entry), entry.Address);
    // A question set through SetDeleteQuestion takes precedence over the message box.
    const bool yes = FAskDelete ? FAskDelete(unit) : AskDeleteUnit(window(), unit);
    if (!yes)
        return;
    try {
        // When DeleteEquipment throws, the tree is still rebuilt before the error is shown,
        // because the list may already have changed.
        DeleteEquipment(EquipmentList, EquipmentSelection, RecordDir());
    } catch (const std::exception& e) {
        // The list has changed even when the file could not follow.
        RebuildTree();
        QMessageBox::critical(window(), QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
        return;
    }
    RebuildTree();
}

void TTreePanel::UpdateDeviceNode(int position, bool portOpen)
{
    // position is 1-based, so entry position - 1 is read; callers pass 1 to Count.
    EquipmentEntry& entry = EquipmentList.Entries[position - 1];
    const QString name = DisplayName(entry);
    // An entry with address 0 has no device record and its node is left as it is.
    if (entry.Address == 0)
        return;
    DeviceRecord& rec = DeviceAt(entry.Address);
    QTreeWidgetItem* node = NodeAt(entry.NodeIndex);
    // An empty result means nothing about the node or the record needs to change.
    const auto update = DeviceNodeUpdate(name, portOpen, rec);
    if (!update)
        return;
    if (node) {
        // The icon tells the unit's state apart (on battery, output off, lost ...), not only
        // the three node images.
        const int state = int(UnitStateOf(portOpen, rec));
        // Icon and roles are rewritten only when the image or the unit state differs, so an
        // unchanged refresh does not redraw the node.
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
    // The values are cleared even when the node cannot be found.
    if (update->clearValues)
        ClearDeviceValues(rec);
}

void TTreePanel::RefreshReadouts()
{
    const TEquipmentSelection& sel = EquipmentSelection;
    // The search runs from the end, so the last entry with the selected address fills the
    // read-out; k + 1 is its 1-based position.
    for (int k = EquipmentList.Count - 1; k >= 0; --k) {
        const EquipmentEntry& entry = EquipmentList.Entries[k];
        if (entry.Address == sel.FSelDevAddr) {
            const QString name = QString::fromStdString(GbkToUtf8(EquipmentNameText(entry.Name)));
            edtTreeData->setText(TreeDataText(k + 1, name, entry.Address, entry.NodeIndex));
            break;
        }
    }
    std::optional<int32_t> selectedNode;
    // A node index is passed only when the current item is also selected; otherwise ArrEqText
    // receives an empty optional.
    if (QTreeWidgetItem* current = TreeView1->currentItem(); current && current->isSelected())
        selectedNode = AbsoluteIndex(current);
    // Both the selected address and the address stored in the device table slot for it are shown.
    edtArrEq->setText(ArrEqText(sel.FSelDevAddr, DeviceAt(sel.FSelDevAddr).Address, selectedNode));
    edtNode->setText(NodeReadoutText(sel.FidxSelNode, sel.FSelDevAddr));
}

std::array<QWidget*, 3> TTreePanel::Readouts() const
{
    return {edtTreeData, edtArrEq, edtNode};
}

void TTreePanel::UpdateEquipmentButtons()
{
    const QTreeWidgetItem* current = TreeView1->currentItem();
    btnProperty->setEnabled(current && current->isSelected());
}

void TTreePanel::OpenEquipmentDialog(QDialog* dialog)
{
    // Modal to the window but without a nested event loop: the engine, the refresh and the
    // other windows carry on while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on close, which nulls the QPointer that CloseEquipmentDialog
    // relies on.
    FEquipDialog = dialog;
    dialog->open();
}

void TTreePanel::btnNewClick()
{
    // The dialog calls back into RebuildTree after it has changed the list.
    OpenEquipmentDialog(new TFrmNewEquip([this] { RebuildTree(); }, window()));
}

void TTreePanel::btnPropertyClick()
{
    const QTreeWidgetItem* current = TreeView1->currentItem();
    if (!current || !current->isSelected())
        return;
    // On a page node the properties are those of its unit.
    const QTreeWidgetItem* device = current->parent() ? current->parent() : current;
    OpenEquipmentDialog(new TFrmProperty(
        AbsoluteIndex(device), [this] { RebuildTree(); }, window()));
}

void TTreePanel::OpenSearch()
{
    // The window reaches the engine through whichever port owner is current when it opens or
    // closes, so a window that outlives the port owner never touches a freed engine.
    auto registerHooks = [this](TSearchHooks* hooks) {
        // Before SetPortAccess, FPort is null and no hooks are registered.
        if (FPort)
            FPort->SetSearchHooks(hooks);
    };
    OpenEquipmentDialog(new TFrmEquipSearch(
        registerHooks, [this] { RebuildTree(); }, window()));
}

void TTreePanel::ShowTreeMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("TreeMenu"));
    // Each menu entry mirrors a button's caption and enabled state and clicks that button, so menu
    // and button run the same handler; delete has no menu entry.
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
    // A page node stands for its unit.
    const QTreeWidgetItem* device = item != nullptr && item->parent() != nullptr ? item->parent() : item;
    // When no list entry has this node index, the history entry stays disabled and is left
    // unconnected.
    const EquipmentEntry* entry = device != nullptr ? FindEntryByNode(EquipmentList, AbsoluteIndex(device)) : nullptr;
    menu.addSeparator();
    QAction* history = menu.addAction(WithMnemonic(U(Pick(kHistoryTexts).History), QLatin1Char('H')));
    history->setObjectName(QStringLiteral("mniHistory"));
    history->setEnabled(entry != nullptr);
    if (entry != nullptr) {
        const uint8_t address = entry->Address;
        // The address is captured by value, so the signal carries the unit chosen when the menu
        // opened.
        connect(history, &QAction::triggered, this, [this, address] { emit HistoryRequested(address); });
    }
    // exec blocks until the menu closes, which keeps the stack-held menu alive; at is in viewport
    // coordinates.
    menu.exec(TreeView1->viewport()->mapToGlobal(at));
}

void TTreePanel::Retranslate()
{
    const MainWindowTexts& t = Pick(kMainTexts);
    // The captions are set before the rebuild because RebuildTree creates the page nodes with them
    // and TreeView1Click compares node text against ChildCaptions[1].
    ChildCaptions = {U(t.ChildCaptions[0]), U(t.ChildCaptions[1])};
    RebuildTree();
    const std::pair<QPushButton*, CaptionAndHint> treeButtons[] = {
        {btnSearch, t.BtnSearch}, {btnNew, t.BtnNew}, {btnDelete, t.BtnDelete}, {btnProperty, t.BtnProperty}};
    for (const auto& [button, text] : treeButtons) {
        button->setText(U(text.Caption));
        button->setToolTip(U(text.Hint));
    }
    btnAllUnits->setText(U(t.BtnAllUnits.Caption));
    btnAllUnits->setAccessibleName(btnAllUnits->text());
    btnAllUnits->setToolTip(U(t.BtnAllUnits.Hint));
}

void TTreePanel::HoldSizesForBothLanguages()
{
    const MainWindowTexts& zh = kMainTexts.Chinese;
    const MainWindowTexts& en = kMainTexts.English;
    // Every button is passed the Chinese and English captions of New and Delete, with a setter, so
    // its held height can fit either language.
    const QStringList captions = {U(zh.BtnNew.Caption), U(en.BtnNew.Caption), U(zh.BtnDelete.Caption),
                                  U(en.BtnDelete.Caption)};
    for (QPushButton* b : {btnNew, btnDelete, btnProperty, btnSearch})
        HoldHeightForTexts(b, [b](const QString& t) { b->setText(t); }, captions);
}

}  // namespace pellor
