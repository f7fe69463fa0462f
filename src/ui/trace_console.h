#pragma once
// The face of the communication window: the frame memos, traffic and error counters, the send
// mode with the manual send, and the diagnostic grid. The window passes on its show, hide and
// activation; while hidden the engine calls nothing here but the data-log countdown.
#include "engine/trace_view.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace pellor {

class TComm;
class TCommHost;
class TPollEngine;

class TTraceConsole : public QWidget, public TTraceView
{
    Q_OBJECT

public:
    // Reads the host's engine and port; acts on them only through the host.
    explicit TTraceConsole(TCommHost& host, QWidget* parent = nullptr);

    void ShowTxFrame(const uint8_t* bytes, int length) override;
    void ShowRxFrame(const uint8_t* bytes, int length) override;
    void RefreshDiagnostics() override;
    void ShowRecordCountdown(int32_t ticks) override;

    int32_t ReadDiagValue(uint16_t code) const;

    // The window's events: shown, hidden by the user or the About dialog, activated.
    void FormShow();
    void FormClose();
    void FormActivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildMemos();
    QWidget* BuildCounters();
    QWidget* BuildSendRow();
    QWidget* BuildDiagnostics();

    void AppendLine(QPlainTextEdit* memo, int& lines, const QCheckBox* hexBox, const uint8_t* bytes,
                    int length);
    void rgSendModeClick();
    void btnMSendClick();
    void btnClrRxClick();
    void ClearMemo(QPlainTextEdit* memo);
    void ZeroDiagnostics();

    TCommHost& FHost;
    const TPollEngine& FEngine;
    const TComm& FComm;
    int FRxLines = 0;
    int FTxLines = 0;
    int32_t FRecordCountdown = 0;

    QPlainTextEdit* MemoRx = nullptr;
    QPlainTextEdit* MemoTx = nullptr;
    QCheckBox* checkbox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* btnClrRx = nullptr;
    QLabel* lb_CommInfo = nullptr;
    QLabel* lb_CommErr = nullptr;
    QLineEdit* edtReCnt = nullptr;
    QLineEdit* edtRecDly = nullptr;
    QRadioButton* FAutoButton = nullptr;
    QRadioButton* FManualButton = nullptr;
    QLineEdit* edtTx = nullptr;
    QPushButton* btnMSend = nullptr;
    QTableWidget* strGrdDbg = nullptr;
    QSpinBox* medtAddr = nullptr;
    QCheckBox* chkHex = nullptr;
    QCheckBox* chkDbgShow = nullptr;
};

} // namespace pellor
