#pragma once
// A service aid for documentation and look checks: with PELLOR5000_SCREENSHOT=<file.png> the
// main window saves a picture of itself PELLOR5000_SCREENSHOT_AFTER seconds (default 10) after
// the start; PELLOR5000_SCREENSHOT_PAGE=data, sketch, graph or overview shows that page first.
namespace pellor {

class TFrmMain;

// Does nothing when the variable is not set.
void ScheduleScreenshotFromEnvironment(TFrmMain& window);

}  // namespace pellor
