// The data page keeps its place: no hole where a protocol hides a panel, and nothing moves when
// the language changes.
#include <QAction>
#include <QGroupBox>
#include <QLayout>
#include <QTabWidget>

#include "main_window_fixture.h"

namespace pellor::testing {
namespace {

class DataPageLayoutTest : public MainWindowTest
{
protected:
    // Gives a widget's rectangle in window coordinates, so widgets in different layouts can be
    // compared. A missing name fails the test and yields an empty QRect.
    QRect Place(const char* name)
    {
        QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w ? QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()) : QRect();
    }
    // Events are processed, the layout is forced to recompute, then events are processed again, so
    // geometry is settled before places are read.
    void Settle()
    {
        QApplication::processEvents();
        window->layout()->activate();
        QApplication::processEvents();
    }
};

// Protocol 0 shows the capacity panel, 1 hides it and 2 shows it again. Places are compared as
// offsets from stOutputFreqPanel because the whole page shifts.
TEST_F(DataPageLayoutTest, APanelTheProtocolHidesLeavesNoHole)
{
    window->show();
    PortInfo.Protocol = 0;
    window->ApplyProtocolLayout();
    Settle();
    const QRect capacityPlace = Place("stBattCapaPanel");
    const QRect firstPlace = Place("stOutputFreqPanel");

    PortInfo.Protocol = 1;
    window->ApplyProtocolLayout();
    Settle();
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("stBattCapaPanel"))->isHidden());
    // The tab bar goes too, so the page moves up: compare places within the grid.
    // The backup time moves up into the gap, right beside the panel before it.
    const QRect living = Place("stBattLivingTimePanel");
    const QRect before = Place("stBattChageCNPanel");
    EXPECT_EQ(living.top(), before.top());
    EXPECT_GT(living.left(), before.right());
    // A gap of at most 8 pixels allows layout spacing, but not an empty grid column.
    EXPECT_LE(living.left() - before.right(), 8) << "no column left empty between them";

    PortInfo.Protocol = 2;
    window->ApplyProtocolLayout();
    Settle();
    EXPECT_EQ(Place("stBattCapaPanel").topLeft() - Place("stOutputFreqPanel").topLeft(),
              capacityPlace.topLeft() - firstPlace.topLeft())
        << "and back when the capacity returns";
    // PortInfo is global, so protocol 0 is restored for other tests.
    PortInfo.Protocol = 0;
}

TEST_F(DataPageLayoutTest, ALanguageSwitchMovesNothing)
{
    window->show();
    PortInfo.Protocol = 0;
    window->ApplyProtocolLayout();
    const char* watched[] = {"stOutputFreqPanel", "stDCInputVPPanel",     "stDCInputVNPanel",  "stBattTempPanel",
                             "stBattChageCPPanel", "stBattChageCNPanel", "stBattCapaPanel",   "stBattLivingTimePanel",
                             "grpSwitch",          "grpAlarm",           "stInputPowerSupply"};
    // Each pass triggers one language action, records the watched places, triggers the other
    // action, and expects every place unchanged. The second pass runs the switch the other way.
    for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(language));
        (language == 1 ? Control<QAction>("mni402") : Control<QAction>("mni401"))->trigger();
        Settle();
        std::vector<QRect> before;
        for (const char* name : watched)
            before.push_back(Place(name));
        (language == 1 ? Control<QAction>("mni401") : Control<QAction>("mni402"))->trigger();
        Settle();
        for (std::size_t i = 0; i < std::size(watched); ++i)
            EXPECT_EQ(Place(watched[i]), before[i]) << watched[i];
    }
}

}  // namespace
}  // namespace pellor::testing
