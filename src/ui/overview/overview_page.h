#pragma once
// The "All Units" page: every listed unit on one line, worst first, over TOverviewModel. A double
// click or Enter on a line asks for that unit's own pages.
#include <QWidget>
#include "state/language.h"

class QLabel;
class QTableView;

namespace pellor {

class TOverviewModel;

class TOverviewPage : public QWidget
{
    Q_OBJECT
public:
    explicit TOverviewPage(TOverviewModel* model, QWidget* parent = nullptr);

    void ApplyLanguage(TLanguage language);
    QTableView* View() const { return FView; }

signals:
    void UnitChosen(uint8_t address);

private:
    void SizeColumns();

    TOverviewModel* FModel;
    QTableView* FView = nullptr;
    QLabel* FTitle = nullptr;
};

}  // namespace pellor
