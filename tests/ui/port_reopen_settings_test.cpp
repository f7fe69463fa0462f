// Close COM / Open COM reloads the settings file: what the operator switched in the window must
// already be in the file, and what the file says must show in the window.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "main_window_fixture.h"
#include "ui/widgets/protocol_layout.h"

namespace pellor::testing {
namespace {

class PortReopenTest : public MainWindowTest
{
protected:
    // btnCom toggles the port, so the first click must close it and the second must reopen it,
    // which reloads the settings file. Ticks(11) runs before each click.
    void CloseAndReopen()
    {
        auto* button = window->findChild<QPushButton*>(QStringLiteral("btnCom"));
        ASSERT_NE(button, nullptr);
        Ticks(11);
        button->click();
        ASSERT_FALSE(port.open);
        Ticks(11);
        button->click();
        ASSERT_TRUE(port.open);
    }
    QString ProtocolText() const { return window->findChild<QLabel*>(QStringLiteral("lblProtocol"))->text(); }
};

TEST_F(PortReopenTest, ALanguageSwitchIsSavedSoTheReopenKeepsIt)
{
    // The file starts out with protocol 2 and Language 0.
    home.Write("UserParaIni.ini", "[CommPort]\nProtocol=2\n[Language]\nLanguage=0\n");
    for (const char* action : {"mni401", "mni402", "mni401"}) {
        SCOPED_TRACE(action);
        // Each menu action switches the language; the next reopen reads the file, so the choice
        // must already be saved there.
        window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        const uint8_t chosen = Language;
        CloseAndReopen();
        EXPECT_EQ(Language, chosen);
        // The file is searched for the line holding exactly the value that was chosen.
        EXPECT_NE(home.Read("UserParaIni.ini").find("Language=" + std::to_string(chosen)), std::string::npos);
    }
    // The last action run was mni401, so the title must match the language it chose.
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Pellor5000监控"));
}

TEST_F(PortReopenTest, AReopenLaysTheWindowOutForTheProtocolOfTheFile)
{
    // Each protocol differs from the one before it, so every reopen must change the layout.
    for (int protocol : {1, 0, 3, 2}) {
        SCOPED_TRACE(protocol);
        home.Write("UserParaIni.ini", "[CommPort]\nProtocol=" + std::to_string(protocol) + "\n");
        CloseAndReopen();
        EXPECT_EQ(PortInfo.Protocol, protocol);
        EXPECT_EQ(ProtocolText(), ProtocolLayoutFor(protocol).ProtocolLabel);
        const auto* capacity = window->findChild<QWidget*>(QStringLiteral("stBattCapa"));
        ASSERT_NE(capacity, nullptr);
        // isVisibleTo checks against the window, so the result does not depend on the window being
        // shown.
        EXPECT_EQ(capacity->isVisibleTo(window.get()), ProtocolLayoutFor(protocol).BattCapacityVisible);
    }
}

} // namespace
} // namespace pellor::testing
