// Renders the trace console, the About dialog and the software parameter dialog in English and
// Chinese into PNG files, for checking their look by eye:
//   console-shots [out-folder]           (default /tmp/pellor-shots/console)
// The trace console polls the port of the app folder's settings (PELLOR5000_HOME) for a few
// seconds first, so with pellor-sim linked at <home>/dev/COM1 its memos and counters are live.
#include <QApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <cstdio>

#include "equipment/equipment_file.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "platform/app_folder.h"
#include "shot_helpers.h"
#include "state/user_params.h"
#include "ui/app_shell/frm_com_port.h"
#include "ui/frm_about.h"
#include "service/comm_host.h"
#include "ui/frm_com.h"
#include "ui/frm_software_para.h"

using namespace pellor;

namespace {

QString g_out;

using shots::Settle;

void Save(QWidget& w, const QString& name)
{
    Settle(150);
    shots::SaveGrab(&w, g_out, name);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots/console"), false);

    LoadUserParams();
    EquipmentSelection = TEquipmentSelection{};
    LoadEquipmentFile(EquipmentList, EquipmentSelection, RecordDir());
    TCommHost host([](const std::exception& e) { std::fprintf(stderr, "port: %s\n", e.what()); });
    TFrmCom com(host);
    TFrmComPort port(host);
    com.show();
    Settle(9000);
    com.findChild<QSpinBox*>(QStringLiteral("medtAddr"))->setValue(20);
    Save(com, QStringLiteral("trace"));
    com.findChild<QRadioButton*>(QStringLiteral("rgSendModeManual"))->click();
    Save(com, QStringLiteral("trace-manual"));
    com.close();

    for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
        Language = language;
        const QString tag = language == 1 ? QStringLiteral("zh") : QStringLiteral("en");
        TFrmAbout about(&com);
        about.show();
        Save(about, QStringLiteral("about-") + tag);
        about.hide();

        TFrmSoftwarePara para(port, [] {});
        para.show();
        Save(para, QStringLiteral("software-para-") + tag);
        para.hide();
    }
    return 0;
}
