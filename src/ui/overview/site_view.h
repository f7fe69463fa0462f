#pragma once
// Every listed unit at a glance, for the main window: the memory of each unit between refreshes,
// the overview page over its model and the banner. The main window hands it each full refresh.
#include <QDateTime>
#include <QObject>
#include <vector>

#include "ui/overview/overview_row.h"
#include "ui/overview/site_summary.h"
#include "ui/overview/unit_watch.h"
#include "state/language.h"

namespace pellor {

class TOverviewModel;
class TOverviewPage;
class TSiteBanner;

class TSiteView : public QObject
{
    Q_OBJECT
public:
    // The page and the banner are made here; the caller places them in its layout.
    explicit TSiteView(QWidget* window);

    TOverviewPage* Page() const { return FPage; }
    TSiteBanner* Banner() const { return FBanner; }
    TOverviewModel* Model() const { return FModel; }
    const TUnitWatch& Watch() const { return FWatch; }
    const SiteSummary& Summary() const { return FSummary; }
    TLanguage Language() const { return FLanguage; }

    // Reads every listed unit's record (before a lost unit's values are cleared) and shows it.
    void Refresh(bool portOpen, const QDateTime& now);
    void ApplyLanguage(TLanguage language);

signals:
    // A refresh found the units as given (in list order).
    void Refreshed(const std::vector<OverviewRow>& rows, const SiteSummary& summary);

private:
    TUnitWatch FWatch;
    TOverviewModel* FModel = nullptr;
    TOverviewPage* FPage = nullptr;
    TSiteBanner* FBanner = nullptr;
    SiteSummary FSummary;
    TLanguage FLanguage = TLanguage::English;
    // Unit names by raw name bytes, converted from the code page once.
    std::vector<std::pair<std::string, QString>> FNames;
};

}  // namespace pellor
