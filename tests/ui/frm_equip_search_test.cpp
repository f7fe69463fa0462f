/*
 * Tests the equipment search window on the EquipmentWindowTest fixture. Open builds
 * TFrmEquipSearch with two callbacks. The first records each TSearchHooks pointer the window
 * registers, which is itself on creation and null when it closes. The second counts list changes.
 * RunSearch stands in for the poll engine: it clicks Search, then calls NextSearchAddress until
 * the global SearchMode drops back to 0, and reports the chosen addresses as found. The tests
 * cover captions, the range boxes, search progress and stopping, moving found addresses into the
 * append grid, validation, appending to EquipmentList and its file, and one full search through
 * TPollEngine with a fake port.
 */
#include "ui/equipment/frm_equip_search.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <fstream>

#include "engine/fake_port.h"
#include "engine/poll_engine.h"
#include "equipment_window_fixture.h"
#include "protocol/device_table.h"
#include "protocol/modbus_codec.h"
#include "protocol/modbus_frame.h"

namespace pellor {
namespace {

using test::EquipmentWindowTest;

// Collects every list item's text in row order.
QStringList Items(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// True when some QLabel with non-empty text has the input as its buddy, meaning a visible text
// names that input.
bool HasLabel(QWidget& window, QWidget* input)
{
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == input && !label->text().isEmpty())
            return true;
    return false;
}

class FrmEquipSearchTest : public EquipmentWindowTest
{
protected:
    std::unique_ptr<TFrmEquipSearch> Open()
    {
        auto window = std::make_unique<TFrmEquipSearch>(
            [this](TSearchHooks* hooks) { registered.push_back(hooks); }, [this] { ++listChanges; });
        Record(*window);
        return window;
    }

    // The grid's rows as address and name texts, the trailing empty row included.
    static std::vector<std::pair<QString, QString>> Grid(TFrmEquipSearch& w)
    {
        auto* grid = Child<QTableWidget>(w, "grdAppend");
        std::vector<std::pair<QString, QString>> rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            // Cells never filled have no item and read as empty text.
            auto text = [&](int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
            rows.emplace_back(text(0), text(1));
        }
        return rows;
    }

    static void Type(TFrmEquipSearch& w, int row, int column, const QString& text)
    {
        auto* grid = Child<QTableWidget>(w, "grdAppend");
        // A QTableWidget cell has no item until one is set, so one is created before writing text.
        if (!grid->item(row, column))
            grid->setItem(row, column, new QTableWidgetItem);
        grid->item(row, column)->setText(text);
    }

    // What the poll engine does over a range, with the units that answer.
    static void RunSearch(TFrmEquipSearch& w, std::initializer_list<uint8_t> answering)
    {
        Child<QPushButton>(w, "btnSearch")->click();
        // SearchMode is checked again after each call, because the call that steps past the range
        // ends the search, and that address must not be reported.
        while (SearchMode != 0) {
            const uint8_t a = w.NextSearchAddress();
            if (SearchMode != 0 && std::find(answering.begin(), answering.end(), a) != answering.end())
                w.ReportFoundAddress(a);
        }
    }

    std::vector<TSearchHooks*> registered;
};

TEST_F(FrmEquipSearchTest, TextsInBothLanguages)
{
    struct Case
    {
        uint8_t language;
        const char* caption;
        const char* search;
        const char* clear;
        const char* append;
        const char* addr;
        const char* name;
    } cases[] = {
        {0, "Search Equipment", "Search", "Clear", "Append", "Addr", "Name"},
        {1, "设备搜索", "搜索", "清除", "添加", "地址", "设备名"},
    };
    for (const Case& c : cases) {
        Language = c.language;
        auto w = Open();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Child<QPushButton>(*w, "btnSearch")->text(), QString::fromUtf8(c.search));
        EXPECT_EQ(Child<QPushButton>(*w, "btnClear")->text(), QString::fromUtf8(c.clear));
        EXPECT_EQ(Child<QPushButton>(*w, "btnAdd")->text(), QString::fromUtf8(c.append));
        auto* grid = Child<QTableWidget>(*w, "grdAppend");
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QString::fromUtf8(c.addr));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.name));
        // Each input must be named by a label. Lists, buttons and the bar need an accessible name
        // instead.
        for (const char* input : {"seAddrS", "seAddrE", "grdAppend"})
            EXPECT_TRUE(HasLabel(*w, Child(*w, input))) << input << " has no label to name it";
        for (const char* input : {"lstSearched", "lstExist", "btnSelect1", "btnSelectAll", "PrgBarSearch"})
            EXPECT_FALSE(Child(*w, input)->accessibleName().isEmpty()) << input;
        EXPECT_FALSE(Child(*w, "CheckBox1")->isVisibleTo(w.get())) << "the name-by-address box stays hidden";
    }
}

