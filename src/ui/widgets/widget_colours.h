#pragma once
// The colours the display widgets share, the meanings taken from the main window's palette.
// Colour carries meaning only: green normal, amber warning, red fault, grey unknown or idle,
// blue information; everything else neutral.
#include <QColor>

#include "ui/common/palette.h"

namespace pellor::colours {

inline const QColor kNormal = Palette::Normal;       // green
inline const QColor kNormalLight{0x9F, 0xD4, 0xAD};  // green, energised but idle
inline const QColor kFlowDash{0xD8, 0xF5, 0xDF};     // moving dashes on a green path
inline const QColor kWarning = Palette::Warning;     // amber
inline const QColor kFault = Palette::Alarm;         // red
inline const QColor kFaultFill{0xFC, 0xE4, 0xE2};
inline const QColor kInfo = Palette::Info;    // blue
inline const QColor kIdle = Palette::NoComm;  // grey: inactive path, unknown state
inline const QColor kIdleLight{0xD5, 0xDA, 0xDF};

// Gauge sections keep their given colours, tuned to read well on a light dial.
inline const QColor kSectionYellow{0xF0, 0xC4, 0x19};
inline const QColor kSectionGreen{0x3B, 0xA5, 0x5C};
inline const QColor kSectionRed{0xD6, 0x45, 0x41};

// Trend series: phase A red, B green, C blue.
inline const QColor kPhaseA{0xD6, 0x45, 0x41};
inline const QColor kPhaseB{0x2E, 0x9D, 0x4A};
inline const QColor kPhaseC{0x2F, 0x6F, 0xB7};

inline const QColor kInk = Palette::Ink;             // main text and pointer
inline const QColor kInkSecondary = Palette::Quiet;  // labels, units
inline const QColor kFace = Palette::Panel;          // dial and diagram faces
inline const QColor kFaceBorder = Palette::Border;
inline const QColor kSegmentOff{0xE4, 0xE7, 0xEA};

}  // namespace pellor::colours
