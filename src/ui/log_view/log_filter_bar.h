#pragma once
// The filter row both log viewers open with: a group of view-mode buttons, the year, month and
// date boxes with their labels, and the address check box with its box. Each viewer gives the
// control names it has always had and connects the signals it needs.
#include <initializer_list>
#include <span>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace pellor {

struct TLogFilterBar
{
    QGroupBox* ViewModeBox = nullptr;
    QButtonGroup* ViewMode = nullptr;   // button ids 0, 1 ... in the order of the names
    QSpinBox* Year = nullptr;
    QSpinBox* Month = nullptr;
    QSpinBox* Date = nullptr;
    QLabel* YearLabel = nullptr;
    QLabel* MonthLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QCheckBox* CheckAddr = nullptr;
    QSpinBox* SpinAddr = nullptr;
};

struct LogFilterNames
{
    const char* ViewModeBox;
    std::initializer_list<const char*> Modes;
    const char* Year;
    const char* Month;
    const char* Date;
};

// Adds the three groups to row, owned by owner; the address box is named "CheckBox1"/"SpinAddr".
TLogFilterBar BuildLogFilterBar(QWidget* owner, QHBoxLayout* row, const LogFilterNames& names);

// Sets the filter row's texts in the current language: the viewer's title of the view-mode group
// and its view modes in the order of the buttons (UTF-8, already in that language), and the
// words both viewers share.
void ApplyLogFilterTexts(const TLogFilterBar& bar, const char* viewModeTitle, std::span<const char* const> viewModes);

// A command button of a viewer: named, and never the default button Enter would press.
QPushButton* LogViewButton(const char* name, QWidget* parent);

} // namespace pellor
