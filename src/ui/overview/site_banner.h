#pragma once
// The line above the pages while anything is wrong on the bus: what, in words, with the icon and
// colour of the worst state. Clicking it (or Space or Enter on it) asks for the overview.
#include <QPushButton>

#include "ui/overview/site_summary.h"
#include "state/language.h"

namespace pellor {

class TSiteBanner : public QPushButton
{
    Q_OBJECT
public:
    explicit TSiteBanner(QWidget* parent = nullptr);

    // Hidden while nothing is wrong.
    void Show(const SiteSummary& summary, TLanguage language);
    // The state whose tone it shows; nothing while hidden.
    std::optional<UnitState> Worst() const { return FWorst; }

private:
    std::optional<UnitState> FWorst;
    QString FText;
    std::optional<TLanguage> FLanguage;   // none until first shown
};

}  // namespace pellor
