/*
 * The page shows one unit's input and output voltages as two trend charts under headings, with the
 * unit's name and a history button above them. Show first passes the address to FollowUnit, which
 * clears both charts and renames the heading when the unit changes, then adds the record's three
 * phase voltages as the next points. FUnit is the state shared by these methods: 0 means no unit,
 * which disables the history button. Retranslate rewrites every text and the charts' language.
 */
#include "ui/main_window/graph_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "state/user_params.h"
#include "ui/history/history_open.h"
#include "ui/history/history_texts.h"
#include "ui/main_window/main_texts.h"
#include "ui/main_window/page_helpers.h"
#include "ui/widgets/trend_chart.h"

namespace pellor {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

TGraphPage::TGraphPage(QWidget* parent) : QWidget(parent)
{
    auto* column = SetUpPage<QVBoxLayout>(this, QStringLiteral("bsSkinTabSheet2"), {8, 4, 8, 4}, 4);

    // The unit's name and the history button above the two charts.
    lblGraphUnit = new QLabel(this);
    lblGraphUnit->setObjectName(QStringLiteral("lblGraphUnit"));
    lblGraphUnit->setProperty("role", "heading");
    btnGraphHistory = new QPushButton(this);
    btnGraphHistory->setObjectName(QStringLiteral("btnGraphHistory"));
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(lblGraphUnit, 1);
    unitRow->addWidget(btnGraphHistory);
    column->addLayout(unitRow);
    // The address is read when the button is clicked, so the request names the unit the charts
    // follow at that moment.
    connect(btnGraphHistory, &QPushButton::clicked, this, [this] { emit HistoryRequested(FUnit); });

    FChart1Title = CaptionLabel(QStringLiteral("Chart1Title"), this);
    FChart1Title->setProperty("role", "heading");
    column->addWidget(FChart1Title);
    QFrame* host1 = GraphicsHost(QStringLiteral("Chart1"), QSize(), this);
    column->addWidget(host1, 1);
    FChart2Title = CaptionLabel(QStringLiteral("Chart2Title"), this);
    FChart2Title->setProperty("role", "heading");
    column->addWidget(FChart2Title);
    QFrame* host2 = GraphicsHost(QStringLiteral("Chart2"), QSize(), this);
    column->addWidget(host2, 1);

    // The page sets the chart titles in headings of its own.
    Chart1 = static_cast<TTrendChart*>(PlaceInHost(host1, new TTrendChart(TTrendChart::Kind::InputVoltage)));
    Chart2 = static_cast<TTrendChart*>(PlaceInHost(host2, new TTrendChart(TTrendChart::Kind::OutputVoltage)));
    Chart1->setTitleShown(false);
    Chart2->setTitleShown(false);
    ShowUnitName();
}

// The three phases of each block go to their chart together, stamped with the same time.
void TGraphPage::Show(uint8_t address, const DeviceRecord& rec, const QTime& now)
{
    FollowUnit(address);
    const MeasurementBlock& m = rec.Meas;
    Chart1->addPoints(m.InputVoltA, m.InputVoltB, m.InputVoltC, now);
    Chart2->addPoints(m.OutputVoltA, m.OutputVoltB, m.OutputVoltC, now);
}

void TGraphPage::FollowUnit(uint8_t address)
{
    // The same address keeps the charts' points; only a new address clears them.
    if (address == FUnit)
        return;
    FUnit = address;
    Chart1->clear();
    Chart2->clear();
    ShowUnitName();
}

// Unit 0 shows the "no unit" text. Any other unit fills the format with its name and then its
// number, trimmed so an empty name leaves no stray space.
void TGraphPage::ShowUnitName()
{
    const HistoryTexts& t = Pick(kHistoryTexts);
    const int unit = FUnit;
    lblGraphUnit->setText(unit == 0 ? U(t.GraphNoUnit)
                                    : U(t.GraphUnit).arg(HistoryUnitName(FUnit)).arg(unit).trimmed());
    btnGraphHistory->setEnabled(FUnit != 0);
}

// ShowUnitName runs last so the heading also takes the new language's format.
void TGraphPage::Retranslate()
{
    const MainWindowTexts& t = Pick(kMainTexts);
    FChart1Title->setText(U(t.Chart1Title));
    FChart2Title->setText(U(t.Chart2Title));
    Chart1->applyLanguage(CurrentLanguage());
    Chart2->applyLanguage(CurrentLanguage());
    const QString history = U(Pick(kHistoryTexts).History);
    btnGraphHistory->setText(history);
    btnGraphHistory->setAccessibleName(history);
    ShowUnitName();
}

}  // namespace pellor
