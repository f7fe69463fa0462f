#pragma once
// What a big grid's model offers so the CSV export can skip a QVariant and a QString per cell:
// the cell's display text written straight as UTF-8. A model that has it inherits it next to
// QAbstractItemModel; the export finds it with dynamic_cast and otherwise calls data().
#include <string>

namespace pellor {

class TCsvCellSource
{
public:
    virtual ~TCsvCellSource() = default;
    // Appends the same text data(index(row, column), Qt::DisplayRole) gives, as UTF-8.
    virtual void AppendCellText(int row, int column, std::string& out) const = 0;
};

} // namespace pellor
