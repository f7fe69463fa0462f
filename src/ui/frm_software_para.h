#pragma once
// The software parameter dialog: serial port, baud rate, protocol, start with the desktop
// session and the polling pace. Save applies at once: the port is reopened, the main window's protocol layout redone
// and the settings file written.
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace pellor {

class TPortAccess;

class TFrmSoftwarePara : public QDialog
{
    Q_OBJECT

public:
    // applyProtocolLayout redoes the main window's protocol-dependent layout after a save.
    TFrmSoftwarePara(TPortAccess& port, std::function<void()> applyProtocolLayout, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SaveSetBtnClick();
    void ShowComDevice();
    void ShowError(const QString& text);

    TPortAccess& FPort;
    std::function<void()> FApplyProtocolLayout;

    QLabel* bsSkinLabel2 = nullptr;
    QComboBox* cbxComName = nullptr;
    QLabel* lbComDevice = nullptr;
    QLabel* bsSkinLabel3 = nullptr;
    QComboBox* cbxBaudRate = nullptr;
    QLabel* lbProtocol = nullptr;
    QComboBox* cbxcurProtocol = nullptr;
    QCheckBox* crbAutoStartup = nullptr;
    QCheckBox* chkFastPoll = nullptr;
    QPushButton* SaveSetBtn = nullptr;
    QPushButton* Button4 = nullptr;
    QTimer* FDeviceTimer = nullptr;
};

} // namespace pellor
