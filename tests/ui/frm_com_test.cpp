// The communication window is only a view of the host: it starts hidden, its console is the
// engine's trace view while it exists, and its going leaves the host polling.
#include "ui/frm_com.h"

#include "log/event_record.h"
#include "protocol/program_state.h"
#include "service/comm_host.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "widget_test_app.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pellor {
namespace {

class FrmComTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureQtApp();
        ResetProgramState();
        PortInfo.ComName = "COM0";
        RecInterval = 0;
    }
    void TearDown() override { ResetProgramState(); }

    test::LogCapture logs;
    test::ScopedEnv home{"PELLOR5000_HOME", logs.folder.path().string()};
};

TEST_F(FrmComTest, ViewsTheHostHiddenAndLeavesItRunning)
{
    TCommHost host;
    auto com = std::make_unique<TFrmCom>(host);
    EXPECT_FALSE(com->isVisible());
    EXPECT_EQ(com->objectName(), QStringLiteral("FrmCom"));
    EXPECT_NE(host.Engine().TraceView, nullptr);
    com.reset();
    EXPECT_EQ(host.Engine().TraceView, nullptr) << "the engine would call a console that is gone";
    EXPECT_TRUE(host.Timer1().isActive());
    EXPECT_EQ(logs.CommEvents(), (std::vector<std::pair<int, int>>{{0, kEventProgramStarted}}))
        << "the close belongs to the host";
}

TEST_F(FrmComTest, EscapeClosesTheConsoleAndGivesTheBusBack)
{
    TCommHost host;
    TFrmCom com(host);
    com.show();
    com.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&com));
    com.findChild<QRadioButton*>(QStringLiteral("rgSendModeManual"))->click();
    ASSERT_EQ(ManualMode, 0xFF);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &com, Qt::Key_Escape);
    EXPECT_FALSE(com.isVisible());
    EXPECT_EQ(ManualMode, 0) << "closed as by its title bar";
}

// A console that goes while showing in manual mode must not leave the bus without requests.
TEST_F(FrmComTest, AConsoleGoneWhileShowingGivesTheBusBack)
{
    TCommHost host;
    auto com = std::make_unique<TFrmCom>(host);
    com->show();
    com->findChild<QRadioButton*>(QStringLiteral("rgSendModeManual"))->click();
    ASSERT_EQ(ManualMode, 0xFF);
    ASSERT_TRUE(host.Engine().TraceVisible());
    com.reset();
    EXPECT_EQ(ManualMode, 0);
    EXPECT_FALSE(host.Engine().TraceVisible());
}

}  // namespace
}  // namespace pellor
