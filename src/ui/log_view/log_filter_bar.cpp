/*
 * Builds and labels the filter row that the log viewers share. BuildLogFilterBar creates the
 * view-mode group with its radio buttons, the year, month and date spin boxes with their buddy
 * labels, and the address check box and spin box. It returns their pointers in a TLogFilterBar.
 * ApplyLogFilterTexts later fills in every text for the current language. It finds the mode
 * buttons through the ids the builder gave them, so it must run after the builder.
 */
#include "ui/log_view/log_filter_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "ui/common/pick_text.h"

namespace pellor {

namespace {

// The words of the filter row, the same in both viewers.
struct TFilterWords
{
    TText Year{"Year", "年"};
    TText Month{"Month", "月"};
    TText Date{"Date", "日"};
    TText SpecifyAddress{"Specify Equipment Address:", "指定设备地址:"};
    TText Address{"Equipment address", "设备地址"};   // accessible name of the address box
};

// One constant table. PickText turns each pair of words into the text of the current language each
// time the texts are applied.
constexpr TFilterWords kFilterWords;

// The named spin box keeps any value inside low to high, because QSpinBox clamps entries to its
// range.
QSpinBox* SpinBox(const char* name, int low, int high, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

} // namespace

TLogFilterBar BuildLogFilterBar(QWidget* owner, QHBoxLayout* row, const LogFilterNames& names)
{
    TLogFilterBar bar;
    bar.ViewModeBox = new QGroupBox(owner);
    bar.ViewModeBox->setObjectName(QString::fromLatin1(names.ViewModeBox));
    auto* modeRow = new QHBoxLayout(bar.ViewModeBox);
    bar.ViewMode = new QButtonGroup(owner);
    // Ids count up from 0 in the order of names.Modes. ApplyLogFilterTexts relies on this when it
    // looks the buttons up by index.
    int id = 0;
    for (const char* mode : names.Modes) {
        auto* radio = new QRadioButton(bar.ViewModeBox);
        radio->setObjectName(QString::fromLatin1(mode));
        bar.ViewMode->addButton(radio, id++);
        modeRow->addWidget(radio);
    }
    row->addWidget(bar.ViewModeBox);

    auto* dateBox = new QGroupBox(owner);
    auto* dateRow = new QHBoxLayout(dateBox);
    // Each label becomes the buddy of its spin box, so the label's mnemonic moves focus to the
    // box. The box is placed first and its label after it.
    auto addSpin = [&](QLabel*& label, QSpinBox* spin) {
        label = new QLabel(dateBox);
        label->setBuddy(spin);
        dateRow->addWidget(spin);
        dateRow->addWidget(label);
    };
    // Years run from 2000 to 2100, months from 1 to 12 and days from 1 to 31, whatever the month.
    bar.Year = SpinBox(names.Year, 2000, 2100, dateBox);
    bar.Month = SpinBox(names.Month, 1, 12, dateBox);
    bar.Date = SpinBox(names.Date, 1, 31, dateBox);
    addSpin(bar.YearLabel, bar.Year);
    addSpin(bar.MonthLabel, bar.Month);
    addSpin(bar.DateLabel, bar.Date);
    row->addWidget(dateBox);

    auto* addrBox = new QGroupBox(owner);
    auto* addrRow = new QHBoxLayout(addrBox);
    bar.CheckAddr = new QCheckBox(addrBox);
    bar.CheckAddr->setObjectName(QStringLiteral("CheckBox1"));
    // Addresses run from 1 to 254. The check box beside the box has a fixed object name that
    // ignores the names the caller passes in.
    bar.SpinAddr = SpinBox("SpinAddr", 1, 254, addrBox);
    addrRow->addWidget(bar.CheckAddr);
    addrRow->addWidget(bar.SpinAddr);
    row->addWidget(addrBox);
    return bar;
}

QPushButton* LogViewButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void ApplyLogFilterTexts(const TLogFilterBar& bar, const char* viewModeTitle, std::span<const char* const> viewModes)
{
    bar.ViewModeBox->setTitle(QString::fromUtf8(viewModeTitle));
    // viewModes may have no more entries than there are buttons, because QButtonGroup::button
    // returns null for an id that was never added.
    for (size_t i = 0; i < viewModes.size(); ++i)
        bar.ViewMode->button(static_cast<int>(i))->setText(QString::fromUtf8(viewModes[i]));
    // Each label and its spin box's accessible name use the same word, so a screen reader names
    // the box as the label reads.
    bar.YearLabel->setText(PickText(kFilterWords.Year));
    bar.MonthLabel->setText(PickText(kFilterWords.Month));
    bar.DateLabel->setText(PickText(kFilterWords.Date));
    bar.Year->setAccessibleName(PickText(kFilterWords.Year));
    bar.Month->setAccessibleName(PickText(kFilterWords.Month));
    bar.Date->setAccessibleName(PickText(kFilterWords.Date));
    bar.CheckAddr->setText(PickText(kFilterWords.SpecifyAddress));
    bar.SpinAddr->setAccessibleName(PickText(kFilterWords.Address));
}

} // namespace pellor
