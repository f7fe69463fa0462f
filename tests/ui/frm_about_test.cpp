// The About dialog: its product line, and the service access to the trace console by the typed
// code or the fourth double click.
#include "ui/frm_about.h"

#include "state/user_params.h"
#include "widget_test_app.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pellor {
namespace {

class FrmAboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureQtApp();
        Language = 0;
        consoleWindow = std::make_unique<QWidget>();
        about = std::make_unique<TFrmAbout>(consoleWindow.get());
        about->show();
    }
    void TearDown() override { Language = 0; }

    // Types text on the dialog; "\x1b" stands for Escape.
    void Type(const std::string& keys)
    {
        for (char c : keys) {
            // Letters map to Qt::Key_A onward. Digits keep their ASCII codes, which equal Qt's key
            // codes for them.
            const int key = c == '\x1b' ? Qt::Key_Escape : (c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(c)));
            QApplication::sendEvent(about.get(), &press);
        }
    }
    void DoubleClickProductLine()
    {
        auto* label = about->findChild<QLabel*>(QStringLiteral("bsSkinStdLabel2"));
        ASSERT_NE(label, nullptr);
        const QPointF at(4, 4);
        // Sent at local point (4, 4) with its global position mapped from the label.
        QMouseEvent click(QEvent::MouseButtonDblClick, at, label->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &click);
    }
    QLabel* Label(const char* name) { return about->findChild<QLabel*>(QString::fromLatin1(name)); }

    std::unique_ptr<QWidget> consoleWindow; // stands in for the communication window
    std::unique_ptr<TFrmAbout> about;
    QWidget& Console() { return *consoleWindow; }
};

TEST_F(FrmAboutTest, ServiceCodeRules)
{
    const std::string code = TFrmAbout::kServiceCode;
    struct Case
    {
        bool consoleShowing;
        std::string keys;
        bool consoleAfter;
        bool aboutAfter;
    };
    const Case cases[] = {
        {false, code, true, false},
        {false, "1" + code, false, true},           // the collected text never equals the code
        {false, "a" + code, true, false},           // a letter empties what was collected
        {false, "12345678901" + code, true, false}, // more than 10 digits start afresh
        {false, code.substr(0, 5) + "x" + code, true, false},
        {true, "x", false, true}, // a letter hides an open console
        {true, "5", true, true},
        {false, "\x1b", false, false}, // Escape closes
    };
    // Each case starts with the dialog shown and the console set as given. Rejecting and hiding
    // afterwards reset both for the next case.
    for (const Case& c : cases) {
        about->show();
        Console().setVisible(c.consoleShowing);
        Type(c.keys);
        EXPECT_EQ(Console().isVisible(), c.consoleAfter) << c.keys;
        EXPECT_EQ(about->isVisible(), c.aboutAfter) << c.keys;
        about->reject();
        Console().hide();
    }
}

TEST_F(FrmAboutTest, TheFourthDoubleClickOpensTheConsole)
{
    // The counter label stays hidden until the first double click.
    EXPECT_FALSE(Label("lb1")->isVisible());
    for (int i = 1; i <= 3; ++i)
        DoubleClickProductLine();
    EXPECT_TRUE(Label("lb1")->isVisible());
    // After three double clicks the label shows the count, and the console is still hidden.
    EXPECT_EQ(Label("lb1")->text(), QStringLiteral("3"));
    EXPECT_FALSE(Console().isVisible());
    DoubleClickProductLine();
    // The fourth opens the console and hides the dialog.
    EXPECT_TRUE(Console().isVisible());
    EXPECT_FALSE(about->isVisible());

    // Shown again, the count starts from nothing.
    Console().hide();
    about->show();
    DoubleClickProductLine();
    EXPECT_EQ(Label("lb1")->text(), QStringLiteral("1"));
}

TEST_F(FrmAboutTest, CaptionAndProductLineInBothLanguages)
{
    // The version comes from the build, so the expected product lines follow it.
    const QString version = QStringLiteral(PELLOR_PROJECT_VERSION);
    ASSERT_FALSE(version.isEmpty());
    struct Case
    {
        uint8_t language;
        QString caption;
        QString product;
    };
    const Case cases[] = {
        {0, QStringLiteral("About"), QStringLiteral("PC Monitor Software Version ") + version},
        {1, QString::fromUtf8("关于"), QString::fromUtf8("PC监控软件 版本 ") + version},
    };
    for (const Case& c : cases) {
        Language = c.language;
        // A new dialog is built after Language is set for each case.
        TFrmAbout fresh(consoleWindow.get());
        fresh.show();
        EXPECT_EQ(fresh.windowTitle(), c.caption);
        EXPECT_EQ(fresh.findChild<QLabel*>(QStringLiteral("bsSkinStdLabel2"))->text(), c.product);
    }
}

TEST_F(FrmAboutTest, ClosesWhenAnotherWindowBecomesActive)
{
    QWidget other;
    other.show();
    QApplication::setActiveWindow(about.get());
    ASSERT_TRUE(about->isActiveWindow());
    // Losing activation to another window closes the dialog. processEvents delivers the change
    // before the check.
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    EXPECT_FALSE(about->isVisible());
}

} // namespace
} // namespace pellor