TEST_F(FrmEquipSearchTest, RangeBoxesStayOrdered)
{
    auto w = Open();
    auto* first = Child<QSpinBox>(*w, "seAddrS");
    auto* last = Child<QSpinBox>(*w, "seAddrE");
    // The range starts at 1 to 16. The first box's maximum follows the last box's value, the last
    // box's minimum follows the first's, and 252 is the top.
    EXPECT_EQ(first->value(), 1);
    EXPECT_EQ(last->value(), 16);
    EXPECT_EQ(first->maximum(), 16);
    EXPECT_EQ(last->maximum(), 252);

    last->setValue(10);
    EXPECT_EQ(first->maximum(), 10);
    first->setValue(7);
    EXPECT_EQ(last->minimum(), 7);
    last->setValue(3); // below the first address: held at it
    EXPECT_EQ(last->value(), 7);
    last->setValue(252);
    first->setValue(252);
    EXPECT_EQ(first->value(), 252);
}

TEST_F(FrmEquipSearchTest, SearchRunsThroughTheHooksAndEndsCompleted)
{
    auto w = Open();
    ASSERT_EQ(registered, (std::vector<TSearchHooks*>{w.get()})) << "registered when created";
    w->show();
    Child<QSpinBox>(*w, "seAddrS")->setValue(5);
    Child<QSpinBox>(*w, "seAddrE")->setValue(7);
    auto* button = Child<QPushButton>(*w, "btnSearch");
    auto* bar = Child<QProgressBar>(*w, "PrgBarSearch");
    auto* finished = Child<QLabel>(*w, "txtFinished");

    button->click();
    // SearchMode is 0xFF while a search runs and 0 once it ends.
    EXPECT_EQ(SearchMode, 0xFF);
    EXPECT_EQ(button->text(), "Stop");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(finished->isVisible());
    EXPECT_FALSE(Child(*w, "seAddrS")->isEnabled()) << "the range is fixed while it is searched";

    // Each call returns the next address and moves the bar to it. An address reported twice is
    // listed once. The call after 7 returns 8, which lies past the range and completes the search.
    EXPECT_EQ(w->NextSearchAddress(), 5);
    EXPECT_EQ(bar->value(), 5);
    w->ReportFoundAddress(5);
    EXPECT_EQ(w->NextSearchAddress(), 6);
    EXPECT_EQ(w->NextSearchAddress(), 7);
    w->ReportFoundAddress(7);
    w->ReportFoundAddress(7);
    EXPECT_EQ(w->NextSearchAddress(), 8);

    EXPECT_EQ(SearchMode, 0);
    EXPECT_EQ(Items(Child<QListWidget>(*w, "lstSearched")), (QStringList{"5", "7"}));
    // The first found address is selected when the search ends.
    EXPECT_EQ(Child<QListWidget>(*w, "lstSearched")->currentRow(), 0);
    EXPECT_EQ(button->text(), "Search");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(finished->isVisible());
    EXPECT_EQ(finished->text(), "Search Completed !");
    EXPECT_FALSE(Child<QLabel>(*w, "lblNothingFound")->isVisible()) << "units were found";
}

TEST_F(FrmEquipSearchTest, ASearchThatFoundNothingSaysWhatItTriedAndWhatToCheck)
{
    // The hint quotes PortInfo: protocol 0 is named YD/T 1363, together with the 2400 baud rate
    // and the searched range.
    PortInfo.Protocol = 0;
    PortInfo.BaudRate = 2400;
    auto w = Open();
    w->show();
    Child<QSpinBox>(*w, "seAddrS")->setValue(3);
    Child<QSpinBox>(*w, "seAddrE")->setValue(4);
    Child<QPushButton>(*w, "btnSearch")->click();
    auto* hint = Child<QLabel>(*w, "lblNothingFound");
    EXPECT_FALSE(hint->isVisible()) << "not while it searches";
    // The calls return 3, then 4, then 5. The 5 ends the search with nothing found.
    while (w->NextSearchAddress() <= 4) {
    }
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().startsWith(
        QStringLiteral("No unit answered: tried YD/T 1363 at 2400 baud on addresses 3 to 4.")))
        << hint->text().toStdString();
    EXPECT_EQ(hint->accessibleName(), hint->text());
}

