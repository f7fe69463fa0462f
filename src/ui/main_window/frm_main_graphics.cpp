// The graphical side of the main window's refresh: the voltage gauges, load bars and trend
// charts of the data and graph pages, and the mode pictures and battery pipe of the sketch
// page. Their widgets live in the hosts named after them (iAGInPutV_A ... iAGOutPutV_C,
// iLedBarA ... iLedBarC, Chart1, Chart2, mimicHost); the refresh calls these in its order.
#include "ui/main_window/frm_main.h"

namespace pellor {

void TFrmMain::RefreshInputGraphics(const DeviceRecord&)
{
    // Input gauges and one point on Chart1 go here.
}

void TFrmMain::RefreshOutputGraphics(const DeviceRecord&)
{
    // Output gauges, load bars and one point on Chart2 go here.
}

void TFrmMain::ShowModeAnimation(int32_t)
{
    // First mimic step: the picture and stComStatus for the unit's mode.
}

void TFrmMain::RefreshMimicAndPipe(const DeviceRecord&)
{
    // Second mimic step (FLastMimicMode) and the battery power-flow pipe.
}

void TFrmMain::ApplyGraphicsLanguage()
{
    // Titles and captions that the graphics widgets draw themselves.
}

}  // namespace pellor
