// The software parameter dialog over the real communication window: what it shows from the
// settings file, what Save applies and writes, the autostart entry, and the device line.
#include "ui/frm_software_para.h"

#include "equipment/equipment_list.h"
#include "modal_catcher.h"
#include "platform/app_folder.h"
#include "platform/autostart.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"
#include "support/pty_pair.h"
#include "support/scoped_env.h"
#include "ui/app_shell/frm_com_port.h"
#include "ui/com_device_line.h"
#include "ui/frm_about.h"
#include "ui/frm_com.h"
#include "ui/main_window/frm_main.h"
#include "ui/message_texts.h"
#include "widget_test_app.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace pellor {
namespace {

using namespace std::chrono_literals;

// Fixture that builds the real communication host, its trace window and port window over a
// pseudo-terminal, all under a temporary home folder, and opens the software parameter dialog on
// demand through Open.
class FrmSoftwareParaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureQtApp();
        ResetProgramState();
        // Program-wide state is reset first, so every test starts from the same globals whatever
        // the previous test left behind.
        RecInterval = 0;
        // The engine asks nobody while the list is empty.
        EquipmentList.Entries[0].Address = 1;
        // One unit at address 1 gives the engine something to ask, which the last test needs to
        // see a request on the bus.
        EquipmentList.Count = 1;
        // Tests expect the open port's name to be the home folder plus dev/COM5, so the COMn names
        // are looked up as links in this dev folder.
        const auto dev = logs.folder.path() / "dev";
        std::filesystem::create_directories(dev);
        // COM5 leads to the pseudo-terminal's slave and so opens, while COM7 points at a target
        // that does not exist, so it is shown as missing and fails to open.
        std::filesystem::create_symlink(pty.SlavePath(), dev / "COM5");
        std::filesystem::create_symlink("unplugged", dev / "COM7");

        PortInfo.ComName = "COM0"; // the window starts with the port closed
        host = std::make_unique<TCommHost>();
        // Stopping the host's timer keeps it from firing during the test; the last test instead
        // calls the engine's Timer1Timer by hand, one step at a time.
        host->Timer1().stop();
        // The trace window and the port window both take the host by reference, so the host is
        // made first and must outlive them.
        com = std::make_unique<TFrmCom>(*host);
        port = std::make_unique<TFrmComPort>(*host);
    }
    void TearDown() override
    {
        // Freed in reverse order of making: the dialog holds the port window, and the windows
        // refer to the host.
        dialog.reset();
        port.reset();
        com.reset();
        host.reset();
        ResetProgramState();
    }

    void WriteSettings(const std::string& text)
    {
        // The file is truncated before writing, and LoadUserParams then reads it into the globals,
        // so PortInfo matches the text before the dialog opens.
        std::ofstream(SettingsPath(), std::ios::trunc) << text;
        LoadUserParams();
    }
    std::string Settings() const { return logs.folder.Read("UserParaIni.ini"); }

    TFrmSoftwarePara& Open()
    {
        // Assigning a new dialog destroys any earlier one; the callback counts how often the
        // dialog asks for the layout to be redone.
        dialog = std::make_unique<TFrmSoftwarePara>(*port, [this] { ++layouts; });
        dialog->show();
        return *dialog;
    }
    template <typename T> T* Child(const char* name)
    {
        T* child = dialog->findChild<T*>(QString::fromLatin1(name));
        // ASSERT only works in functions returning void, so a missing child is reported by EXPECT
        // and the null pointer is still returned to the caller.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Pick(const char* combo, const char* text)
    {
        auto* box = Child<QComboBox>(combo);
        const int index = box->findText(QString::fromLatin1(text));
        // A fatal assertion here only leaves Pick; the test goes on and its later checks fail
        // instead.
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
    }
    void Save() { Child<QPushButton>("SaveSetBtn")->click(); }
    QString DeviceLine() { return Child<QLabel>("lbComDevice")->text(); }
    // The line as a whole, also where the label had to shorten it.
    QString WholeDeviceLine()
    {
        const QLabel* line = Child<QLabel>("lbComDevice");
        // An empty tooltip means the label shows its text in full.
        return line->toolTip().isEmpty() ? line->text() : line->toolTip();
    }

    test::LogCapture logs;
    // With the home folder pointed here, the settings file, UserParaIni.ini, and the dev links all
    // live inside the temporary folder.
    test::ScopedEnv home{"PELLOR5000_HOME", logs.folder.Path()};
    // The autostart entry is placed under this folder's autostart directory, as the autostart test
    // checks.
    test::ScopedEnv config{"XDG_CONFIG_HOME", logs.folder.Path() + "config"};
    test::TPtyPair pty;
    std::unique_ptr<TCommHost> host;
    std::unique_ptr<TFrmCom> com;
    std::unique_ptr<TFrmComPort> port;
    std::unique_ptr<TFrmSoftwarePara> dialog;
    int layouts = 0;
};

