#pragma once
// A main window over three listed units and a port that a test opens and closes itself.
#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "ui/main_window/frm_main.h"
#include "ui/common/port_access.h"
#include "ui/main_window/value_panel.h"
#include "ui/message_texts.h"
#include "ui/qt_translations.h"

// Failures print texts, not code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pellor::testing {

// A control of a window by its object name (the names the windows give their controls); a
// missing one fails the test that asks for it.
template <class T = QWidget>
T* Find(const QObject& owner, const QString& name)
{
    T* found = owner.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

inline QApplication& App()
{
    // Other widget tests of the same program may have made the application already.
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class TFakePort : public TPortAccess
{
public:
    bool IsCommOpen() const override { return open; }
    void OpenCommPort() override
    {
        ++opens;
        open = true;
    }
    void CloseCommPort() override
    {
        ++closes;
        open = false;
    }
    int32_t ReconnectSeconds() const override { return reconnect; }
    bool open = true;
    int opens = 0;
    int closes = 0;
    int32_t reconnect = -1;
};

// A unit as the add dialog stores it: the name padded with carriage returns.
inline void ListUnit(int position, uint8_t address, const char* name)
{
    EquipmentEntry& e = EquipmentList.Entries[position];
    e = EquipmentEntry{};
    e.Address = address;
    e.Name = MakeEquipmentName(name);
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        ResetProgramState();
        PortInfo.Protocol = 2;
        ListUnit(0, 1, "UPS-1");
        ListUnit(1, 2, "UPS-2");
        ListUnit(2, 3, "UPS-3");
        EquipmentList.Count = 3;

        window = std::make_unique<TFrmMain>();
        window->SetPortAccess(&port);
        window->SetExitQuestion([this] {
            ++questions;
            return answer;
        });
        window->SetDeleteQuestion([](const QString&) { return true; });
        window->ApplyLanguage();
        window->ApplyProtocolLayout();
    }

    void TearDown() override
    {
        window->SetExitQuestion([] { return true; });
        window.reset();
        ResetProgramState();
        FillMessageTexts(TLanguage::English);
        SwitchQtTranslations(TLanguage::English);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            window->Timer1Timer();
    }
    void FullRefresh() { Ticks(66); }

    template <class T = QWidget>
    T* Control(const QString& name) const
    {
        return Find<T>(*window, name);
    }
    // A value panel by the name of the control that shows its number.
    TValuePanel* ValuePanel(const QString& valueName) const
    {
        return Control<TValuePanel>(valueName + QStringLiteral("Panel"));
    }

    QTreeWidgetItem* DeviceNode(int k) const { return Control<QTreeWidget>("TreeView1")->topLevelItem(k); }

    const TEquipmentSelection& Sel() const { return EquipmentSelection; }

    // Settings and files of the window go to a folder of the test's own.
    test::TempFolder home;
    test::ScopedEnv homeEnv{"PELLOR5000_HOME", home.Path()};
    TFakePort port;
    std::unique_ptr<TFrmMain> window;
    bool answer = false;
    int questions = 0;
};

}  // namespace pellor::testing
