#include "ui/frm_software_para.h"

#include "platform/autostart.h"
#include "platform/com_device.h"
#include "protocol/protocol_kind.h"
#include "state/user_params.h"
#include "ui/com_device_line.h"
#include "ui/common/pick_text.h"
#include "ui/common/port_access.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace pellor {

namespace {

constexpr int kComPortCount = 256;
constexpr int kDefaultBaudRate = 9600;
constexpr int kDeviceRecheckMs = 1000;

struct TDialogTexts
{
    TText Caption{"Software Parameter Setting", "软件参数设定"};
    TText Com{"COM", "通讯串口"};
    TText BaudRate{"Baud Rate", "波特率"};
    TText Protocol{"Protocol:", "通讯协议:"};
    TText AutoStartup{"Automatic Run Program At System Start", "系统启动时自动运行程序"};
    TText FastPoll{"Fast polling", "快速轮询"};
    TText Save{"Save Setting", "保存设置"};
    TText Cancel{"Cancel", "取消"};
    TText SerialDevice{"Serial device", "串口设备"};
};

constexpr TDialogTexts kTexts;

QLabel* FieldLabel(const char* name, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QComboBox* DropDown(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    return box;
}

} // namespace

TFrmSoftwarePara::TFrmSoftwarePara(TPortAccess& port, std::function<void()> applyProtocolLayout,
                                   QWidget* parent)
    : QDialog(parent), FPort(port), FApplyProtocolLayout(std::move(applyProtocolLayout))
{
    setObjectName(QStringLiteral("FrmSoftwarePara"));
    // A title but no title-bar buttons: Save or Cancel (or Escape) ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    cbxComName = DropDown("cbxComName", this);
    for (int k = 1; k <= kComPortCount; ++k)
        cbxComName->addItem(QStringLiteral("COM%1").arg(k));
    cbxComName->setMaxVisibleItems(16);
    bsSkinLabel2 = FieldLabel("bsSkinLabel2", cbxComName, this);

    lbComDevice = new QLabel(this);
    lbComDevice->setObjectName(QStringLiteral("lbComDevice"));
    lbComDevice->setProperty("role", "caption");
    lbComDevice->setTextFormat(Qt::PlainText);
    lbComDevice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the longest usual line, so that picking another port never resizes the dialog.
    lbComDevice->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral(
                                   "/dev/ttyUSB00 \u2014 no permission: join the dialout group")) +
                               8);

    cbxBaudRate = DropDown("cbxBaudRate", this);
    cbxBaudRate->addItems({QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200")});
    bsSkinLabel3 = FieldLabel("bsSkinLabel3", cbxBaudRate, this);

    cbxcurProtocol = DropDown("cbxcurProtocol", this);
    // The protocol list: the names the units' documents use, in the order of their stored numbers.
    for (const TProtocolKind kind : kProtocolKinds) {
        if (ProtocolTraits(kind).Listed)
            cbxcurProtocol->addItem(PickText(ProtocolTraits(kind).Name), int(StoredProtocol(kind)));
    }
    lbProtocol = FieldLabel("lbProtocol", cbxcurProtocol, this);

    crbAutoStartup = new QCheckBox(this);
    crbAutoStartup->setObjectName(QStringLiteral("crbAutoStartup"));
    // The line's pace: each request as soon as the line is free, not one every 1.3 s.
    chkFastPoll = new QCheckBox(this);
    chkFastPoll->setObjectName(QStringLiteral("chkFastPoll"));

    SaveSetBtn = new QPushButton(this);
    SaveSetBtn->setObjectName(QStringLiteral("SaveSetBtn"));
    SaveSetBtn->setDefault(true);
    Button4 = new QPushButton(this);
    Button4->setObjectName(QStringLiteral("Button4"));
    connect(SaveSetBtn, &QPushButton::clicked, this, &TFrmSoftwarePara::SaveSetBtnClick);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(8);
    fields->addWidget(bsSkinLabel2, 0, 0);
    fields->addWidget(cbxComName, 0, 1, Qt::AlignLeft);
    fields->addWidget(lbComDevice, 1, 1);
    fields->addWidget(bsSkinLabel3, 2, 0);
    fields->addWidget(cbxBaudRate, 2, 1, Qt::AlignLeft);
    fields->addWidget(lbProtocol, 3, 0);
    fields->addWidget(cbxcurProtocol, 3, 1, Qt::AlignLeft);
    fields->addWidget(crbAutoStartup, 4, 0, 1, 2);
    fields->addWidget(chkFastPoll, 5, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(SaveSetBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(Button4, QDialogButtonBox::RejectRole);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(18, 16, 18, 14);
    rows->setSpacing(14);
    rows->addLayout(fields);
    rows->addWidget(buttons);
    rows->setSizeConstraint(QLayout::SetFixedSize);

    const int comboWidth = fontMetrics().horizontalAdvance(QStringLiteral("COM256")) + 48;
    for (QComboBox* box : {cbxComName, cbxBaudRate, cbxcurProtocol})
        box->setMinimumWidth(comboWidth);

    connect(cbxComName, &QComboBox::currentIndexChanged, this, &TFrmSoftwarePara::ShowComDevice);
    // A device plugged in or a permission granted while the dialog is open shows up here.
    FDeviceTimer = new QTimer(this);
    FDeviceTimer->setInterval(kDeviceRecheckMs);
    connect(FDeviceTimer, &QTimer::timeout, this, &TFrmSoftwarePara::ShowComDevice);
}

void TFrmSoftwarePara::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FDeviceTimer->start();
}

void TFrmSoftwarePara::FormShow()
{
    setWindowTitle(PickText(kTexts.Caption));
    bsSkinLabel2->setText(PickText(kTexts.Com));
    bsSkinLabel3->setText(PickText(kTexts.BaudRate));
    lbProtocol->setText(PickText(kTexts.Protocol));
    crbAutoStartup->setText(PickText(kTexts.AutoStartup));
    chkFastPoll->setText(PickText(kTexts.FastPoll));
    chkFastPoll->setAccessibleName(PickText(kTexts.FastPoll));
    SaveSetBtn->setText(PickText(kTexts.Save));
    Button4->setText(PickText(kTexts.Cancel));
    lbComDevice->setAccessibleName(PickText(kTexts.SerialDevice));

    cbxComName->setCurrentIndex(0);
    const int stored = cbxComName->findText(QString::fromStdString(PortInfo.ComName), Qt::MatchExactly);
    if (stored >= 0)
        cbxComName->setCurrentIndex(stored);
    ShowComDevice();

    const int baud = PortInfo.BaudRate == 14400 ? 1 : PortInfo.BaudRate == 19200 ? 2 : 0;
    cbxBaudRate->setCurrentIndex(baud);

    crbAutoStartup->setChecked(PortInfo.AutoStart);
    chkFastPoll->setChecked(PortInfo.FastPoll != 0);

    if (ProtocolKindOf(PortInfo.Protocol) == TProtocolKind::None)
        PortInfo.Protocol = StoredProtocol(kFallbackProtocol);
    const TProtocolKind listed = ProtocolTraitsOf(PortInfo.Protocol).ListedAs;
    cbxcurProtocol->setCurrentIndex(cbxcurProtocol->findData(int(StoredProtocol(listed))));
}

void TFrmSoftwarePara::ShowComDevice()
{
    const std::string name = cbxComName->currentText().toStdString();
    TComDevice device = InspectComDevice(name);
    bool open = false;
    // For the port's own name: the device it holds, or keeps to while it is reopened, not what
    // the name would open now (a link missing for a moment must not show the default device).
    if (const std::optional<TPortDevice> port = FPort.PortDevice(); port && port->ComName == name) {
        device = InspectDevicePath(port->Path);
        open = FPort.IsCommOpen();
        if (open && port->ThroughLink)
            device.Target = port->Opened;
    }
    const QString line = ComDeviceLine(name, device, CurrentLanguage(), open);
    const QString shown =
        lbComDevice->fontMetrics().elidedText(line, Qt::ElideMiddle, lbComDevice->maximumWidth());
    if (lbComDevice->text() != shown)
        lbComDevice->setText(shown);
    lbComDevice->setToolTip(shown == line ? QString() : line);
}

void TFrmSoftwarePara::SaveSetBtnClick()
{
    PortInfo.ComName = cbxComName->currentText().toStdString();
    bool isNumber = false;
    const int baud = cbxBaudRate->currentText().toInt(&isNumber);
    PortInfo.BaudRate = isNumber ? baud : kDefaultBaudRate;
    const QVariant picked = cbxcurProtocol->currentData();
    if (picked.isValid()) {
        // Picking the entry that already stands for the stored protocol keeps the stored number,
        // so an older number of the same codec is not rewritten.
        const auto protocol = static_cast<uint8_t>(picked.toUInt());
        if (ProtocolKindOf(protocol) != ProtocolTraitsOf(PortInfo.Protocol).ListedAs)
            PortInfo.Protocol = protocol;
    }
    PortInfo.AutoStart = crbAutoStartup->isChecked();
    PortInfo.FastPoll = chkFastPoll->isChecked() ? 1 : 0;

    // The autostart entry is a convenience: a failure to write or remove it is not reported.
    if (PortInfo.AutoStart) {
        if (!AutostartPresent())
            AddAutostart();
    } else {
        RemoveAutostart();
    }

    try {
        FPort.OpenCommPort();
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
        return;
    }
    if (FApplyProtocolLayout)
        FApplyProtocolLayout();
    try {
        SaveUserParams();
    } catch (const std::exception& e) {
        // The port runs with the new values already; only the file is behind. Staying open lets
        // the user try again once the folder is writable, or leave with Cancel.
        ShowError(QString::fromLocal8Bit(e.what()));
        return;
    }
    accept();
}

void TFrmSoftwarePara::ShowError(const QString& text)
{
    QMessageBox::critical(this, QApplication::applicationDisplayName(), text);
}

} // namespace pellor