TEST_F(FrmSoftwareParaTest, ShowsTheStoredSettings)
{
    struct Case
    {
        const char* file;
        const char* com;
        const char* baud;
        int protocolIndex;
        bool autostart;
        uint8_t protocolAfter;
    };
    // Each case traces the fallbacks: COM256 is the last of the 256 names and is kept, while
    // COM999 and ttyUSB0 fall back to COM1; a baud rate of 600, or none at all, shows 9600;
    // protocol 3 shows the Modbus entry (index 2) but stays 3 in memory, while 7 shows Modbus and
    // becomes 2.
    const Case cases[] = {
        {"[CommPort]\nComName=COM25\nBaudRate=19200\nProtocol=2\nAutoStart=1\n", "COM25", "19200", 2, true,
         2},
        {"[CommPort]\nComName=COM256\nBaudRate=14400\nProtocol=3\n", "COM256", "14400", 2, false, 3},
        {"[CommPort]\nBaudRate=600\nProtocol=0\n", "COM1", "9600", 0, false, 0},
        {"[CommPort]\nComName=COM999\nProtocol=7\n", "COM1", "9600", 2, false, 2},
        {"[CommPort]\nComName=ttyUSB0\nProtocol=1\n", "COM1", "9600", 1, false, 1},
    };
    for (const Case& c : cases) {
        WriteSettings(c.file);
        Open();
        EXPECT_EQ(Child<QComboBox>("cbxComName")->count(), 256);
        EXPECT_EQ(Child<QComboBox>("cbxComName")->currentText(), QString::fromLatin1(c.com)) << c.file;
        EXPECT_EQ(Child<QComboBox>("cbxBaudRate")->currentText(), QString::fromLatin1(c.baud)) << c.file;
        EXPECT_EQ(Child<QComboBox>("cbxcurProtocol")->currentIndex(), c.protocolIndex) << c.file;
        EXPECT_EQ(Child<QCheckBox>("crbAutoStartup")->isChecked(), c.autostart) << c.file;
        // Opening alone already changes an unknown protocol in PortInfo: 7 becomes 2, but 3 stays
        // 3.
        EXPECT_EQ(PortInfo.Protocol, c.protocolAfter) << c.file;
    }
}

TEST_F(FrmSoftwareParaTest, SaveReopensThePortRedoesTheLayoutAndWritesTheFile)
{
    struct Case
    {
        const char* file;
        const char* saved; // lines the written file must hold
    };
    const Case cases[] = {
        {"[CommPort]\nBaudRate=600\nProtocol=0\n", "BaudRate=9600\n|Protocol=0\n"},
        {"[CommPort]\nBaudRate=14400\nProtocol=7\n", "BaudRate=14400\n|Protocol=2\n"},
        {"[CommPort]\nProtocol=3\n[Language]\nLanguage=1\n", "Protocol=3\n|Language=1\n"},
    };
    for (const Case& c : cases) {
        // The port is closed before each case, so Save has to open it again through COM5.
        host->CloseCommPort();
        layouts = 0;
        WriteSettings(c.file);
        Open();
        Pick("cbxComName", "COM5");
        Save();
        EXPECT_FALSE(dialog->isVisible()) << c.file;
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(host->IsCommOpen()) << c.file;
        EXPECT_EQ(host->Comm1().CommName(), logs.folder.Path() + "dev/COM5");
        // The layout callback runs once per successful Save.
        EXPECT_EQ(layouts, 1);
        const std::string file = Settings();
        EXPECT_NE(file.find("ComName=COM5\n"), std::string::npos) << file;
        // The expected lines are split on the bar: 600 is written back as 9600, protocol 7 as 2,
        // and an unrelated [Language] section survives the rewrite.
        for (const QString& line : QString::fromLatin1(c.saved).split(QLatin1Char('|')))
            EXPECT_NE(file.find(line.toStdString()), std::string::npos) << line.toStdString() << " in\n"
                                                                        << file;
    }
}

