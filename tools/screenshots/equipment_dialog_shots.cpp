// Renders the search window (idle with units found and named, and in the middle of a search),
// the add dialog and the property dialog, in English and Chinese, into PNG files:
//   equipment-dialog-shots [out-folder]            (default /tmp/pellor-shots)
//   QT_SCALE_FACTOR=2 equipment-dialog-shots ...   for a device pixel ratio of 2
// No engine runs: the search steps are played through the window's own hooks.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "platform/code_page.h"
#include "shot_helpers.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/equipment/frm_equip_search.h"
#include "ui/equipment/frm_new_equip.h"
#include "ui/equipment/frm_property.h"

using namespace pellor;

namespace {

QString g_out;

void Save(QWidget& w, const QString& name)
{
    w.show();
    shots::Settle(150);
    shots::SaveGrab(&w, g_out, name);
}

void ListUnit(uint8_t address, const char* utf8Name)
{
    // The unit is appended at index Count and Count is then raised. The UTF-8 name is converted to
    // GBK before MakeEquipmentName.
    EquipmentEntry& e = EquipmentList.Entries[EquipmentList.Count++];
    e.Address = address;
    e.Name = MakeEquipmentName(Utf8ToGbk(utf8Name));
}

template <typename T> T* Child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QString::fromLatin1(name));
}

void SearchShots(const QString& tag)
{
    {
        TFrmEquipSearch w({}, {});
        // With the end address at 32, the loop calls NextSearchAddress once for each address 1 to
        // 32 and reports six of them as found.
        Child<QSpinBox>(w, "seAddrE")->setValue(32);
        Child<QPushButton>(w, "btnSearch")->click();
        for (uint8_t a = 1; a <= 32; ++a) {
            w.NextSearchAddress();
            if (a == 1 || a == 2 || a == 5 || a == 7 || a == 12 || a == 30)
                w.ReportFoundAddress(a);
        }
        // One more step follows the last address, and the window is then shot as the idle state.
        w.NextSearchAddress();
        // Row 2 is selected before Select all. Names are then typed into the first three grdAppend
        // rows, and rowCount bounds the loop in case there are fewer rows.
        Child<QListWidget>(w, "lstSearched")->setCurrentRow(2);
        Child<QPushButton>(w, "btnSelectAll")->click();
        auto* grid = Child<QTableWidget>(w, "grdAppend");
        const char* names[] = {"Hall A / UPS 1", "机房一号 UPS", "Server room"};
        for (int r = 0; r < 3 && r < grid->rowCount(); ++r)
            grid->item(r, 1)->setText(QString::fromUtf8(names[r]));
        Save(w, QStringLiteral("search-found-") + tag);
    }
    {
        TFrmEquipSearch w({}, {});
        // The range is 1 to 252, but only 97 steps are played, three units are found, and the shot
        // is taken while the search is still running.
        Child<QSpinBox>(w, "seAddrS")->setValue(1);
        Child<QSpinBox>(w, "seAddrE")->setValue(252);
        Child<QPushButton>(w, "btnSearch")->click();
        for (uint8_t a = 1; a <= 97; ++a) {
            w.NextSearchAddress();
            if (a == 5 || a == 7 || a == 64)
                w.ReportFoundAddress(a);
        }
        Save(w, QStringLiteral("search-running-") + tag);
        // A second btnSearch click and SearchMode = 0 come after the shot, so that no search state
        // is left for the windows built next.
        Child<QPushButton>(w, "btnSearch")->click();
        SearchMode = 0;
    }
}

void DialogShots(const QString& tag)
{
    {
        TFrmNewEquip d({});
        Child<QLineEdit>(d, "edtEquipName")
            ->setText(QString::fromUtf8(Language == 1 ? "三楼机房 UPS" : "Third floor UPS"));
        Child<QComboBox>(d, "cbxAddr")->setCurrentIndex(1);
        Save(d, QStringLiteral("new-equip-") + tag);
    }
    {
        TFrmProperty d(3, {});
        Save(d, QStringLiteral("property-") + tag);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Pellor 5000"));
    g_out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots"), false);
    QTemporaryDir home;
    // The app folder the windows use is pointed at the temporary folder, which is removed when
    // main returns.
    qputenv("PELLOR5000_HOME", home.path().toLocal8Bit());

    ListUnit(1, "Hall A / UPS 1");
    ListUnit(3, "机房二号 UPS");
    ListUnit(7, "Server room");
    // The tree state is rebuilt after the three units are listed, before any window is built.
    RebuildTreeState(EquipmentList, EquipmentSelection);

    for (uint8_t language : {uint8_t{0}, uint8_t{1}}) {
        Language = language;
        const QString tag = language == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        SearchShots(tag);
        DialogShots(tag);
    }
    return 0;
}
