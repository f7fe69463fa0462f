// The main window while a lost port is being reopened: the port reads closed, and the status
// bar says when it is tried again.
#include <QLabel>
#include <QPushButton>

#include "main_window_fixture.h"

namespace pellor::testing {
namespace {

class PortRetryTest : public MainWindowTest
{
protected:
    QString Panel() const { return window->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(); }
    QString Button() const { return window->findChild<QPushButton*>(QStringLiteral("btnCom"))->text(); }
};

TEST_F(PortRetryTest, StatusBarSaysWhenTheLostPortIsTriedAgainInEitherLanguage)
{
    PortInfo.ComName = "COM4";
    port.open = false;
    port.reconnect = 8;
    Ticks(11);
    EXPECT_EQ(Panel(), QStringLiteral("Retrying COM4 in 8 s"));
    EXPECT_EQ(Button(), QStringLiteral("Open COM")) << "the port shows closed";

    Language = 1;
    window->ApplyLanguage();
    Ticks(11);
    EXPECT_EQ(Panel(), QString::fromUtf8("8 秒后重连COM4"));

    port.open = true;
    port.reconnect = -1;
    Ticks(11);
    EXPECT_EQ(Panel(), QString::fromUtf8("COM4  已开启"));
}

TEST_F(PortRetryTest, APortClosedWithoutRetryingReadsPlainlyClosed)
{
    port.open = false;
    Ticks(11);
    EXPECT_EQ(Panel(), QStringLiteral("COM is closed"));
}

} // namespace
} // namespace pellor::testing
