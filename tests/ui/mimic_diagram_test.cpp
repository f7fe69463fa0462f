// The mimic keeps its still picture and paints only the moving parts over it on animation frames.
#include "ui/widgets/mimic_diagram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include "widget_test_app.h"

namespace pellor {
namespace {

struct PaintCounter : QObject
{
    int paints = 0;
    QRect lastRegion;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            lastRegion = static_cast<QPaintEvent*>(e)->rect();
        }
        return false;
    }
};

TEST(MimicDiagram, AnimationFramesReuseTheStillPictureAndRepaintOnlyTheMovingParts)
{
    test::EnsureQtApp();
    TMimicDiagram diagram;
    diagram.resize(560, 380);
    diagram.setPicture(MimicPicture::Online);
    diagram.setPipe({true, true, false, 300});
    PaintCounter counter;
    diagram.installEventFilter(&counter);
    diagram.show();
    ASSERT_TRUE(test::ProcessUntil([&] { return counter.paints >= 1; }));
    ASSERT_TRUE(diagram.isAnimating());
    const int still = diagram.stillRedraws();
    EXPECT_EQ(still, 1);

    const int before = counter.paints;
    ASSERT_TRUE(test::ProcessUntil([&] { return counter.paints >= before + 3; })) << "the flow keeps moving";
    EXPECT_EQ(diagram.stillRedraws(), still) << "frames only paint dashes and markers";
    EXPECT_LT(counter.lastRegion.width() * counter.lastRegion.height(), diagram.width() * diagram.height());

    // A new pace for the markers is no new picture; everything that changes the look is.
    diagram.setPipe({true, true, false, 120});
    diagram.repaint();
    EXPECT_EQ(diagram.stillRedraws(), still);
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"language", [&] { diagram.applyLanguage(TLanguage::Chinese); }},
        {"picture", [&] { diagram.setPicture(MimicPicture::Battery); }},
        {"pipe direction", [&] { diagram.setPipe({true, true, true, 120}); }},
        {"failed block", [&] { diagram.setFailedBlocks(kInverterFailed); }},
        {"size", [&] { diagram.resize(600, 400); }},
    };
    int expected = still;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        diagram.repaint();
        EXPECT_EQ(diagram.stillRedraws(), ++expected);
    }
}

// Inside a page the diagram paints every pixel itself, so a frame does not repaint what lies
// beneath; the corners its rounded face leaves open must still show the page, not stale pixels.
TEST(MimicDiagram, InAPageItIsOpaqueAndItsCornersShowThePage)
{
    test::EnsureQtApp();
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 30));
    page.setPalette(palette);
    page.resize(600, 420);
    auto* diagram = new TMimicDiagram(&page);
    diagram->setGeometry(20, 20, 560, 380);
    page.show();
    ASSERT_TRUE(test::ProcessUntil([&] { return diagram->stillRedraws() >= 1; }));
    EXPECT_TRUE(diagram->testAttribute(Qt::WA_OpaquePaintEvent));

    const QImage picture = diagram->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(200, 30, 30)) << "top left corner";
    EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), QColor(200, 30, 30))
        << "bottom right corner";

    diagram->setParent(nullptr);
    EXPECT_FALSE(diagram->testAttribute(Qt::WA_OpaquePaintEvent)) << "a window of its own has nothing beneath";
    delete diagram;
}

}  // namespace
}  // namespace pellor
