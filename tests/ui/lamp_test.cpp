#include "ui/main_window/lamp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "widget_test_app.h"

namespace pellor {
namespace {

QImage Look(TLamp& lamp)
{
    return lamp.grab().toImage();
}

// The lamp draws each look once and copies it after; a stale copy would show the wrong state
// or the letters in an old font.
TEST(Lamp, ShowsItsStateAndRedrawsAfterAFontChange)
{
    test::EnsureQtApp();
    TLamp lamp(QStringLiteral("iLedTx"), QStringLiteral("TX"));
    const QImage dark = Look(lamp);
    lamp.SetLit(true);
    const QImage lit = Look(lamp);
    EXPECT_NE(lit, dark);
    lamp.SetLit(false);
    EXPECT_EQ(Look(lamp), dark);

    QFont bold = lamp.font();
    bold.setBold(true);
    lamp.setFont(bold);
    EXPECT_NE(Look(lamp), dark) << "the letters are drawn again in the new font";
}

// Stands for the tool bar: it paints in its paint event (not a background fill), red on the left
// half and blue on the right.
class TwoToneBar : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width() / 2, height()), QColor(200, 30, 30));
        p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), QColor(30, 30, 200));
    }
};

// An opaque lamp repaints without its parents, so its pictures must carry what they paint
// beneath it, through a plain container, and follow the lamp when it moves.
TEST(Lamp, InAToolBarItIsOpaqueAndItsCornersShowTheBar)
{
    test::EnsureQtApp();
    const QColor red(200, 30, 30), blue(30, 30, 200);
    TwoToneBar bar;
    bar.resize(200, 40);
    auto* row = new QWidget(&bar);
    row->setGeometry(0, 0, 200, 40);
    auto* lamp = new TLamp(QStringLiteral("iLedRx"), QStringLiteral("RX"), row);
    lamp->move(100 - lamp->width() / 2, 0);
    bar.show();
    ASSERT_TRUE(test::ProcessUntil([&] { return lamp->isVisible(); }));
    EXPECT_TRUE(lamp->testAttribute(Qt::WA_OpaquePaintEvent));

    for (bool lit : {false, true}) {
        SCOPED_TRACE(lit);
        lamp->SetLit(lit);
        const QImage look = Look(*lamp);
        EXPECT_EQ(look.pixelColor(0, 0), red) << "top left corner";
        EXPECT_EQ(look.pixelColor(look.width() - 1, look.height() - 1), blue) << "bottom right corner";
    }

    row->move(-60, 0);
    EXPECT_EQ(Look(*lamp).pixelColor(0, 0), red);
    EXPECT_EQ(Look(*lamp).pixelColor(lamp->width() - 1, 0), red) << "the whole lamp is over the red half now";

    lamp->setParent(nullptr);
    EXPECT_FALSE(lamp->testAttribute(Qt::WA_OpaquePaintEvent)) << "a window of its own has nothing beneath";
    delete lamp;
}

}  // namespace
}  // namespace pellor
