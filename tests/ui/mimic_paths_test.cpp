#include "ui/widgets/mimic_paths.h"

#include <gtest/gtest.h>

#include <set>

namespace pellor {
namespace {

using L = MimicLine;
using N = MimicNode;

// Nodes that power reaches from a source along lines carrying the load, in their flow direction.
std::set<N> ReachedFrom(const MimicPaths& paths, N source)
{
    std::set<N> reached{source};
    bool grew = true;
    while (grew) {
        grew = false;
        for (int i = 0; i < kMimicLineCount; ++i) {
            const auto line = static_cast<L>(i);
            if (paths[line] != LineState::Power)
                continue;
            MimicLineEnds e = LineEnds(line);
            if (line == L::Battery && paths.BatteryDischarging)
                std::swap(e.From, e.To);
            if (reached.count(e.From) && reached.insert(e.To).second)
                grew = true;
        }
    }
    return reached;
}

struct PictureCase
{
    MimicPicture picture;
    bool loadFed;
    N source;  // where the load's power comes from, when fed
    SwitchPosition sw;
};

TEST(MimicPaths, EachPictureFeedsTheLoadFromItsSource)
{
    using P = MimicPicture;
    const PictureCase cases[] = {
        {P::None, false, N::Mains, SwitchPosition::Open},
        {P::Standby, false, N::Mains, SwitchPosition::Open},
        {P::Fault, false, N::Mains, SwitchPosition::Open},
        {P::Online, true, N::Mains, SwitchPosition::Inverter},
        {P::Bypass, true, N::Mains, SwitchPosition::Bypass},
        {P::Economy, true, N::Mains, SwitchPosition::Bypass},
        {P::Battery, true, N::Battery, SwitchPosition::Inverter},
        {P::BatteryTest, true, N::Battery, SwitchPosition::Inverter},
    };
    for (const PictureCase& c : cases) {
        const MimicPaths paths = PathsForPicture(c.picture);
        const std::set<N> fromMains = ReachedFrom(paths, N::Mains);
        const std::set<N> fromBattery = ReachedFrom(paths, N::Battery);
        const bool fed = fromMains.count(N::Load) || fromBattery.count(N::Load);
        EXPECT_EQ(fed, c.loadFed) << "picture " << int(c.picture);
        if (c.loadFed) {
            const std::set<N>& reached = c.source == N::Mains ? fromMains : fromBattery;
            EXPECT_TRUE(reached.count(N::Load)) << "picture " << int(c.picture);
        }
        EXPECT_EQ(paths.Switch, c.sw) << "picture " << int(c.picture);
        EXPECT_NE(paths[L::MaintBypass], LineState::Power) << "the maintenance bypass is never drawn closed";

        // No line is drawn carrying power that no source feeds.
        for (int i = 0; i < kMimicLineCount; ++i) {
            const auto line = static_cast<L>(i);
            if (paths[line] != LineState::Power)
                continue;
            MimicLineEnds e = LineEnds(line);
            if (line == L::Battery && paths.BatteryDischarging)
                std::swap(e.From, e.To);
            EXPECT_TRUE(fromMains.count(e.From) || fromBattery.count(e.From))
                << "picture " << int(c.picture) << " line " << i << " carries power from nowhere";
        }
    }
}

TEST(MimicPaths, ModeGroupsDifferWhereTheyShould)
{
    // The switch blade must sit on the input that carries the load.
    for (MimicPicture p : {MimicPicture::Online, MimicPicture::Battery, MimicPicture::BatteryTest}) {
        EXPECT_EQ(PathsForPicture(p)[L::InverterOut], LineState::Power);
        EXPECT_NE(PathsForPicture(p)[L::Bypass], LineState::Power);
    }
    for (MimicPicture p : {MimicPicture::Bypass, MimicPicture::Economy})
        EXPECT_NE(PathsForPicture(p)[L::InverterOut], LineState::Power);

    // Economy differs from bypass by the inverter standing ready.
    EXPECT_EQ(PathsForPicture(MimicPicture::Economy)[L::InverterOut], LineState::Ready);
    EXPECT_EQ(PathsForPicture(MimicPicture::Bypass)[L::InverterOut], LineState::Off);

    // A battery test keeps mains at hand; a battery mode has none.
    EXPECT_TRUE(PathsForPicture(MimicPicture::BatteryTest).BatteryTest);
    EXPECT_NE(PathsForPicture(MimicPicture::BatteryTest)[L::MainsIn], LineState::Off);
    EXPECT_EQ(PathsForPicture(MimicPicture::Battery)[L::MainsIn], LineState::Off);

    // Unknown state: nothing energised at all.
    const MimicPaths none = PathsForPicture(MimicPicture::None);
    for (LineState s : none.Lines)
        EXPECT_EQ(s, LineState::Off);
}

}  // namespace
}  // namespace pellor