TEST_F(FrmSoftwareParaTest, EveryProtocolCanBePickedByName)
{
    struct Case
    {
        const char* file;
        const char* shown;
        const char* picked;
        const char* saved;
    };
    // The combo lists YD/T 1363, Ziruvo and Modbus RTU, which are saved as 0, 1 and 2; a stored 3
    // is saved as 3 only while Modbus stays picked.
    const Case cases[] = {
        {"[CommPort]\nProtocol=2\n", "Modbus RTU", "YD/T 1363", "Protocol=0\n"},
        {"[CommPort]\nProtocol=0\n", "YD/T 1363", "Ziruvo", "Protocol=1\n"},
        {"[CommPort]\nProtocol=1\n", "Ziruvo", "Modbus RTU", "Protocol=2\n"},
        // 3 runs the Modbus codec too: it shows as Modbus and stays 3 while Modbus stays picked.
        {"[CommPort]\nProtocol=3\n", "Modbus RTU", "Modbus RTU", "Protocol=3\n"},
        {"[CommPort]\nProtocol=3\n", "Modbus RTU", "Ziruvo", "Protocol=1\n"},
    };
    for (const Case& c : cases) {
        host->CloseCommPort();
        WriteSettings(c.file);
        Open();
        auto* box = Child<QComboBox>("cbxcurProtocol");
        ASSERT_EQ(box->count(), 3);
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.shown)) << c.file;
        Pick("cbxcurProtocol", c.picked);
        // COM5 is picked so the port opens and Save goes on to write the file; a port that fails
        // to open leaves the file untouched.
        Pick("cbxComName", "COM5");
        Save();
        EXPECT_NE(Settings().find(c.saved), std::string::npos) << c.file << " then " << c.picked << ":\n"
                                                                << Settings();
    }
}

TEST_F(FrmSoftwareParaTest, AutostartIsNamedForThisSystemInBothLanguages)
{
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        // The language is set before Open, so the new dialog is built with the texts of that
        // language.
        Language = language;
        Open();
        const QString text = Child<QCheckBox>("crbAutoStartup")->text();
        EXPECT_FALSE(text.contains(QStringLiteral("Windows"))) << text.toStdString();
        EXPECT_EQ(text, language == 1 ? QString::fromUtf8("系统启动时自动运行程序")
                                      : QStringLiteral("Automatic Run Program At System Start"));
    }
}

// The polling pace: shown as stored, named in both languages, and saved into [CommMast].
TEST_F(FrmSoftwareParaTest, FastPollingIsShownNamedAndSaved)
{
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        // Each round starts from a file with fast polling on, then saves it off, reopens and saves
        // it on, checking both memory and the file.
        WriteSettings("[CommPort]\nComName=COM5\n[CommMast]\nFastPoll=1\n");
        Language = language;
        Open();
        auto* box = Child<QCheckBox>("chkFastPoll");
        const QString name = language == 1 ? QString::fromUtf8("快速轮询") : QStringLiteral("Fast polling");
        EXPECT_EQ(box->text(), name);
        EXPECT_EQ(box->accessibleName(), name);
        EXPECT_TRUE(box->isChecked());
        box->setChecked(false);
        Save();
        EXPECT_EQ(PortInfo.FastPoll, 0);
        EXPECT_NE(Settings().find("FastPoll=0\n"), std::string::npos) << Settings();
        Open();
        Child<QCheckBox>("chkFastPoll")->setChecked(true);
        Save();
        EXPECT_EQ(PortInfo.FastPoll, 1);
        EXPECT_NE(Settings().find("FastPoll=1\n"), std::string::npos) << Settings();
        // Save opened the port, so it is closed again and the next language round starts from a
        // closed port.
        host->CloseCommPort();
    }
}

TEST_F(FrmSoftwareParaTest, AutostartEntryIsAddedOnceAndRemovedWhenUnticked)
{
    WriteSettings("[CommPort]\nComName=COM5\n");
    const std::string entry = AutostartEntryPath();
    // The entry path follows XDG_CONFIG_HOME, set by the fixture to the temporary config folder.
    ASSERT_EQ(entry, logs.folder.Path() + "config/autostart/Pellor 5000.desktop");

    Open();
    Child<QCheckBox>("crbAutoStartup")->setChecked(true);
    Save();
    ASSERT_TRUE(std::filesystem::exists(entry));
    // The entry is overwritten with other text so a second save with the box still ticked shows
    // whether it rewrites the entry.
    std::ofstream(entry, std::ios::trunc) << "edited by the user\n";

    Open();
    EXPECT_TRUE(Child<QCheckBox>("crbAutoStartup")->isChecked());
    Save();
    EXPECT_EQ(logs.folder.Read("config/autostart/Pellor 5000.desktop"), "edited by the user\n")
        << "never overwritten";
    EXPECT_NE(Settings().find("AutoStart=1\n"), std::string::npos);

    Open();
    Child<QCheckBox>("crbAutoStartup")->setChecked(false);
    Save();
    // Unticking and saving removes the entry and writes AutoStart=0.
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_NE(Settings().find("AutoStart=0\n"), std::string::npos);
}

