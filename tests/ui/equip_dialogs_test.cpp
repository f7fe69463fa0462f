/*
 * Tests the append and property dialogs for equipment against the fixture's list in a temporary
 * app folder. Each dialog is built with a callback that counts list changes and a sink that
 * collects the texts a message box would show. The test fills the named controls and clicks a
 * named button, then checks the in-memory EquipmentList, the collected messages and the bytes of
 * the saved equipment file. From the expected bytes, each entry is 42 bytes. The second byte holds
 * the address, followed by 40 name bytes padded with 0x0D.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "equipment/equipment_lookup.h"
#include "equipment_window_fixture.h"
#include "ui/equipment/frm_new_equip.h"
#include "ui/equipment/frm_property.h"

namespace pellor {
namespace {

using test::EquipmentWindowTest;

// Builds names at and just past the 40-byte name limit. Each "机" takes two stored bytes, as the
// byte checks further on show.
QString Repeat(const char* piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += QString::fromUtf8(piece);
    return s;
}

class EquipDialogsTest : public EquipmentWindowTest
{
protected:
    // The change callback only counts calls, so a test can tell whether the list was reported as
    // changed.
    std::unique_ptr<TFrmNewEquip> OpenNew()
    {
        auto d = std::make_unique<TFrmNewEquip>([this] { ++listChanges; });
        Record(*d);
        return d;
    }
    std::unique_ptr<TFrmProperty> OpenProperty(int32_t node)
    {
        auto d = std::make_unique<TFrmProperty>(node, [this] { ++listChanges; });
        Record(*d);
        return d;
    }
    // An empty address selects index -1, meaning nothing chosen. findText also gives -1 for an
    // address that is not offered.
    static void Fill(QDialog& d, const QString& name, const QString& address)
    {
        Child<QLineEdit>(d, "edtEquipName")->setText(name);
        auto* box = Child<QComboBox>(d, "cbxAddr");
        box->setCurrentIndex(address.isEmpty() ? -1 : box->findText(address));
    }
};

TEST_F(EquipDialogsTest, AddOffersOnlyFreeAddresses)
{
    ListUnits({1, 3});
    auto d = OpenNew();
    auto* box = Child<QComboBox>(*d, "cbxAddr");
    // Addresses run 1 to 252. With 1 and 3 taken, 250 remain, the first being 2 and 4 and the last
    // 252.
    ASSERT_EQ(box->count(), 250);
    EXPECT_EQ(box->itemText(0), "2");
    EXPECT_EQ(box->itemText(1), "4");
    EXPECT_EQ(box->itemText(249), "252");
    EXPECT_EQ(box->currentIndex(), -1) << "nothing preselected";
    EXPECT_FALSE(box->isEditable());
}

// Cases are ordered so that an empty name is reported before a missing address, and a missing
// address before an overlong name.
TEST_F(EquipDialogsTest, AddChecksNameAndAddressInOrder)
{
    ListUnits({1});
    struct Case
    {
        const char* what;
        QString name;
        QString address;
        const char* message; // null: accepted
    } cases[] = {
        {"nothing", "", "", "Equipment Name is empty !"},
        {"empty name", "", "5", "Equipment Name is empty !"},
        {"no address", "Hall", "", "Equipment Address is empty !"},
        {"no address, long name", Repeat("x", 41), "", "Equipment Address is empty !"},
        {"41 bytes", Repeat("x", 41), "5", "Equipment name is too long !"},
        {"21 Chinese characters", Repeat("机", 21), "5", "Equipment name is too long !"},
        {"40 bytes", Repeat("x", 40), "5", nullptr},
        {"20 Chinese characters", Repeat("机", 20), "6", nullptr},
    };
    // Each case gets a new dialog, and the messages are cleared just before the click so only that
    // click's output is compared.
    for (const Case& c : cases) {
        auto d = OpenNew();
        d->show();
        Fill(*d, c.name, c.address);
        messages.clear();
        const int count = EquipmentList.Count;
        Child<QPushButton>(*d, "btnNew")->click();
        // A refused name leaves the dialog open and the list unchanged.
        if (c.message) {
            EXPECT_EQ(messages, (std::vector<QString>{QString::fromUtf8(c.message)})) << c.what;
            EXPECT_TRUE(d->isVisible()) << c.what << ": the dialog stays open";
            EXPECT_EQ(EquipmentList.Count, count) << c.what;
        } else {
            EXPECT_TRUE(messages.empty()) << c.what;
            EXPECT_EQ(d->result(), QDialog::Accepted) << c.what;
            // The first accepted case goes to Entries[1], after unit 1, and the second to
            // Entries[2].
            ASSERT_EQ(EquipmentList.Count, count + 1) << c.what;
        }
    }
    // The 40-byte names went in whole, without padding or terminator.
    EquipmentName xs;
    xs.fill('x');
    EXPECT_EQ(EquipmentList.Entries[1].Address, 5);
    EXPECT_EQ(EquipmentList.Entries[1].Name, xs);
    EXPECT_EQ(EquipmentList.Entries[2].Address, 6);
    // Twenty "机" fill all 40 name bytes as repeated pairs, with no padding left over.
    for (int i = 0; i < 40; i += 2)
        EXPECT_EQ(
            (std::pair<int, int>{EquipmentList.Entries[2].Name[i], EquipmentList.Entries[2].Name[i + 1]}),
            (std::pair<int, int>{0xBB, 0xFA}));
    EXPECT_EQ(listChanges, 2);
    // Three entries (unit 1 and the two accepted ones) of 42 bytes each makes 126 bytes.
    EXPECT_EQ(FileBytes().size(), 3u * 42);
}

TEST_F(EquipDialogsTest, AddStoresPaddedNameAndSaves)
{
    auto d = OpenNew();
    Fill(*d, "UPS", "9");
    Child<QPushButton>(*d, "btnNew")->click();
    // Three name letters, and the other 37 name bytes are 0x0D padding.
    std::vector<uint8_t> expected(42, 0x0D);
    expected[0] = 0;
    expected[1] = 9;
    expected[2] = 'U';
    expected[3] = 'P';
    expected[4] = 'S';
    EXPECT_EQ(FileBytes(), expected);
}

TEST_F(EquipDialogsTest, AddWithEveryAddressTakenEndsAtTheAddress)
{
    for (int a = 1; a <= 252; ++a)
        EquipmentList.Entries[EquipmentList.Count++].Address = static_cast<uint8_t>(a);
    auto d = OpenNew();
    // With all 252 addresses taken, nothing is offered, so only the address check can fail.
    EXPECT_EQ(Child<QComboBox>(*d, "cbxAddr")->count(), 0);
    Fill(*d, "Hall", "");
    Child<QPushButton>(*d, "btnNew")->click();
    EXPECT_EQ(messages, (std::vector<QString>{"Equipment Address is empty !"}));
}

TEST_F(EquipDialogsTest, AddToAFullListSaysSo)
{
    // Repeated addresses in a hand-made file: addresses are free but the list is full.
    for (int i = 0; i < 252; ++i)
        EquipmentList.Entries[EquipmentList.Count++].Address = 200;
    // With 252 entries all at address 200, address 7 is still offered, yet the append is refused
    // because of the count. The list is neither grown nor reported changed.
    auto d = OpenNew();
    d->show();
    Fill(*d, "Hall", "7");
    Child<QPushButton>(*d, "btnNew")->click();
    EXPECT_EQ(messages,
              (std::vector<QString>{"The equipment list is full: no more equipment can be appended !"}));
    EXPECT_EQ(EquipmentList.Count, 252);
    EXPECT_EQ(listChanges, 0);
}

TEST_F(EquipDialogsTest, PropertyShowsNameWithoutPaddingAndKeepsTheAddress)
{
    ListUnits({4, 9});
    // ListUnits numbers units into the tree, and node 3 is unit 9's node.
    auto d = OpenProperty(3); // the second unit's node
    EXPECT_EQ(Child<QLineEdit>(*d, "edtEquipName")->text(), "UPS-9");
    auto* box = Child<QComboBox>(*d, "cbxAddr");
    EXPECT_EQ(box->currentText(), "9");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(d->FPropNodeIndex, 3);

    // Saved first, so the file exists to compare with after OK.
    SaveEquipmentFile(EquipmentList, RecordDir());
    const std::vector<uint8_t> saved = FileBytes();
    // An unchanged OK still rewrites the file and calls the callback once.
    Child<QPushButton>(*d, "btnOK")->click();
    EXPECT_EQ(FileBytes(), saved) << "confirmed unchanged, the same 40 bytes";
    EXPECT_EQ(listChanges, 1);
}

TEST_F(EquipDialogsTest, PropertyKeepsALegacyNameOnAnUnchangedOk)
{
    ListUnits({4});
    // 39 letters and a lone GBK lead byte, as a byte cut by another program leaves a name.
    EquipmentList.Entries[0].Name.fill('x');
    EquipmentList.Entries[0].Name[39] = 0xBB;
    const EquipmentName legacy = EquipmentList.Entries[0].Name;
    auto d = OpenProperty(0);
    // The lone lead byte cannot be shown and appears as "?".
    EXPECT_EQ(Child<QLineEdit>(*d, "edtEquipName")->text(), Repeat("x", 39) + "?");
    // OK with the name left as shown keeps the stored bytes rather than re-encoding the "?" text.
    Child<QPushButton>(*d, "btnOK")->click();
    EXPECT_EQ(EquipmentList.Entries[0].Name, legacy);
    EXPECT_EQ(FileBytes()[2 + 39], 0xBB) << "the file keeps the stored byte";
}

TEST_F(EquipDialogsTest, PropertyRenamesAndRefusesBadNames)
{
    ListUnits({4, 9});
    struct Case
    {
        QString name;
        const char* message;
    } cases[] = {
        {"", "Equipment name is empty !"},
        {Repeat("x", 41), "Equipment name is too long !"},
        {Repeat("机", 21), "Equipment name is too long !"},
    };
    for (const Case& c : cases) {
        auto d = OpenProperty(0);
        d->show();
        Child<QLineEdit>(*d, "edtEquipName")->setText(c.name);
        messages.clear();
        Child<QPushButton>(*d, "btnOK")->click();
        // The property dialog's empty-name text has a lowercase "name", unlike the append
        // dialog's.
        EXPECT_EQ(messages, (std::vector<QString>{QString::fromUtf8(c.message)}));
        EXPECT_TRUE(d->isVisible());
    }
    auto d = OpenProperty(0);
    Child<QLineEdit>(*d, "edtEquipName")->setText(Repeat("机", 20));
    Child<QPushButton>(*d, "btnOK")->click();
    // Twenty "机" fill the name from byte 0 to byte 39. The address stays 4, because the property
    // dialog cannot change it.
    EXPECT_EQ(EquipmentList.Entries[0].Name[0], 0xBB);
    EXPECT_EQ(EquipmentList.Entries[0].Name[39], 0xFA);
    EXPECT_EQ(EquipmentList.Entries[0].Address, 4);
    // File byte 2 is the first name byte of the first entry.
    EXPECT_EQ(FileBytes()[2], 0xBB);
}

TEST_F(EquipDialogsTest, PropertyOfAPageNodeFindsNothing)
{
    ListUnits({4});
    // Node 1 is not a unit, so no entry is found and both fields stay empty.
    auto d = OpenProperty(1);
    EXPECT_TRUE(Child<QLineEdit>(*d, "edtEquipName")->text().isEmpty());
    EXPECT_TRUE(Child<QComboBox>(*d, "cbxAddr")->currentText().isEmpty());
}

TEST_F(EquipDialogsTest, TextsInBothLanguages)
{
    struct Case
    {
        uint8_t language;
        bool add;
        const char* caption;
        const char* confirmName;
        const char* confirm;
        const char* emptyName;
    } cases[] = {
        {0, true, "Append Equipment", "btnNew", "Append", "Equipment Name is empty !"},
        {1, true, "添加要监控的设备", "btnNew", "添加", "设备名不能为空"},
        {0, false, "Equipment Property", "btnOK", "OK", "Equipment name is empty !"},
        {1, false, "设备属性", "btnOK", "确定", "设备名不能为空"},
    };
    ListUnits({4});
    for (const Case& c : cases) {
        // Language 0 gives the English texts and 1 the Chinese ones. Each dialog is built after it
        // is set.
        Language = c.language;
        std::unique_ptr<QDialog> d;
        if (c.add)
            d = OpenNew();
        else
            d = OpenProperty(0);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Child<QPushButton>(*d, c.confirmName)->text(), QString::fromUtf8(c.confirm));
        EXPECT_EQ(Child<QPushButton>(*d, "btnCancel")->text(),
                  QString::fromUtf8(c.language == 1 ? "取消" : "Cancel"));
        // Both inputs are named by their labels.
        for (const char* input : {"edtEquipName", "cbxAddr"}) {
            bool labelled = false;
            for (const QLabel* label : d->findChildren<QLabel*>())
                labelled = labelled || (label->buddy() == Child(*d, input) && !label->text().isEmpty());
            EXPECT_TRUE(labelled) << input;
        }
        // Clearing the name and confirming shows the empty-name message in the dialog's language.
        Child<QLineEdit>(*d, "edtEquipName")->clear();
        messages.clear();
        Child<QPushButton>(*d, c.confirmName)->click();
        EXPECT_EQ(messages, (std::vector<QString>{QString::fromUtf8(c.emptyName)})) << c.caption;
    }
}

TEST_F(EquipDialogsTest, CancelChangesNothing)
{
    ListUnits({4});
    const std::vector<uint8_t> before = FileBytes();
    auto d = OpenNew();
    Fill(*d, "Hall", "5");
    Child<QPushButton>(*d, "btnCancel")->click();
    // Cancel rejects the dialog. The count, the file and the change counter stay as they were.
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(EquipmentList.Count, 1);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(listChanges, 0);
}

} // namespace
} // namespace pellor
