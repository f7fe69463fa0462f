/*
 * Checks the mimic decisions that need no widget. PictureForMode picks a picture from the mode and
 * RecState1, and a two-step refresh keeps the sketch in step with a device record. BatteryPipeFlow
 * sets the battery pipe's visibility, direction and pace, and FailedBlocks turns fault words into
 * block flags. The Sketch helper holds the view and FLastMimicMode across refreshes, and Refresh
 * always runs ShowModeAnimation before ApplyMimicMode. In these tests, what the second step shows
 * on a change gives way to the first step on the next refresh.
 */
#include "ui/widgets/mimic_logic.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

// Only mode 3 reads RecState1. It is Economy just when bits 9-10 are 01 and bits 11-12 are 10, as
// in 0x1200, which sets bits 12 and 9. 0x1000 lacks bit 9, 0x1A00 adds bit 11 and 0x1600 adds bit
// 10, and all of these give Bypass. Mode -1 gives None; every mode without a picture of its own, 0
// and 255 among them, gives Standby.
TEST(MimicPicture, PictureForEachMode)
{
    using P = MimicPicture;
    struct Case
    {
        int32_t mode;
        uint16_t recState1;
        P picture;
    };
    const Case cases[] = {
        {3, 0x1200, P::Economy},  // mains supply (bits 9-10 = 01) and economy bits (11-12 = 10)
        {3, 0x1000, P::Bypass},  {3, 0x0200, P::Bypass}, {3, 0x1A00, P::Bypass},  // bits 11-12 = 11
        {3, 0x1600, P::Bypass},                                                   // bits 9-10 = 11
        {4, 0x1200, P::Online},  {5, 0, P::Battery},     {6, 0, P::BatteryTest}, {8, 0, P::Economy},
        {11, 0, P::Fault},       {-1, 0x1200, P::None},  {1, 0, P::Standby},     {2, 0, P::Standby},
        {7, 0, P::Standby},      {9, 0, P::Standby},     {10, 0, P::Standby},    {18, 0, P::Standby},
        {255, 0, P::Standby},    {0, 0, P::Standby},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureForMode(c.mode, c.recState1), c.picture)
            << "mode " << c.mode << " RecState1 " << std::hex << c.recState1;
}

// A linked record with the given mode and every other field at its default.
DeviceRecord Communicating(int32_t mode)
{
    DeviceRecord rec;
    rec.LinkState = kLinkOk;
    rec.Mode = mode;
    return rec;
}

// The sketch page as the main window holds it: what is shown, and FLastMimicMode.
struct Sketch
{
    MimicView view;
    uint8_t FLastMimicMode = 0;
};

// One full refresh: the first step, then the second, as the main window runs them.
void Refresh(Sketch& sketch, const DeviceRecord& rec)
{
    ShowModeAnimation(sketch.view, rec.Mode, rec.Status.RecState1);
    // ApplyMimicMode compares the record's mode code with FLastMimicMode, changes the view only on
    // a difference, and stores the new code.
    ApplyMimicMode(sketch.view, sketch.FLastMimicMode, rec);
}

TEST(MimicSteps, StartsWithStandbyAndNoText)
{
    const MimicView view;
    EXPECT_EQ(view.Picture, MimicPicture::Standby);
    EXPECT_FALSE(view.HasText);
}

TEST(MimicSteps, CommunicationErrorShowsLostOnceThenTheLastModeAgain)
{
    Sketch s;
    MimicView& view = s.view;
    DeviceRecord rec = Communicating(4);
    Refresh(s, rec);
    EXPECT_EQ(view.Picture, MimicPicture::Online);
    EXPECT_EQ(view.TextCode, 4);
    EXPECT_EQ(s.FLastMimicMode, 4);

    // The mode stays 4, but the second step now sees code 18 and shows Standby with trimmed text
    // 18.
    rec.LinkState = kLinkError;  // values kept
    Refresh(s, rec);
    EXPECT_EQ(view.Picture, MimicPicture::Standby);
    EXPECT_EQ(view.TextCode, 18);
    EXPECT_TRUE(view.TrimText);

    Refresh(s, rec);  // the second step only acts on a change
    // The first step shows Online and text 4 again from the kept mode; FLastMimicMode is already
    // 18, so the second step leaves them.
    EXPECT_EQ(view.Picture, MimicPicture::Online);
    EXPECT_EQ(view.TextCode, 4);
    EXPECT_EQ(s.FLastMimicMode, 18);
}

