#pragma once
// The few colours of the windows; each one stands for a meaning, everything else is neutral.
#include <QColor>

namespace pellor::Palette {

inline const QColor Normal{0x2e, 0x9d, 0x47};     // green: normal
inline const QColor Warning{0xd9, 0x8a, 0x00};    // amber: warning
inline const QColor Alarm{0xd0, 0x31, 0x2d};      // red: fault or alarm
inline const QColor NoComm{0x9a, 0xa1, 0xa9};     // grey: unknown or no communication
inline const QColor Info{0x1f, 0x6f, 0xbf};       // blue: information, the selected unit
inline const QColor Ink{0x26, 0x2d, 0x34};        // numbers and glyphs
inline const QColor Quiet{0x6b, 0x74, 0x7d};      // labels and units
inline const QColor Disabled{0xb8, 0xbe, 0xc4};
inline const QColor Window{0xf3, 0xf4, 0xf6};
inline const QColor Panel{0xff, 0xff, 0xff};
inline const QColor Border{0xd5, 0xd9, 0xde};

}  // namespace pellor::Palette
