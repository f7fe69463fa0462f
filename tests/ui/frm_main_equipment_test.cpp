// The buttons beside the tree open the add, property and search dialogs without blocking, and
// the search window is the engine's exactly while it is open.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "engine/search_hooks.h"
#include "main_window_fixture.h"
#include "platform/app_folder.h"
#include "ui/equipment/frm_equip_search.h"
#include "ui/equipment/frm_new_equip.h"
#include "ui/equipment/frm_property.h"

namespace pellor::testing {
namespace {

// Records each pointer the window hands to SetSearchHooks, in order, so that tests can see which
// object the engine treats as the search window and when that pointer is cleared.
class TSearchPort : public TFakePort
{
public:
    void SetSearchHooks(TSearchHooks* hooks) override { history.push_back(hooks); }
    std::vector<TSearchHooks*> history;
};

class FrmMainEquipmentTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Installs the recording port after the base SetUp has created the window.
        window->SetPortAccess(&searchPort);
        std::filesystem::create_directories(RecordDir());
    }
    void TearDown() override
    {
        // SearchMode is set to 0xFF by the test that starts a search; resetting it here keeps that
        // value from reaching later tests.
        SearchMode = 0;
        // The base TearDown needs a window, so a new one is created when a test has destroyed it.
        if (!window) // a test closed it
            window = std::make_unique<TFrmMain>();
        MainWindowTest::TearDown();
    }

    // Returns nullptr when no child has that name, and the tests dereference the result directly.
    QPushButton* Button(const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QTreeWidget* Tree() { return window->findChild<QTreeWidget*>(QStringLiteral("TreeView1")); }
    // Finds the first child of type T, which is nullptr once the dialog has been freed.
    template <typename T> T* Open() { return window->findChild<T*>(); }

    static void Quiet(TEquipForm* d)
    {
        // Any message the dialog would show becomes a test failure, so the test never waits on a
        // message box.
        d->SetMessageSink([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }

    TSearchPort searchPort;
};

TEST_F(FrmMainEquipmentTest, ButtonsAreLiveAndPropertyNeedsASelection)
{
    window->show();
    EXPECT_TRUE(Button("btnNew")->isEnabled());
    EXPECT_TRUE(Button("btnSearch")->isEnabled());
    EXPECT_TRUE(Button("btnProperty")->isEnabled()) << "the first unit is selected at start";

    EquipmentList.Count = 0;
    window->RebuildTree();
    EXPECT_FALSE(Button("btnProperty")->isEnabled());
    EXPECT_TRUE(Button("btnNew")->isEnabled());
}

TEST_F(FrmMainEquipmentTest, SearchWindowOpensWithoutBlockingAndIsTheEnginesWhileOpen)
{
    window->show();
    // The click returns while the dialog stays open, which is why the dialog can be inspected
    // right after it.
    Button("btnSearch")->click(); // returns at once: no nested event loop
    auto* search = Open<TFrmEquipSearch>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(search->isModal());
    // Exactly one pointer has been handed over, and it is the search window itself.
    EXPECT_EQ(searchPort.history, (std::vector<TSearchHooks*>{search}));

    // The main window keeps refreshing underneath.
    Ticks(66);

    search->reject();
    EXPECT_EQ(searchPort.history.back(), nullptr);
    // The dialog is only scheduled for deletion when it closes; flushing the deferred deletes lets
    // findChild show that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Open<TFrmEquipSearch>(), nullptr) << "freed after closing";
}

TEST_F(FrmMainEquipmentTest, ClosingTheMainWindowMidSearchLeavesNoSearchBehind)
{
    Button("btnSearch")->click();
    auto* search = Open<TFrmEquipSearch>();
    ASSERT_NE(search, nullptr);
    // The dialog's own search button starts a bus search, which sets SearchMode to 0xFF.
    search->findChild<QPushButton*>(QStringLiteral("btnSearch"))->click();
    ASSERT_EQ(SearchMode, 0xFF);

    // Destroying the main window mid-search must reset SearchMode and clear the hooks. searchPort
    // is still alive at this point, because it belongs to the fixture.
    window.reset();
    EXPECT_EQ(SearchMode, 0);
    EXPECT_EQ(searchPort.history.back(), nullptr);
}

TEST_F(FrmMainEquipmentTest, AppendedUnitAppearsInTheTree)
{
    Button("btnNew")->click();
    auto* add = Open<TFrmNewEquip>();
    ASSERT_NE(add, nullptr);
    Quiet(add);
    add->findChild<QLineEdit*>(QStringLiteral("edtEquipName"))->setText("Hall B");
    auto* box = add->findChild<QComboBox*>(QStringLiteral("cbxAddr"));
    // Picks the address by its text, so the new unit gets address 20.
    box->setCurrentIndex(box->findText("20"));
    add->findChild<QPushButton*>(QStringLiteral("btnNew"))->click();

    // The three listed units plus the new one make four, and the new unit is appended at index 3.
    ASSERT_EQ(Tree()->topLevelItemCount(), 4);
    EXPECT_EQ(Tree()->topLevelItem(3)->text(0), "Hall B");
    EXPECT_EQ(EquipmentList.Entries[3].Address, 20);
}

TEST_F(FrmMainEquipmentTest, PropertyRenamesTheSelectedUnit)
{
    // A page node of the second unit stands for that unit.
    Tree()->setCurrentItem(Tree()->topLevelItem(1)->child(1));
    Button("btnProperty")->click();
    auto* prop = Open<TFrmProperty>();
    ASSERT_NE(prop, nullptr);
    Quiet(prop);
    // 3 is the second unit's own node index; its page node is 5 (see the tree-click cases), so the
    // dialog resolves the page node to its unit.
    EXPECT_EQ(prop->FPropNodeIndex, 3);
    auto* name = prop->findChild<QLineEdit*>(QStringLiteral("edtEquipName"));
    EXPECT_EQ(name->text(), "UPS-2");
    name->setText("Server room");
    prop->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();

    EXPECT_EQ(Tree()->topLevelItem(1)->text(0), "Server room");
    // Renaming keeps the unit's address at 2.
    EXPECT_EQ(EquipmentList.Entries[1].Address, 2);
}

} // namespace
} // namespace pellor::testing
