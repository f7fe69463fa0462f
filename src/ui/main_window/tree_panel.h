#pragma once
// The panel left of the pages: the "All Units" button, the equipment tree with its buttons and
// context menu (add, delete, property, search, history) and the three service read-outs.
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QDialog;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace pellor {

class TPortAccess;

class TTreePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TTreePanel(QWidget* parent = nullptr);
    ~TTreePanel() override;

    // The search window reaches the engine through the port's owner, once there is one.
    void SetPortAccess(TPortAccess* port) { FPort = port; }
    // Replaces the question before a deletion; an empty function restores the message box.
    void SetDeleteQuestion(std::function<bool(const QString&)> ask) { FAskDelete = std::move(ask); }

    // The tree from the equipment list, with the selection it keeps; emits Rebuilt.
    void RebuildTree();
    // The operator chose a node: the unit is selected and PageChosen names its page.
    void TreeView1Click(QTreeWidgetItem* item);
    // Selects the unit at address as the operator would and gives the tree the focus; false
    // when the unit is not listed.
    bool SelectUnit(uint8_t address);
    // One unit's node (position 1 to Count) at a full refresh.
    void UpdateDeviceNode(int position, bool portOpen);
    // The service read-outs beside the tree.
    void RefreshReadouts();
    std::array<QWidget*, 3> Readouts() const;
    void Retranslate();
    void HoldSizesForBothLanguages();
    void OpenSearch();
    // Closes the add, property or search dialog if one is open.
    void CloseEquipmentDialog();
    QPushButton* AllUnitsButton() const { return btnAllUnits; }

signals:
    // 0 the real-time pages, 1 the graph page.
    void PageChosen(int page);
    void Rebuilt();
    void HistoryRequested(uint8_t address);
    void AllUnitsRequested();

private:
    void BuildButtons(QVBoxLayout* column);
    void btnDeleteClick();
    void btnNewClick();
    void btnPropertyClick();
    void OpenEquipmentDialog(QDialog* dialog);
    void UpdateEquipmentButtons();
    void ShowTreeMenu(const QPoint& at);
    QTreeWidgetItem* NodeAt(int32_t absoluteIndex) const;
    static int32_t AbsoluteIndex(const QTreeWidgetItem* item);

    QPushButton* btnAllUnits = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnProperty = nullptr;
    QPushButton* btnSearch = nullptr;
    QLineEdit* edtTreeData = nullptr;
    QLineEdit* edtArrEq = nullptr;
    QLineEdit* edtNode = nullptr;

    // The captions of the two page nodes under every unit; the selection itself is the
    // equipment list's (EquipmentSelection).
    std::array<QString, 2> ChildCaptions;
    bool FSelectingByProgram = false;
    TPortAccess* FPort = nullptr;
    QPointer<QDialog> FEquipDialog;   // the add, property or search dialog while one is open
    std::function<bool(const QString&)> FAskDelete;
};

}  // namespace pellor
