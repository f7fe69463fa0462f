#pragma once
// The power paths of the one-line diagram for each mimic picture: which lines carry the load
// (drawn bold and moving), which are energised but idle, and where the static switch stands.
#include <array>

#include "ui/widgets/mimic_logic.h"

namespace pellor {

// Points the lines of the diagram join.
enum class MimicNode { Mains, InputJunction, Rectifier, DcBus, Inverter, StaticSwitch, Load, Battery };

// Lines of the diagram, each drawn from the end power comes from to the end it goes to
// (the battery line in its charging direction).
enum class MimicLine {
    MainsIn,      // mains source to the input junction
    RectifierIn,  // input junction to the rectifier
    DcLink,       // rectifier to the DC bus
    InverterIn,   // DC bus to the inverter
    InverterOut,  // inverter to the static switch
    Bypass,       // input junction over the top to the static switch
    Output,       // static switch to the load
    Battery,      // DC bus down to the battery
    MaintBypass,  // mains to the load past the whole unit, through a hand-operated switch
};
constexpr int kMimicLineCount = 9;

enum class LineState { Off, Ready, Power };
enum class SwitchPosition { Open, Inverter, Bypass };

struct MimicLineEnds
{
    MimicNode From;
    MimicNode To;
};
MimicLineEnds LineEnds(MimicLine line);

struct MimicPaths
{
    std::array<LineState, kMimicLineCount> Lines{};
    SwitchPosition Switch = SwitchPosition::Open;
    bool BatteryDischarging = false;  // power on the battery line flows up from the battery
    bool BatteryTest = false;

    LineState operator[](MimicLine l) const { return Lines[static_cast<int>(l)]; }
    LineState& operator[](MimicLine l) { return Lines[static_cast<int>(l)]; }
};

MimicPaths PathsForPicture(MimicPicture picture);

}  // namespace pellor