TEST_F(FrmEquipSearchTest, StopByHandLeavesFourBlanksAndCloseWaitsForIt)
{
    Language = 1;
    auto w = Open();
    w->show();
    auto* button = Child<QPushButton>(*w, "btnSearch");
    button->click();
    w->NextSearchAddress();

    // A close request during a search keeps the window open, shows one message and leaves it
    // registered.
    w->reject(); // Escape or the title bar's close
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages, (std::vector<QString>{QString::fromUtf8("请先停止搜索再关闭窗口!")}));
    EXPECT_EQ(registered.size(), 1u) << "still the engine's search window";

    button->click();
    EXPECT_EQ(SearchMode, 0);
    EXPECT_EQ(button->text(), QString::fromUtf8("搜索"));
    // A search stopped by hand leaves four spaces in place of the completion text.
    EXPECT_EQ(Child<QLabel>(*w, "txtFinished")->text(), "    ");

    w->reject();
    EXPECT_FALSE(w->isVisible());
    // Closing registers null exactly once. Destroying the window afterwards must not do it again.
    EXPECT_EQ(registered, (std::vector<TSearchHooks*>{w.get(), nullptr})) << "unregistered on closing";
    w.reset();
    EXPECT_EQ(registered.size(), 2u) << "no second unregistration";
}

TEST_F(FrmEquipSearchTest, DestroyedWhileSearchingEndsTheSearch)
{
    auto w = Open();
    Child<QPushButton>(*w, "btnSearch")->click();
    ASSERT_EQ(SearchMode, 0xFF);
    // Destroying the window mid-search sets SearchMode to 0 and registers null.
    w.reset();
    EXPECT_EQ(SearchMode, 0);
    EXPECT_EQ(registered.back(), nullptr);
}

TEST_F(FrmEquipSearchTest, MovesRefuseListedAndRepeatedAddresses)
{
    // Address 6 is already in the equipment list. The search then finds 5, 6 and 9, which become
    // rows 0 to 2.
    ListUnits({6});
    auto w = Open();
    EXPECT_EQ(Items(Child<QListWidget>(*w, "lstExist")), (QStringList{"6"}));
    Child<QSpinBox>(*w, "seAddrS")->setValue(5);
    Child<QSpinBox>(*w, "seAddrE")->setValue(9);
    RunSearch(*w, {5, 6, 9});
    auto* found = Child<QListWidget>(*w, "lstSearched");
    auto* one = Child<QPushButton>(*w, "btnSelect1");
    using Rows = std::vector<std::pair<QString, QString>>;

    found->setCurrentRow(1); // 6, listed
    one->click();
    // A listed address is refused with a message, and the grid keeps only its empty row.
    EXPECT_EQ(messages.back(), "This address is already exists !");
    EXPECT_EQ(Grid(*w), (Rows{{"", ""}}));

    found->setCurrentRow(2); // 9
    one->click();
    // A moved address also fills the name column with its own number.
    EXPECT_EQ(Grid(*w), (Rows{{"9", "9"}, {"", ""}}));
    one->click();
    // Moving the same address a second time is refused, and the grid is left unchanged.
    EXPECT_EQ(messages.back(), "You had appended this address to the list,not to append again");
    EXPECT_EQ(Grid(*w), (Rows{{"9", "9"}, {"", ""}}));

    // Move all clears the grid first, so 9 is not refused as a repeat. The listed 6 is skipped
    // without a message.
    Child<QPushButton>(*w, "btnSelectAll")->click();
    EXPECT_EQ(Grid(*w), (Rows{{"5", "5"}, {"9", "9"}, {"", ""}})) << "emptied first, listed 6 passed over";
    EXPECT_EQ(messages.size(), 2u) << "move all says nothing about listed addresses";

    Child<QPushButton>(*w, "btnClear")->click();
    EXPECT_EQ(Grid(*w), (Rows{{"", ""}}));
}

TEST_F(FrmEquipSearchTest, TypingIntoTheLastRowOpensANewOne)
{
    auto w = Open();
    using Rows = std::vector<std::pair<QString, QString>>;
    // Writing into the last row adds an empty row below it. Writing into a row that is not last
    // adds none.
    Type(*w, 0, 0, "12");
    EXPECT_EQ(Grid(*w), (Rows{{"12", ""}, {"", ""}}));
    Type(*w, 0, 1, "Hall");
    EXPECT_EQ(Grid(*w), (Rows{{"12", "Hall"}, {"", ""}}));
}

