/*
 * Drives TMimicPanel the way the main window does, with one ShowModeAnimation and one
 * ShowMimicState call per refresh of a DeviceRecord, and checks what the panel derives from the
 * record. It checks the status text, the diagram picture, the pipe flow, the failed blocks and
 * whether the diagram animates. Language is a global that tests switch, so the fixture saves it,
 * forces English (0) before each test and restores it afterwards. FLastMimicMode lives in the
 * fixture so that it carries over between the refreshes of one test.
 */
#include "ui/widgets/mimic_panel.h"

#include <gtest/gtest.h>

#include "state/user_params.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

class MimicPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Widgets can only be built once a Qt application object exists.
        test::EnsureQtApp();
        savedLanguage = Language;
        Language = 0;
    }
    void TearDown() override { Language = savedLanguage; }

    // One full refresh of the main window, as far as the mimic takes part in it.
    void Refresh(TMimicPanel& panel, const DeviceRecord& rec, uint8_t protocol = 2)
    {
        // protocol defaults to 2, the protocol under which the pipe is drawn; passing 1 hides it,
        // as the pipe test checks.
        panel.ShowModeAnimation(rec.Mode, rec.Status.RecState1);
        panel.ShowMimicState(rec, protocol, FLastMimicMode);
    }

    uint8_t savedLanguage = 0;
    // Handed to every ShowMimicState call of a test and kept between them, never reset inside a
    // test.
    uint8_t FLastMimicMode = 0;
};

TEST_F(MimicPanelTest, StatusTextFollowsBothStepsInEitherLanguage)
{
    TMimicPanel panel;
    DeviceRecord rec;
    rec.LinkState = kLinkOk;
    rec.Mode = 4;
    // With the link up, mode 4 gives the Online text and picture.
    Refresh(panel, rec);
    EXPECT_EQ(panel.statusText(), QStringLiteral("Online"));
    EXPECT_EQ(panel.diagram()->picture(), MimicPicture::Online);

    rec.LinkState = kLinkError;
    // With a link error the text reports the lost link while the picture falls back to Standby, so
    // text and picture are not derived from one value.
    Refresh(panel, rec);
    EXPECT_EQ(panel.statusText(), QStringLiteral("Communication lost"));
    EXPECT_EQ(panel.diagram()->picture(), MimicPicture::Standby);

    // Only the global is switched, not applyLanguage: the next refresh alone must produce the
    // Chinese text.
    Language = 1;
    Refresh(panel, rec);
    EXPECT_EQ(panel.statusText(), QString::fromUtf8("市电状态"));
    EXPECT_EQ(panel.diagram()->picture(), MimicPicture::Online);

    rec.LinkState = kLinkLost;
    rec.Mode = -1;
    // Two refreshes in a row with a lost link and mode -1 must settle on no picture at all.
    Refresh(panel, rec);
    Refresh(panel, rec);
    EXPECT_EQ(panel.statusText(), QString::fromUtf8("通讯中断"));
    EXPECT_EQ(panel.diagram()->picture(), MimicPicture::None);
}

TEST_F(MimicPanelTest, LanguageSwitchRewritesTheStatusAtOnce)
{
    TMimicPanel panel;
    DeviceRecord rec;
    rec.Mode = 5;
    Refresh(panel, rec);
    ASSERT_EQ(panel.statusText(), QStringLiteral("Battery Status"));
    Language = 1;
    // No refresh follows: applyLanguage must rewrite the shown text by itself.
    panel.applyLanguage(TLanguage::Chinese);
    EXPECT_EQ(panel.statusText(), QString::fromUtf8("电池状态"));
}

TEST_F(MimicPanelTest, PipeAndFailedBlocksComeFromTheRecord)
{
    TMimicPanel panel;
    DeviceRecord rec;
    rec.Mode = 5;
    rec.Status.RecState1 = 0x1004;  // discharging
    rec.Meas.BattChargeCurr = 10.7;
    // One inverter fault bit must light exactly the inverter block.
    rec.Status.INVFaultB2 = 0x0002;
    Refresh(panel, rec);
    const PipeFlow pipe = panel.diagram()->pipe();
    EXPECT_TRUE(pipe.Visible);
    EXPECT_TRUE(pipe.On);
    EXPECT_TRUE(pipe.Reversed);
    // With RecState1 0x1004 the pipe runs reversed, and the 10.7 charge current gives a 280 ms
    // step.
    EXPECT_EQ(pipe.IntervalMs, 280);
    EXPECT_EQ(panel.diagram()->failedBlocks(), unsigned(kInverterFailed));

    Refresh(panel, rec, 1);  // this protocol has no pipe
    EXPECT_FALSE(panel.diagram()->pipe().Visible);

    rec.LinkState = kLinkError;  // words of a device out of touch are not trusted
    Refresh(panel, rec);
    EXPECT_EQ(panel.diagram()->failedBlocks(), unsigned(kNoFailedBlock));
}

TEST_F(MimicPanelTest, AnimationRunsOnlyWhileShownAndSomethingMoves)
{
    TMimicPanel panel;
    DeviceRecord rec;
    rec.Mode = 4;
    Refresh(panel, rec);
    // A panel never shown must not start its timer, even though the Online picture moves.
    EXPECT_FALSE(panel.diagram()->isAnimating()) << "hidden: no timer";

    panel.show();
    EXPECT_TRUE(panel.diagram()->isAnimating());

    rec.LinkState = kLinkLost;
    rec.Mode = -1;
    Refresh(panel, rec);
    Refresh(panel, rec);  // all pictures hidden, pipe hidden
    EXPECT_FALSE(panel.diagram()->isAnimating());

    rec.LinkState = kLinkOk;
    rec.Mode = 1;  // standby: nothing carries the load ...
    rec.Status.RecState1 = 0x1000;
    rec.Meas.BattCurr = 30;
    Refresh(panel, rec);
    // Battery current alone does not animate: standby stops the pipe as well as the pictures.
    EXPECT_FALSE(panel.diagram()->pipe().On) << "standby stops the pipe's flow";
    EXPECT_FALSE(panel.diagram()->isAnimating());

    rec.Mode = 3;  // ... the bypass does
    Refresh(panel, rec);
    EXPECT_TRUE(panel.diagram()->isAnimating());
    panel.hide();
    // Hiding stops the timer even while the bypass picture still moves.
    EXPECT_FALSE(panel.diagram()->isAnimating());
}

}  // namespace
}  // namespace pellor