TEST(MimicSteps, LostDeviceEndsWithAllPicturesHiddenAndCommunicationLost)
{
    Sketch s;
    MimicView& view = s.view;
    DeviceRecord rec = Communicating(5);
    Refresh(s, rec);
    ASSERT_EQ(view.Picture, MimicPicture::Battery);

    rec.LinkState = kLinkLost;
    rec.Mode = -1;  // cleared by the refresh of a lost device
    Refresh(s, rec);
    EXPECT_EQ(view.Picture, MimicPicture::Standby) << "the change itself is shown by the second step";
    EXPECT_EQ(view.TextCode, 18);

    // The code is still 18, so the second step does nothing, and the first step maps mode -1 to
    // None.
    Refresh(s, rec);
    EXPECT_EQ(view.Picture, MimicPicture::None);
    EXPECT_EQ(view.TextCode, 18);
}

TEST(MimicSteps, CommunicatingWithoutModeTakesTheWrappedByte)
{
    Sketch s;
    MimicView& view = s.view;
    // Mode -1 stored in a uint8_t wraps to 255. That differs from the starting 0, so the second
    // step acts and shows Standby with code 255.
    Refresh(s, Communicating(-1));
    EXPECT_EQ(s.FLastMimicMode, 255);
    EXPECT_EQ(view.Picture, MimicPicture::Standby);
    EXPECT_EQ(view.TextCode, 255);  // a code without text: the status reads empty
}

TEST(MimicSteps, EconomyUnderModeThreeSurvivesBothSteps)
{
    Sketch s;
    MimicView& view = s.view;
    DeviceRecord rec = Communicating(3);
    rec.Status.RecState1 = 0x1200;
    Refresh(s, rec);
    EXPECT_EQ(view.Picture, MimicPicture::Economy);
    // Still mode 3, so the second step stays idle; only the first step's reading of RecState1
    // turns the picture to Bypass.
    rec.Status.RecState1 = 0x1000;
    Refresh(s, rec);
    EXPECT_EQ(view.Picture, MimicPicture::Bypass);
}

struct PipeCase
{
    const char* what;
    uint8_t linkState;
    uint16_t recState1;
    uint16_t recAlarm1;
    double battCurr;
    double battChargeCurr;
    uint8_t protocol;
    // The mode passed to BatteryPipeFlow; modes 1, 9 and 11 stop the flow in the cases below.
    uint8_t lastMode;
    PipeFlow expected;  // Visible, On, Reversed, IntervalMs
};

