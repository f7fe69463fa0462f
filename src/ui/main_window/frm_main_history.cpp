// The main window's ways into the history view: a button on the data page, the tree's context
// menu (in frm_main_equipment), and the graph page, which names the unit its trend charts show
// and starts them afresh when another unit is selected.
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "equipment/equipment_selection.h"
#include "state/user_params.h"
#include "ui/history/history_open.h"
#include "ui/history/history_texts.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/trend_chart.h"

namespace pellor {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void TFrmMain::BuildHistoryEntries()
{
    // Data page: a row of its own at the bottom.
    auto* dataColumn = qobject_cast<QVBoxLayout*>(bsSkinTabSheet3->layout());
    btnHistory = new QPushButton(bsSkinTabSheet3);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    auto* dataRow = new QHBoxLayout;
    dataRow->addStretch(1);
    dataRow->addWidget(btnHistory);
    dataColumn->addLayout(dataRow);
    connect(btnHistory, &QPushButton::clicked, this, [this] { OpenHistory(GetSelDevAddr()); });

    // Graph page: the unit's name and the button above the two charts.
    QWidget* graphPage = bsSkinPageControl1->widget(1);
    auto* graphColumn = qobject_cast<QVBoxLayout*>(graphPage->layout());
    lblGraphUnit = new QLabel(graphPage);
    lblGraphUnit->setObjectName(QStringLiteral("lblGraphUnit"));
    lblGraphUnit->setProperty("role", "heading");
    btnGraphHistory = new QPushButton(graphPage);
    btnGraphHistory->setObjectName(QStringLiteral("btnGraphHistory"));
    auto* graphRow = new QHBoxLayout;
    graphRow->addWidget(lblGraphUnit, 1);
    graphRow->addWidget(btnGraphHistory);
    graphColumn->insertLayout(0, graphRow);
    connect(btnGraphHistory, &QPushButton::clicked, this, [this] { OpenHistory(FGraphUnit); });
    ShowGraphUnit();
}

void TFrmMain::OpenHistory(uint8_t address)
{
    if (address == 0)
        return;
    OpenHistoryWindow(this, address, HistorySpan::Day, QDate::currentDate());
}

void TFrmMain::FollowGraphUnit()
{
    const uint8_t unit = GetSelDevAddr();
    if (unit == FGraphUnit)
        return;
    // The charts hold one unit's points; another unit's would read as this one's.
    FGraphUnit = unit;
    Chart1->clear();
    Chart2->clear();
    ShowGraphUnit();
}

void TFrmMain::ShowGraphUnit()
{
    const HistoryTexts& t = Pick(kHistoryTexts);
    const int unit = FGraphUnit;
    lblGraphUnit->setText(unit == 0 ? U(t.GraphNoUnit) : U(t.GraphUnit).arg(HistoryUnitName(FGraphUnit)).arg(unit).trimmed());
    btnGraphHistory->setEnabled(FGraphUnit != 0);
}

void TFrmMain::ApplyHistoryLanguage()
{
    const HistoryTexts& t = Pick(kHistoryTexts);
    for (QPushButton* b : {btnHistory, btnGraphHistory}) {
        b->setText(U(t.History));
        b->setAccessibleName(U(t.History));
    }
    ShowGraphUnit();
}

} // namespace pellor
