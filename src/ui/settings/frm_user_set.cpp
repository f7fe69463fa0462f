/*
 * Shows the selected unit's current settings in read-only boxes and opens the setting dialog. The
 * constructor builds a label and box pair for each field, kept in FBoxes in creation order. Each
 * tick of Timer1 reads the selected unit's record: when the port is open and the link is fine,
 * Fill writes formatted values into the boxes by object name; otherwise the boxes are cleared. The
 * timer starts when the window is activated and stops when it is hidden or closed. ApplyLanguage
 * relabels every box by its object name. The Set button goes through the password prompt before
 * the modal setting dialog opens.
 */
#include "ui/settings/frm_user_set.h"

#include "ui/escape_close.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "settings/setting_display.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "ui/commands/frm_psw.h"
#include "ui/settings/frm_data_set.h"
#include "ui/settings/setting_texts.h"
#include "ui/common/language_change.h"

namespace pellor {

namespace {

// Refresh period in milliseconds, so the boxes follow the unit once a second.
constexpr int kRefreshMs = 1000;

QString U(const std::string& text)
{
    // Converts the std::string texts built by Fill and the formatting helpers.
    return QString::fromStdString(text);
}

} // namespace

TFrmUserSet::TFrmUserSet(std::function<bool()> portOpen, QWidget* parent)
    : QWidget(parent, Qt::Window), FPortOpen(std::move(portOpen))
{
    setObjectName(QStringLiteral("FrmUserSet"));
    CloseOnEscape(this);

    grpDevice = new QGroupBox(this);
    grpDevice->setObjectName(QStringLiteral("grpDevice"));
    grpBattery = new QGroupBox(this);
    grpBattery->setObjectName(QStringLiteral("grpBattery"));
    grpDry = new QGroupBox(this);
    grpDry->setObjectName(QStringLiteral("grpDry"));
    // Each frame gets a form layout here, because AddBox and the grpOutput row cast
    // group->layout() to QFormLayout.
    for (QGroupBox* g : {grpDevice, grpBattery, grpDry})
        new QFormLayout(g);

    for (const char* name :
         {"edtSysID", "edtSetMode", "edtVoltLevel", "edtFreqLevel", "edtParaNum", "edtRedunNum", "edtBpsFreq",
          "edtBpsVMax", "edtBpsVMin", "edtBpChg", "edtOutputVFine", "edtBpsFRate", "edtAutoOn",
          "edtBpOverTmp", "edtBuzzer", "edtTmpSW"})
        AddBox(grpDevice, name);
    // grpOutput sits inside grpDevice as its last form row, so the language code and each tick can
    // show or hide it as one piece, depending on the model.
    grpOutput = new QGroupBox(grpDevice);
    grpOutput->setObjectName(QStringLiteral("grpOutput"));
    grpOutput->setProperty("untitled", true);
    new QFormLayout(grpOutput);
    AddBox(grpOutput, "edtOptVolt");
    static_cast<QFormLayout*>(grpDevice->layout())->addRow(grpOutput);

    for (const char* name : {"edtBattNum", "edtBattBoostV", "edtEodV", "edtBattGroup", "edtBattCap",
                             "edtBattFloat", "edtMaxChgCurr", "edtPreAlarm", "edtBoostLast", "edtBoostChg"})
        AddBox(grpBattery, name);
    for (const char* name : {"Edit1", "Edit2", "Edit3"})
        AddBox(grpDry, name);

    // Nothing here can be edited: the frames are disabled, the boxes read-only.
    for (QGroupBox* g : {grpDevice, grpBattery, grpDry})
        g->setEnabled(false);
    // edtPreAlarm stays in FBoxes and Fill still writes it; only its box and label are hidden.
    for (const TBox& b : FBoxes)
        if (b.Edit->objectName() == QStringLiteral("edtPreAlarm")) {
            b.Edit->hide();
            b.Label->hide();
        }

    btnSet = new QPushButton(this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    // Starts disabled; only a tick that finds the port open and the link fine enables it.
    btnSet->setEnabled(false);
    connect(btnSet, &QPushButton::clicked, this, &TFrmUserSet::btnSetClick);

    auto* right = new QVBoxLayout;
    right->addWidget(grpBattery);
    right->addWidget(grpDry);
    right->addStretch(1);
    right->addWidget(btnSet, 0, Qt::AlignRight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(12);
    outer->addWidget(grpDevice, 1);
    outer->addLayout(right, 1);

    // The timer is set up but not started here; the first activation in changeEvent starts it.
    Timer1.setInterval(kRefreshMs);
    connect(&Timer1, &QTimer::timeout, this, &TFrmUserSet::Timer1Timer);
    // The boxes start empty, and ApplyLanguage sets every caption and label once before the window
    // shows.
    ClearBoxes();
    ApplyLanguage();
}

QLineEdit* TFrmUserSet::AddBox(QGroupBox* group, const char* name)
{
    auto* label = new QLabel(group);
    // The label's name is the box name with an lbl_ prefix, e.g. lbl_edtSysID.
    label->setObjectName(QStringLiteral("lbl_%1").arg(QLatin1String(name)));
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    // Every box gets the same minimum width: the width of a sample phrase in the box's font plus
    // 16 pixels, so the columns line up.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("Frequency variable")) + 16);
    label->setBuddy(edit);
    static_cast<QFormLayout*>(group->layout())->addRow(label, edit);
    // Box, ClearBoxes, Fill and ApplyLanguage all depend on this list, which keeps the label and
    // its box together.
    FBoxes.push_back({label, edit});
    return edit;
}

QLineEdit* TFrmUserSet::Box(const char* name) const
{
    // Linear search by object name; returns nullptr when no box has that name.
    for (const TBox& b : FBoxes)
        if (b.Edit->objectName() == QLatin1String(name))
            return b.Edit;
    return nullptr;
}

void TFrmUserSet::ApplyLanguage()
{
    const TSettingTexts& t = Pick(kSettingTexts);
    setWindowTitle(QString::fromUtf8(t.UserSetCaption));
    grpDevice->setTitle(QString::fromUtf8(t.DeviceGroup));
    grpBattery->setTitle(QString::fromUtf8(t.BatteryGroup));
    grpDry->setTitle(QString::fromUtf8(t.DryGroup));
    btnSet->setText(QString::fromUtf8(t.SetButton));
    for (const TBox& b : FBoxes) {
        const QByteArray name = b.Edit->objectName().toLatin1();
        // The object name is the lookup key into the label table, so a box name must match an
        // entry there to get a label.
        b.Label->setText(QString::fromUtf8(UserSetLabel(name.constData(), CurrentLanguage())));
    }
    // Done here as well as on each tick, so a language change also updates whether the
    // operation-mode row shows.
    grpOutput->setVisible(ModelHasOperationMode(ModelName));
}

void TFrmUserSet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Relabels only when the language really differs from FShownLanguage.
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
    // Losing activation does not stop the timer; only hideEvent and closeEvent stop it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (!Timer1.isActive())
            Timer1.start();
    }
}

void TFrmUserSet::closeEvent(QCloseEvent* event)
{
    Timer1.stop();
    QWidget::closeEvent(event);
}

void TFrmUserSet::hideEvent(QHideEvent* event)
{
    // A hidden window does not refresh; activation starts the timer again.
    Timer1.stop();
    QWidget::hideEvent(event);
}

void TFrmUserSet::Timer1Timer()
{
    // The address is read again on every tick, so picking a different unit in the tree takes
    // effect within one second.
    SelectedAddress = GetSelDevAddr();
    const DeviceRecord& rec = DeviceView(SelectedAddress);
    // The empty-function check comes first, so a TFrmUserSet built without a callback counts as
    // port closed.
    if (FPortOpen && FPortOpen() && rec.LinkState == kLinkOk) {
        Fill(rec.Settings);
        // Set can be clicked only while this window is the active one.
        btnSet->setEnabled(isActiveWindow());
    } else {
        ClearBoxes();
        btnSet->setEnabled(false);
    }
    grpOutput->setVisible(ModelHasOperationMode(ModelName));
}

void TFrmUserSet::ClearBoxes()
{
    for (const TBox& b : FBoxes)
        b.Edit->clear();
}

void TFrmUserSet::Fill(const SettingsBlock& s)
{
    // Writes only when the text differs, so a tick with unchanged values leaves the boxes as they
    // are.
    auto set = [this](const char* name, const std::string& text) {
        QLineEdit* edit = Box(name);
        const QString value = U(text);
        if (edit->text() != value)
            edit->setText(value);
    };
    auto number = [](unsigned v) { return std::to_string(v); };
    set("edtSysID", number(s.SysID));
    set("edtSetMode", WorkModeText(s.SetMode));
    set("edtVoltLevel", number(s.VoltLevel));
    set("edtFreqLevel", number(s.FreqLevel));
    set("edtParaNum", number(s.ParaNum));
    set("edtRedunNum", number(s.RedunNum));
    set("edtBpsFreq", number(s.BpsFreq) + "%");
    set("edtBpsVMax", number(s.BpsVMax) + "%");
    set("edtBpsVMin", SignedPercentText(s.BpsVMin));
    set("edtBpChg", number(s.BpChg));
    set("edtOutputVFine", SignedTenthsPercentText(s.OutputVFine));
    set("edtBpsFRate", TenthsText(s.BpsFRate));
    set("edtAutoOn", SwitchText(s.SwitchFlags, 2, false));
    set("edtBpOverTmp", SwitchText(s.SwitchFlags, 4, true));
    set("edtBuzzer", SwitchText(s.SwitchFlags, 8, false));
    set("edtTmpSW", SwitchText(s.SwitchFlags, 16, true));
    set("edtOptVolt", OperationModeText(s.OptVolt, CurrentLanguage()));
    set("edtBattNum", number(s.BattNum));
    set("edtBattBoostV", HundredthsText(s.BattBoostV));
    set("edtEodV", HundredthsText(s.EodV));
    set("edtBattGroup", number(s.BattGroup));
    set("edtBattCap", number(s.BattCap));
    set("edtBattFloat", HundredthsText(s.BattFloat));
    set("edtMaxChgCurr", number(s.MaxChgCurr));
    set("edtPreAlarm", number(s.PreAlarm));
    set("edtBoostLast", number(s.BoostLast));
    set("edtBoostChg", SwitchText(s.Reg40101, 2, false));
    set("Edit1", SwitchText(s.Reg40103, 32, true));
    set("Edit2", SwitchText(s.Reg40103, 64, true));
    set("Edit3", SwitchText(s.Reg40103, 128, true));
}

void TFrmUserSet::btnSetClick()
{
    // Nothing happens unless the password prompt succeeds.
    if (!TfrmPSW::Ask(this))
        return;
    // The dialog gets the same port-open callback. It lives on the stack and exec() blocks until
    // it closes, so the dialog is destroyed on return.
    TFrmDataSet dialog(FPortOpen, this);
    dialog.exec();
}

} // namespace pellor
