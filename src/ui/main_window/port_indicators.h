#pragma once
// The port's side of the main window: at the end of the tool bar the service label lblDevID,
// the protocol badge, the TX and RX lamps and the port button btnCom; in the status bar the
// port line, the version and the clock.
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "state/language.h"

class QAction;
class QLabel;
class QMainWindow;
class QPushButton;
class QTime;
class QToolBar;

namespace pellor {

class TLamp;

class TPortIndicators : public QObject
{
    Q_OBJECT
public:
    // Adds its widgets to the end of toolBar and to the window's status bar.
    TPortIndicators(QMainWindow* window, QToolBar* toolBar);

    // The port line and button for the port's state (retry: seconds to the next reopening,
    // -1 when none; device: what the open port holds), and the lamps for the traffic counts.
    void ShowPort(bool open, int32_t retry, const std::string& device);
    // Whether ShowPort with an open port and these values would change anything.
    bool PortShownAs(bool open, const std::string& device) const;
    bool LampsDark() const;
    void ShowClock(const QTime& now);
    // The service label with the polled and the selected unit; shown only while asked.
    void ShowDevId(bool shown);
    bool DevIdShown() const;
    void SetDevIdText(const QString& text);
    void ApplyProtocolLayout(uint8_t protocol);
    void Retranslate();
    void HoldSizesForBothLanguages();
signals:
    // The port button: opens is true when its caption asks to open the port, not to close it.
    void PortButtonClicked(bool opens);

private:
    // What the port's status line and button show, made again when one of these changes.
    struct TPortLine
    {
        bool open = false;
        int32_t retry = -1;
        std::string comName;
        TLanguage language = TLanguage::English;
        std::string device;   // what the open port holds
        bool operator==(const TPortLine&) const = default;
    };

    QLabel* lblDevID = nullptr;
    QAction* FDevIdAction = nullptr;
    QLabel* lblProtocol = nullptr;
    TLamp* iLedTx = nullptr;
    TLamp* iLedRx = nullptr;
    QPushButton* btnCom = nullptr;
    std::array<QLabel*, 5> StatusPanels{};   // 1 to 4
    std::optional<TPortLine> FPortLine;
    QString FPortLineText;
    QString FPortCaption;
};

}  // namespace pellor
