#pragma once
// What the tests of the search window and the equipment dialogs share: an app folder of their
// own, a list of units in it, and a recorder in place of the message box.
#include <QApplication>
#include <QDialog>
#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "equipment/equipment_file.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "main_window_fixture.h" // PrintTo for QString
#include "platform/app_folder.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "widget_test_app.h"

namespace pellor::test {

class EquipmentWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        Language = 0;
        SearchMode = 0;
        EquipmentList = TEquipmentList{};
        EquipmentSelection = TEquipmentSelection{};
        std::filesystem::create_directories(RecordDir());
    }
    void TearDown() override
    {
        SearchMode = 0;
        Language = 0;
    }

    // Units as the dialogs store them, numbered into the tree as a rebuild would.
    static void ListUnits(std::initializer_list<uint8_t> addresses)
    {
        for (uint8_t a : addresses) {
            EquipmentEntry& e = EquipmentList.Entries[EquipmentList.Count++];
            e.Address = a;
            e.Name = MakeEquipmentName("UPS-" + std::to_string(a));
        }
        RebuildTreeState(EquipmentList, EquipmentSelection);
    }

    std::vector<uint8_t> FileBytes() const
    {
        return ReadBytes(std::filesystem::path(RecordDir()) / kEquipmentFileName);
    }

    template <typename Dialog> void Record(Dialog& dialog)
    {
        dialog.SetMessageSink([this](const QString& text) { messages.push_back(text); });
    }

    template <typename T = QWidget> static T* Child(QWidget& window, const char* name)
    {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << "no control " << name;
        return child;
    }

    TempFolder home;
    ScopedEnv homeEnv{"PELLOR5000_HOME", home.Path()};
    std::vector<QString> messages;
    int listChanges = 0;
};

} // namespace pellor::test
