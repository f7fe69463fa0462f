#include "ui/main_window/lamp.h"

#include <gtest/gtest.h>

#include <QImage>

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

}  // namespace
}  // namespace pellor
