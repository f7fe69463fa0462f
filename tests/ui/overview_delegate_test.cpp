#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "ui/overview/overview_delegate.h"
#include "ui/overview/overview_model.h"

namespace pellor::testing {
namespace {

std::vector<OverviewRow> Units()
{
    std::vector<OverviewRow> rows;
    const UnitState states[] = {UnitState::Online, UnitState::Lost, UnitState::OnBattery, UnitState::NotYetRead,
                                UnitState::Alarm};
    for (uint8_t a = 1; a <= 5; ++a) {
        OverviewRow r;
        // The fourth name is too long for its column: it is elided.
        r.name = a == 4 ? QStringLiteral("A unit with a name far longer than its column")
                        : QStringLiteral("Hall %1").arg(a);
        r.address = a;
        r.state = states[a - 1];
        if (ValuesAreCurrent(r.state)) {
            r.load = 30.4 + a;
            r.capacity = 90 + a;
            r.backup = 40;
            r.inputV = 229.96;
            r.outputV = 220;
            r.alarms = r.state == UnitState::Alarm ? 2 : 0;
        }
        r.lastAnswer = QDateTime(QDate(2026, 12, 13), QTime(14, 1, 5 + a));
        r.lostSince = r.state == UnitState::Lost ? QDateTime(QDate(2026, 12, 13), QTime(14, 2, 11)) : QDateTime();
        rows.push_back(r);
    }
    return rows;
}

QImage Painted(QAbstractItemDelegate* delegate, TOverviewModel& model, bool wrap)
{
    QTableView view;
    view.setWordWrap(wrap);
    view.setModel(&model);
    view.setItemDelegate(delegate);
    view.setAlternatingRowColors(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setIconSize(QSize(16, 16));
    view.resize(900, 220);
    view.setColumnWidth(kColName, 120);
    view.selectRow(2);
    return view.grab().toImage();
}

TEST(OverviewDelegate, PaintsEveryCellAsTheStyleDoes)
{
    App();
    TOverviewModel model;
    model.SetRows(Units());
    // The selected row and a text too wide for its cell (wrapped or elided) are the style's own;
    // the other cells must not differ from them by a pixel.
    for (const auto& [language, wrap] : {std::pair{TLanguage::English, false}, {TLanguage::Chinese, false}, {TLanguage::English, true}}) {
        model.SetLanguage(language);
        QStyledItemDelegate style;
        TOverviewDelegate kept;
        const QImage expected = Painted(&style, model, wrap);
        // Twice: the second time from the texts it kept.
        Painted(&kept, model, wrap);
        const QImage painted = Painted(&kept, model, wrap);
        ASSERT_EQ(painted.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                differing += painted.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << "language " << int(language) << (wrap ? ", wrapped" : "");
    }
}

}  // namespace
}  // namespace pellor::testing
