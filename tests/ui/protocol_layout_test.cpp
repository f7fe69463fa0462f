/*
 * Checks how a protocol number becomes a layout decision and how that decision lands on real Qt
 * widgets. The table test calls ProtocolLayoutFor directly. The widget fixture builds a small
 * shown window with a two-page tab widget, a label and two panels, and bundles them into
 * ProtocolLayoutTargets for ApplyProtocolLayout. The tests then read the label text, visibility
 * and current tab back from the widgets, and a null target is expected to be skipped.
 */
#include "ui/widgets/protocol_layout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "widget_test_app.h"

namespace pellor {
namespace {

TEST(ProtocolLayout, DecisionPerProtocol)
{
    // One row of expectations: the protocol, the label it should produce, whether panels change at
    // all, and three visibility flags that only count when they do.
    struct Case
    {
        int protocol;
        const char* label;
        bool changes;
        bool capacity;
        bool backup;
        bool tabs;
    };
    // Protocols 4 and 200 leave the panels alone, so their last three flags are never checked;
    // protocol 1 is the only row that hides capacity and tabs.
    const Case cases[] = {
        {0, "0", true, true, true, true},  {1, "1", true, false, true, false},
        {2, "2", true, true, true, true},  {3, "3", true, true, true, true},
        {4, "4", false, true, true, true}, {200, "200", false, true, true, true},
    };
    for (const Case& c : cases) {
        const ProtocolLayout l = ProtocolLayoutFor(c.protocol);
        EXPECT_EQ(l.ProtocolLabel, QString::fromLatin1(c.label));
        EXPECT_EQ(l.ChangesPanels, c.changes) << c.protocol;
        // When the layout does not change panels, its visibility flags carry no meaning, so
        // comparing them would test nothing.
        if (!c.changes)
            continue;
        EXPECT_EQ(l.BattCapacityVisible, c.capacity) << c.protocol;
        EXPECT_EQ(l.BackupTimeVisible, c.backup) << c.protocol;
        EXPECT_EQ(l.TabsReachable, c.tabs) << c.protocol;
    }
}

class ProtocolLayoutWidgets : public ::testing::Test
{
protected:
    // EnsureQtApp must run before any widget is made; widgets parented to window go with it when
    // the unique_ptr is destroyed, and addTab hands the pages to the tab widget.
    void SetUp() override
    {
        test::EnsureQtApp();
        window = std::make_unique<QWidget>();
        tabs = new QTabWidget(window.get());
        dataPage = new QWidget;
        sketchPage = new QWidget;
        tabs->addTab(dataPage, QStringLiteral("Data"));
        tabs->addTab(sketchPage, QStringLiteral("Sketch Map"));
        label = new QLabel(window.get());
        capacity = new QWidget(window.get());
        backup = new QWidget(window.get());
        // Hiding this before show means its visibility later reflects only what
        // ApplyProtocolLayout did.
        backup->hide();  // hidden when the window is created
        // Children report isVisible false until their top-level window is shown, so every
        // visibility check below needs this.
        window->show();
        // Order is label, capacity panel, backup panel, tab widget, data page;
        // MissingTargetsAreSkipped fills the same aggregate positionally.
        targets = {label, capacity, backup, tabs, dataPage};
    }

    std::unique_ptr<QWidget> window;
    QTabWidget* tabs = nullptr;
    QWidget* dataPage = nullptr;
    QWidget* sketchPage = nullptr;
    QLabel* label = nullptr;
    QWidget* capacity = nullptr;
    QWidget* backup = nullptr;
    ProtocolLayoutTargets targets;
};

TEST_F(ProtocolLayoutWidgets, ZiruvoShowsOnlyTheDataPageAndNoCapacity)
{
    // Starting on the sketch page shows that protocol 1 actively switches back to the data page.
    tabs->setCurrentWidget(sketchPage);
    ApplyProtocolLayout(targets, 1);
    EXPECT_EQ(label->text(), QStringLiteral("1"));
    EXPECT_FALSE(capacity->isVisible());
    EXPECT_TRUE(backup->isVisible());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(tabs->currentWidget(), dataPage);

    // A second protocol on the same targets must restore what the first one hid.
    ApplyProtocolLayout(targets, 2);  // after the parameter dialog changed the protocol
    EXPECT_EQ(label->text(), QStringLiteral("2"));
    EXPECT_TRUE(capacity->isVisible());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
}

TEST_F(ProtocolLayoutWidgets, UnknownProtocolChangesOnlyTheLabel)
{
    ApplyProtocolLayout(targets, 7);
    EXPECT_EQ(label->text(), QStringLiteral("7"));
    EXPECT_FALSE(backup->isVisible()) << "the backup-time panel stays hidden for protocols above 3";
    EXPECT_TRUE(capacity->isVisible());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
}

TEST_F(ProtocolLayoutWidgets, MissingTargetsAreSkipped)
{
    ApplyProtocolLayout(ProtocolLayoutTargets{}, 1);  // must not crash
    ApplyProtocolLayout({label, nullptr, nullptr, nullptr, nullptr}, 3);
    EXPECT_EQ(label->text(), QStringLiteral("3"));
}

}  // namespace
}  // namespace pellor