TEST(BatteryPipe, VisibilityDirectionAndInterval)
{
    // Paces are worked from whole amperes. Reversed, the charge current gives 500 - 22 × A with a
    // floor of 60: 10.7 A gives 280, 19.99 A gives 82, and 20 A or more gives 60. Forward, the
    // battery current gives 500 - 4 × A with a floor of 20: 50.9 A gives 300 and 120 A gives
    // exactly 20. A pipe at rest keeps 500.
    const PipeCase cases[] = {
        // Discharging bits (2-5 of the low byte) reverse the flow; the charge current sets its pace.
        {"reversed 10.7 A", 0, 0x1004, 0, 0, 10.7, 2, 4, {true, true, true, 500 - 22 * 10}},
        {"reversed 35 A", 0, 0x1020, 0, 0, 35.0, 2, 4, {true, true, true, 60}},
        {"reversed 20 A", 0, 0x1008, 0, 0, 20.0, 2, 4, {true, true, true, 60}},
        {"reversed 19.99 A", 0, 0x1010, 0, 0, 19.99, 2, 4, {true, true, true, 500 - 22 * 19}},
        {"reversed 0.5 A", 0, 0x1004, 0, 0, 0.5, 2, 4, {true, true, true, 500}},
        {"reversed no current", 0, 0x103C, 0, 80, 0, 2, 4, {true, false, true, 500}},
        // Otherwise forward, paced by the battery current.
        {"forward no current", 0, 0x1000, 0, 0, 30, 2, 4, {true, false, false, 500}},
        {"forward 50.9 A", 0, 0x1000, 0, 50.9, 0, 2, 4, {true, true, false, 500 - 4 * 50}},
        {"forward 120 A", 0, 0x1000, 0, 120, 0, 3, 4, {true, true, false, 20}},
        {"forward 700 A", 0, 0x1000, 0, 700, 0, 0, 4, {true, true, false, 20}},
        {"bit 6 is not discharge", 0, 0x1040, 0, 12, 0, 2, 4, {true, true, false, 500 - 4 * 12}},
        {"negative current", 0, 0x1000, 0, -3, 0, 2, 4, {true, false, false, 500}},
        // Alarms and some modes stop the flow but keep the pipe.
        {"alarm bit 8", 0, 0x1004, 0x0100, 50, 10, 2, 4, {true, false, false, 500}},
        {"alarm bit 11", 0, 0x1000, 0x0800, 50, 10, 2, 4, {true, false, false, 500}},
        {"standby", 0, 0x1000, 0, 50, 10, 2, 1, {true, false, false, 500}},
        {"EPO", 0, 0x1000, 0, 50, 10, 2, 9, {true, false, false, 500}},
        {"fault", 0, 0x1000, 0, 50, 10, 2, 11, {true, false, false, 500}},
        // Hidden without communication, without the state bits, or for other protocols.
        {"link error", 1, 0x1000, 0, 50, 10, 2, 4, {false, false, false, 500}},
        {"lost", 2, 0x1000, 0, 50, 10, 2, 4, {false, false, false, 500}},
        {"bits 11-12 = 11", 0, 0x1800, 0, 50, 10, 2, 4, {false, false, false, 500}},
        {"bits 11-12 = 00", 0, 0x0004, 0, 50, 10, 2, 4, {false, false, false, 500}},
        {"protocol 1", 0, 0x1000, 0, 50, 10, 1, 4, {false, false, false, 500}},
        {"protocol 4", 0, 0x1000, 0, 50, 10, 4, 4, {false, false, false, 500}},
    };
    for (const PipeCase& c : cases) {
        // Each case starts from a default record, so only the listed fields vary; the pipe shows
        // for protocols 0, 2 and 3 here, and only when bits 11-12 of RecState1 are 10.
        DeviceRecord rec;
        rec.LinkState = c.linkState;
        rec.Status.RecState1 = c.recState1;
        rec.Status.RecAlarm1 = c.recAlarm1;
        rec.Meas.BattCurr = c.battCurr;
        rec.Meas.BattChargeCurr = c.battChargeCurr;
        const PipeFlow got = BatteryPipeFlow(rec, c.protocol, c.lastMode);
        EXPECT_EQ(got.Visible, c.expected.Visible) << c.what;
        EXPECT_EQ(got.On, c.expected.On) << c.what;
        EXPECT_EQ(got.Reversed, c.expected.Reversed) << c.what;
        EXPECT_EQ(got.IntervalMs, c.expected.IntervalMs) << c.what;
    }
}

TEST(FailedBlocks, FaultWordsPointAtTheirBlock)
{
    StatusBlock s;
    // A default StatusBlock reports no failed block, and flags from several fault words are
    // combined with OR.
    EXPECT_EQ(FailedBlocks(s), kNoFailedBlock);
    s.RecAlarm1 = 0xFFFF;  // alarms are no faults
    s.INVAlarm2 = 0xFFFF;
    EXPECT_EQ(FailedBlocks(s), kNoFailedBlock);
    // Bit 0 of RecFaultB2 alone is enough to mark the rectifier.
    s.RecFaultB2 = 0x0001;
    EXPECT_EQ(FailedBlocks(s), kRectifierFailed);
    s.INVFaultA1 = 0x8000;
    s.ECUFaultB1 = 0x0010;
    EXPECT_EQ(FailedBlocks(s), kRectifierFailed | kInverterFailed | kStaticSwitchFailed);
}

}  // namespace
}  // namespace pellor