TEST_F(FrmEquipSearchTest, RefusedGridAppendsNothing)
{
    ListUnits({6});
    // The file is captured before any attempt so the test can show that no refused case writes it.
    const std::vector<uint8_t> before = FileBytes();
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> rows;
        const char* message;
        int row;
        int column;
    } cases[] = {
        {"empty grid", {}, "There are no equipment that can be appended", -1, -1},
        {"missing name",
         {{"10", "A"}, {"11", ""}},
         "Please set Equipment name for every Equipment in the list before append !",
         1,
         1},
        {"text address",
         {{"10", "A"}, {"ten", "B"}},
         "The address \"ten\" is not valid: it must be a number from 1 to 252 !",
         1,
         0},
        {"address 258",
         {{"258", "A"}},
         "The address \"258\" is not valid: it must be a number from 1 to 252 !",
         0,
         0},
        {"listed", {{"6", "A"}}, "This address is already exists !", 0, 0},
        {"twice",
         {{"10", "A"}, {"10", "B"}},
         "You had appended this address to the list,not to append again",
         1,
         0},
    };
    for (const Case& c : cases) {
        auto w = Open();
        int r = 0;
        for (const auto& [address, name] : c.rows) {
            Type(*w, r, 0, QString::fromUtf8(address));
            Type(*w, r, 1, QString::fromUtf8(name));
            ++r;
        }
        messages.clear();
        Child<QPushButton>(*w, "btnAdd")->click();
        EXPECT_EQ(messages, (std::vector<QString>{QString::fromUtf8(c.message)})) << c.what;
        // A refusal appends nothing, even the valid rows before the bad one, and does not announce
        // a list change.
        EXPECT_EQ(EquipmentList.Count, 1) << c.what;
        EXPECT_EQ(listChanges, 0) << c.what;
        EXPECT_EQ(Grid(*w).size(), c.rows.size() + 1) << c.what << ": the grid stays for mending";
        if (c.row >= 0) {
            auto* grid = Child<QTableWidget>(*w, "grdAppend");
            EXPECT_EQ(grid->currentRow(), c.row) << c.what;
            EXPECT_EQ(grid->currentColumn(), c.column) << c.what;
        }
    }
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(FrmEquipSearchTest, AppendStoresRowsSavesAndRefillsExisting)
{
    ListUnits({40});
    auto w = Open();
    Type(*w, 0, 0, "12");
    Type(*w, 0, 1, "Room 1"); // 6 bytes
    Type(*w, 1, 0, "3");
    Type(*w, 1, 1, QString::fromUtf8("机房"));
    Child<QPushButton>(*w, "btnAdd")->click();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(listChanges, 1);
    ASSERT_EQ(EquipmentList.Count, 3);
    // The list box shows addresses sorted by value. The grid shrinks back to its single empty row.
    EXPECT_EQ(Items(Child<QListWidget>(*w, "lstExist")), (QStringList{"3", "12", "40"})) << "sorted by value";
    EXPECT_EQ(Grid(*w).size(), 1u);

    // The file holds three 42-byte records padded with 0x0D. Byte 0 holds 3 × index (0, 3, 6),
    // byte 1 the address, and the name follows from byte 2.
    std::vector<uint8_t> expected(3 * 42, 0x0D);
    const auto record = [&](int i, uint8_t address, std::vector<uint8_t> name) {
        expected[42 * i] = static_cast<uint8_t>(3 * i);
        expected[42 * i + 1] = address;
        std::copy(name.begin(), name.end(), expected.begin() + 42 * i + 2);
    };
    // The existing unit comes first, then the new rows in grid order (12, then 3), not in sorted
    // order.
    record(0, 40, {'U', 'P', 'S', '-', '4', '0'});
    record(1, 12, {'R', 'o', 'o', 'm', ' ', '1'});
    // The non-ASCII name is stored as these four bytes.
    record(2, 3, {0xBB, 0xFA, 0xB7, 0xBF});
    EXPECT_EQ(FileBytes(), expected);
}

