/*
 * Gives each diagram line its two end nodes, and each picture the state of every line, the static
 * switch position and the battery flags. PathsForPicture starts from a default MimicPaths, with
 * every line Off and the switch Open, and raises only the lines the picture uses. None and Fault
 * therefore keep every line Off. No picture ever sets MaintBypass.
 */
#include "ui/widgets/mimic_paths.h"

namespace pellor {

MimicLineEnds LineEnds(MimicLine line)
{
    using N = MimicNode;
    switch (line) {
    case MimicLine::MainsIn:
        return {N::Mains, N::InputJunction};
    case MimicLine::RectifierIn:
        return {N::InputJunction, N::Rectifier};
    case MimicLine::DcLink:
        return {N::Rectifier, N::DcBus};
    case MimicLine::InverterIn:
        return {N::DcBus, N::Inverter};
    case MimicLine::InverterOut:
        return {N::Inverter, N::StaticSwitch};
    case MimicLine::Bypass:
        return {N::InputJunction, N::StaticSwitch};
    case MimicLine::Output:
        return {N::StaticSwitch, N::Load};
    case MimicLine::Battery:
        return {N::DcBus, N::Battery};
    case MimicLine::MaintBypass:
        return {N::Mains, N::Load};
    }
    // A value outside the enum gets a zero-length line from Mains to Mains.
    return {N::Mains, N::Mains};
}

MimicPaths PathsForPicture(MimicPicture picture)
{
    using L = MimicLine;
    MimicPaths p;
    // Lines not named stay Off. If a line were named twice, the later set would win.
    auto set = [&p](LineState s, std::initializer_list<L> lines) {
        for (L l : lines)
            p[l] = s;
    };
    switch (picture) {
    case MimicPicture::None:
        break;
    case MimicPicture::Standby:
        // Mains present and the rectifier running, nothing on the output.
        set(LineState::Ready, {L::MainsIn, L::RectifierIn, L::DcLink});
        break;
    case MimicPicture::Online:
        set(LineState::Power,
            {L::MainsIn, L::RectifierIn, L::DcLink, L::InverterIn, L::InverterOut, L::Output});
        // The switch position tells the drawing which input the static switch connects to the
        // output.
        p.Switch = SwitchPosition::Inverter;
        break;
    case MimicPicture::Bypass:
        set(LineState::Power, {L::MainsIn, L::Bypass, L::Output});
        set(LineState::Ready, {L::RectifierIn, L::DcLink});
        p.Switch = SwitchPosition::Bypass;
        break;
    case MimicPicture::Economy:
        // The bypass carries the load while the double conversion stands ready to take over.
        set(LineState::Power, {L::MainsIn, L::Bypass, L::Output});
        set(LineState::Ready, {L::RectifierIn, L::DcLink, L::InverterIn, L::InverterOut});
        p.Switch = SwitchPosition::Bypass;
        break;
    case MimicPicture::Battery:
        set(LineState::Power, {L::Battery, L::InverterIn, L::InverterOut, L::Output});
        p.Switch = SwitchPosition::Inverter;
        // The battery line is drawn in its charging direction, so this flag reverses its flow.
        p.BatteryDischarging = true;
        break;
    case MimicPicture::BatteryTest:
        // The battery carries the load on purpose while mains stays at hand.
        set(LineState::Power, {L::Battery, L::InverterIn, L::InverterOut, L::Output});
        set(LineState::Ready, {L::MainsIn, L::RectifierIn, L::DcLink});
        p.Switch = SwitchPosition::Inverter;
        p.BatteryDischarging = true;
        p.BatteryTest = true;
        break;
    // Fault shows no powered path. Failed blocks reach the diagram separately, through
    // FailedBlocks.
    case MimicPicture::Fault:
        break;
    }
    return p;
}

}  // namespace pellor
