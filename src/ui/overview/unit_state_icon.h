#pragma once
// The icon and colour of each unit state. Each icon has its own shape, so a state never rests
// on its colour alone.
#include <QColor>
#include <QIcon>

#include "ui/overview/unit_state.h"

namespace pellor {

QIcon UnitStateIcon(UnitState state);
QColor ToneColour(StateTone tone);

}  // namespace pellor