TEST_F(FrmEquipSearchTest, FullListSaysHowManyWereLeftOut)
{
    // A file with a repeated address leaves the list fuller than its free addresses suggest.
    for (int i = 0; i < 251; ++i)
        EquipmentList.Entries[EquipmentList.Count++].Address = 200;
    auto w = Open();
    Type(*w, 0, 0, "1");
    Type(*w, 0, 1, "a");
    Type(*w, 1, 0, "2");
    Type(*w, 1, 1, "b");
    Type(*w, 2, 0, "3");
    Type(*w, 2, 1, "c");
    Child<QPushButton>(*w, "btnAdd")->click();
    // Only address 1 is stored, and the message counts the 2 rows left out.
    EXPECT_EQ(EquipmentList.Count, 252);
    EXPECT_EQ(EquipmentList.Entries[251].Address, 1);
    EXPECT_EQ(messages,
              (std::vector<QString>{"The equipment list is full: 2 equipment were not appended !"}));
}

TEST_F(FrmEquipSearchTest, FailedSaveIsReportedAndTheTreeStillFollows)
{
    // A file where the Record folder should be: the save cannot succeed, whoever runs the test.
    std::filesystem::remove_all(RecordDir());
    std::ofstream(home.path() / "Record") << "not a folder";
    auto w = Open();
    Type(*w, 0, 0, "12");
    Type(*w, 0, 1, "Hall");
    Child<QPushButton>(*w, "btnAdd")->click();
    // The append holds in memory and the change callback still runs. Only the save fails, and that
    // is shown in one message.
    EXPECT_EQ(EquipmentList.Count, 1) << "the list keeps the unit";
    EXPECT_EQ(listChanges, 1) << "the tree is rebuilt all the same";
    ASSERT_EQ(messages.size(), 1u) << "the failure is said";
    EXPECT_FALSE(messages[0].isEmpty());
}

// A Modbus reply to the search probe (function 4, 14 registers) from the given address.
std::vector<uint8_t> ProbeReply(uint8_t address)
{
    // Byte count 28 is 14 registers of two bytes each, followed by 28 zero data bytes. The CRC is
    // appended low byte first.
    std::vector<uint8_t> frame{address, 0x04, 28};
    frame.resize(3 + 28, 0);
    const uint16_t crc = Crc16(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

TEST_F(FrmEquipSearchTest, EngineFindsUnitsThroughTheWindow)
{
    // A fresh PortInfo on protocol 2 matches the codec registered for protocol 2 below.
    PortInfo = TPortInfo{};
    PortInfo.Protocol = 2;
    InitDeviceTable();
    test::FakePort port;
    TPollEngine engine(port);
    TMModbus codec(TxBuffer.data(), RxBuffer.data());
    engine.SetCodec(2, &codec);
    engine.OpenCommPort();
    ASSERT_TRUE(engine.IsCommOpen());

    // Registration writes straight into the engine's SearchHooks, so the engine sees the window
    // from creation on.
    auto w =
        std::make_unique<TFrmEquipSearch>([&](TSearchHooks* hooks) { engine.SearchHooks = hooks; }, [] {});
    Record(*w);
    ASSERT_EQ(engine.SearchHooks, w.get());
    Child<QSpinBox>(*w, "seAddrS")->setValue(4);
    Child<QSpinBox>(*w, "seAddrE")->setValue(8);
    Child<QPushButton>(*w, "btnSearch")->click();

    std::vector<int> probed;
    // Each tick runs the engine's timer. When a frame goes out, its first byte is the probed
    // address, and only 5 and 7 get a reply. The 200-tick cap ends the loop if the search stalls.
    for (int tick = 0; tick < 200 && SearchMode != 0; ++tick) {
        const std::size_t sent = port.Sent.size();
        engine.Timer1Timer();
        if (port.Sent.size() == sent)
            continue;
        const uint8_t to = port.Sent.back()[0];
        probed.push_back(to);
        if (to == 5 || to == 7) {
            const std::vector<uint8_t> reply = ProbeReply(to);
            engine.Comm1ReceiveData(reply.data(), static_cast<uint16_t>(reply.size()));
        }
    }
    // Every address from 4 to 8 is probed once, in order. The unanswered 4, 6 and 8 do not stop
    // the search from moving on.
    EXPECT_EQ(probed, (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(SearchMode, 0);
    EXPECT_EQ(Items(Child<QListWidget>(*w, "lstSearched")), (QStringList{"5", "7"}));
    EXPECT_EQ(Child<QLabel>(*w, "txtFinished")->text(), "Search Completed !");

    // Accepting the window also unregisters it, leaving the engine with no search hooks.
    w->accept();
    EXPECT_EQ(engine.SearchHooks, nullptr);
    engine.CloseCommPort();
}

} // namespace
} // namespace pellor