TEST_F(FrmSoftwareParaTest, APortThatWillNotOpenKeepsTheDialogAndTheFile)
{
    WriteSettings("[CommPort]\nComName=COM5\nBaudRate=9600\n");
    // Saving once puts the file in the form the program writes, so the byte-for-byte comparison
    // after the failed Save is fair.
    SaveUserParams();
    const std::string before = Settings();
    Open();
    Pick("cbxComName", "COM7");
    Pick("cbxBaudRate", "19200");
    // The catcher collects the modal error message instead of letting it block the test.
    test::TModalCatcher catcher;
    Save();
    ASSERT_EQ(catcher.Messages.size(), 1);
    EXPECT_TRUE(catcher.Messages[0].startsWith(QStringLiteral("Error opening serial port")))
        << catcher.Messages[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(host->IsCommOpen());
    // A port that fails to open gives no layout redo, keeps the dialog open and leaves the file as
    // it was.
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(PortInfo.ComName, "COM7") << "the new values stay in memory, unsaved";
    EXPECT_EQ(PortInfo.BaudRate, 19200);
}

TEST_F(FrmSoftwareParaTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    // Defaults are loaded from an empty file before the file is replaced by a directory of the
    // same name.
    WriteSettings("");
    std::filesystem::remove(SettingsPath());
    std::filesystem::create_directory(SettingsPath()); // even root cannot write a file there
    Open();
    Pick("cbxComName", "COM5");
    test::TModalCatcher catcher;
    Save();
    ASSERT_EQ(catcher.Messages.size(), 1);
    EXPECT_TRUE(catcher.Messages[0].contains(QStringLiteral("UserParaIni.ini")))
        << catcher.Messages[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    // Writing the file fails, yet the port is still opened with the new values.
    EXPECT_TRUE(host->IsCommOpen()) << "the port runs with the new values all the same";
}

TEST_F(FrmSoftwareParaTest, DeviceLineFollowsThePortList)
{
    WriteSettings("[CommPort]\nComName=COM5\n");
    Open();
    // The line shows the link under dev, the device it leads to, and that the device is present.
    const QString present = QStringLiteral("dev/COM5 \u2192 ") + QString::fromStdString(pty.SlavePath()) +
                            QStringLiteral(" \u2014 present");
    EXPECT_EQ(DeviceLine(), present);
    Pick("cbxComName", "COM7");
    EXPECT_EQ(DeviceLine(), QStringLiteral("dev/COM7 \u2192 unplugged \u2014 missing"));
    Pick("cbxComName", "COM200");
    // A name with no link under dev is reported as having no device.
    EXPECT_EQ(DeviceLine(), QStringLiteral("COM200 \u2014 no device has this name"));

    Language = 1;
    // The state word follows the language of a newly opened dialog.
    Open();
    EXPECT_EQ(DeviceLine(), QStringLiteral("dev/COM5 \u2192 ") + QString::fromStdString(pty.SlavePath()) +
                                QString::fromUtf8(" — 存在"));
}

// The port opened through its link: the status bar and the dialog name the device it holds,
// however the link changes meanwhile, and while the port is away they name the link it is
// reopened through, never the device the name would map to without it.
TEST_F(FrmSoftwareParaTest, TheDeviceReallyOpenIsNamedAndTheLinkWhileItIsAway)
{
    WriteSettings("[CommPort]\nComName=COM5\n");
    host->OpenCommPort();
    ASSERT_TRUE(host->IsCommOpen());
    // The status bar names the resolved device, so the expected text uses the canonical slave
    // path.
    const QString slave = QString::fromStdString(std::filesystem::canonical(pty.SlavePath()).string());
    const auto link = logs.folder.path() / "dev/COM5";

    // The window's start fills the shared texts; this window is made without its start.
    FillMessageTexts(CurrentLanguage());
    TFrmMain window;
    window.SetPortAccess(port.get());
    // Ticking the main window's timer by hand updates the status panel that is checked next.
    for (int tick = 0; tick < 11; ++tick)
        window.Timer1Timer();
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(),
              QStringLiteral("COM5 is Link (") + slave + QStringLiteral(")"));

    std::filesystem::remove(link);
    // The link is pointed elsewhere while the port stays open; the dialog still names the device
    // actually held, marked as open in this monitor.
    std::filesystem::create_symlink("elsewhere", link);
    Open();
    EXPECT_EQ(WholeDeviceLine(), QStringLiteral("dev/COM5 \u2192 ") + slave + QStringLiteral(" \u2014 open in this monitor"));
    Language = 1;
    Open();
    EXPECT_EQ(WholeDeviceLine(), QStringLiteral("dev/COM5 \u2192 ") + slave + QString::fromUtf8(" — 本程序已打开"));
    Language = 0;

    // After the port is lost and its link removed, the engine is reconnecting, and the dialog
    // names the link itself as missing.
    host->Engine().PortLost();
    std::filesystem::remove(link);
    ASSERT_TRUE(host->Engine().Reconnecting());
    Open();
    EXPECT_EQ(WholeDeviceLine(), QString::fromStdString(link.string()) + QStringLiteral(" \u2014 missing"));
}

TEST(ComDeviceLine, EveryStateInBothLanguages)
{
    struct Case
    {
        TComDevice device;
        uint8_t language;
        const char* line;
    };
    // A device with no path falls back to the COM name passed as the first argument, and a device
    // with a link target shows the link, an arrow and its target.
    const Case cases[] = {
        {{"/dev/ttyUSB0", "", TDeviceAccess::Present}, 0, "/dev/ttyUSB0 — present"},
        {{"/dev/ttyUSB0", "", TDeviceAccess::Missing}, 0, "/dev/ttyUSB0 — missing"},
        {{"/dev/ttyUSB0", "", TDeviceAccess::NoPermission},
         0,
         "/dev/ttyUSB0 — no permission: join the dialout group"},
        {{"/dev/ttyS2", "", TDeviceAccess::NoPermission},
         1,
         "/dev/ttyS2 — 无访问权限：请将用户加入 dialout 组"},
        {{"/dev/ttyS2", "", TDeviceAccess::Missing}, 1, "/dev/ttyS2 — 不存在"},
        {{"/app/dev/COM33", "/dev/pts/4", TDeviceAccess::Present}, 0, "dev/COM33 → /dev/pts/4 — present"},
        {{"", "", TDeviceAccess::NoDevice}, 1, "COM33 — 没有对应的设备"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComDeviceLine("COM33", c.device, LanguageOf(c.language)).toStdString(), c.line);
}

// From the menu, as after the start-up port error: pick the port, Save, and the bus is polled.
TEST_F(FrmSoftwareParaTest, MainWindowOpensFreshDialogsAndSaveStartsPolling)
{
    WriteSettings("[CommPort]\nComName=COM7\nProtocol=2\n");
    TFrmMain window;
    window.SetPortAccess(port.get());
    window.SetTraceConsole(com.get());
    // These actions must be enabled even though the stored port COM7 cannot be opened.
    for (const char* name : {"mni102", "mni501", "ToolButton1", "ToolButton6"})
        EXPECT_TRUE(window.findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;

    QStringList seen;
    // The handler runs on each modal as it opens: About is rejected, and any other dialog gets
    // COM5 picked, when it has the port combo, before Save is clicked.
    test::TModalCatcher catcher([&](QWidget* modal) {
        seen << modal->objectName();
        if (auto* about = qobject_cast<TFrmAbout*>(modal)) {
            about->reject();
            return;
        }
        if (auto* combo = modal->findChild<QComboBox*>(QStringLiteral("cbxComName")))
            combo->setCurrentIndex(combo->findText(QStringLiteral("COM5")));
        modal->findChild<QPushButton*>(QStringLiteral("SaveSetBtn"))->click();
    });
    // The toolbar button opens About and the menu entry opens the software parameter dialog, in
    // the order the seen list checks.
    window.findChild<QAction*>(QStringLiteral("ToolButton6"))->trigger();
    window.findChild<QAction*>(QStringLiteral("mni102"))->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("FrmAbout"), QStringLiteral("FrmSoftwarePara")}));
    // No dialog stays a child of the window after it closes.
    EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty()) << "each dialog is freed after it closes";
    ASSERT_TRUE(host->IsCommOpen());
    EXPECT_NE(Settings().find("ComName=COM5\n"), std::string::npos);

    host->Engine().Timer1Timer(); // builds the first request
    host->Engine().Timer1Timer(); // sends it
    // With protocol 2 (Modbus RTU) stored, the far end of the pseudo-terminal receives an 8-byte
    // request within a second.
    EXPECT_EQ(pty.Read(8, 1s).size(), 8u);
}

} // namespace
} // namespace pellor
