#pragma once
// The data page's note of how old the selected unit's values are: "Updated 14:02:31" /
// "更新于 14:02:31", marked as old once three rounds of the poll went by without an answer.
#include "protocol/device_record.h"
#include "state/language.h"

#include <QLabel>

#include <cstdint>

namespace pellor {

// True when the unit answered once but not in the last three rounds over the listed units.
bool DataIsOld(const DeviceRecord& rec, uint32_t pollRounds);
// The note's text; a unit that never answered shows a dash for the time.
QString DataAgeText(const DeviceRecord& rec, bool old, TLanguage language);

class TDataAgeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TDataAgeLabel(QWidget* parent = nullptr);
    // Shows the note for the unit's record; the text and the accessible name follow the language.
    void Show(const DeviceRecord& rec, uint32_t pollRounds, TLanguage language);
    bool Old() const { return FOld; }

private:
    bool FOld = false;
};

}  // namespace pellor
