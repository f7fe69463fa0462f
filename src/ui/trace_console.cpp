/*
 * Shows the traffic and diagnostics of the serial link. Sent and received frames go into two
 * memos, each emptied once it reaches a line limit. A grid shows 100 diagnostic values from a
 * chosen first code, in decimal or hex, next to counters from the shared CommDebug record. A send
 * row lets the user type a hex frame in Manual mode. The console reads engine and port state
 * through FEngine and FComm, and sends commands (show trace, manual mode, send frame, zero
 * counters) through FHost. FormShow, FormClose and FormActivate are driven from outside, and the
 * spin box and Hex toggles refresh the grid only while the engine reports the trace as visible.
 */
#include "ui/trace_console.h"

#include "comm/serial_port.h"
#include "engine/diag_values.h"
#include "engine/poll_engine.h"
#include "engine/trace_line.h"
#include "protocol/hex_helpers.h"
#include "protocol/protocol_kind.h"
#include "service/comm_host.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/common/pick_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace pellor {

namespace {

// Once a memo holds this many lines, the next append empties it first.
constexpr int kMemoLineLimit = 400;
// Rows in the diagnostic grid: codes base through base + 99.
constexpr int kGridRows = 100;
// Highest first code, so the grid reaches at most code 9099.
constexpr int kMaxFirstCode = 9000;

QLabel* TitleLabel(const char* text, QWidget* buddy)
{
    // Created without a parent; the layout it is added to takes ownership.
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(buddy);
    return label;
}

QCheckBox* AsciiBox(const char* name)
{
    auto* box = new QCheckBox(QStringLiteral("ASCII"));
    box->setObjectName(QString::fromLatin1(name));
    // Both boxes start checked, and FormActivate checks them again for binary-frame protocols.
    box->setChecked(true);
    return box;
}

QPlainTextEdit* Memo(const char* name, const char* accessibleName)
{
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QString::fromLatin1(name));
    memo->setAccessibleName(QString::fromLatin1(accessibleName));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The undo history is turned off, since nothing is typed into the memo.
    memo->setUndoRedoEnabled(false);
    return memo;
}

// Writes a cell only when its text changes: the grid is refreshed every tick while showing.
void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // The item is never null: BuildDiagnostics creates both cells of every row.
    QTableWidgetItem* item = grid->item(row, column);
    if (item->text() != text)
        item->setText(text);
}

void SetText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void SetText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

QString CommInfoText()
{
    // Rate is shown with one decimal place, using the value RefreshDiagnostics stores before it
    // builds this text.
    return QStringLiteral("Send:%1;  AcK:%2;  AckOK:%3;  Rate:%4")
        .arg(CommDebug.TxCount)
        .arg(CommDebug.RxCount)
        .arg(CommDebug.AckOkCount)
        .arg(CommDebug.SuccessRate, 0, 'f', 1);
}

QString CommErrText()
{
    QString text;
    // Six error counters are named by letters A to F, and only the non-zero ones are listed. For
    // example, counts {0,3,0,0,1,0} give "B:3; E:1; ". All zeros give an empty label.
    for (int i = 0; i < 6; ++i)
        if (CommDebug.ErrorCount[static_cast<std::size_t>(i)] > 0)
            text += QStringLiteral("%1:%2; ")
                        .arg(QChar('A' + i))
                        .arg(CommDebug.ErrorCount[static_cast<std::size_t>(i)]);
    return text;
}

QString FrameTooLongText()
{
    // %1 is filled with the size of the send buffer by btnMSendClick.
    return PickText({"The frame is longer than %1 bytes and was not sent.", "报文超过 %1 字节，未发送。"});
}

} // namespace

TTraceConsole::TTraceConsole(TCommHost& host, QWidget* parent)
    : QWidget(parent), FHost(host), FEngine(std::as_const(host).Engine()), FComm(host.Comm1())
{
    setObjectName(QStringLiteral("TraceConsole"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(6);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    columns->addWidget(BuildMemos(), 1);
    columns->addWidget(BuildDiagnostics(), 0);
    rows->addLayout(columns, 1);
    rows->addWidget(BuildCounters());
    rows->addWidget(BuildSendRow());

    // Syncs the host's manual mode and the enabled state of the send row with the default Auto
    // choice.
    rgSendModeClick();
}

QWidget* TTraceConsole::BuildMemos()
{
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);

    MemoRx = Memo("MemoRx", "Received frames");
    MemoTx = Memo("MemoTx", "Sent frames");
    checkbox1 = AsciiBox("checkbox1");
    CheckBox2 = AsciiBox("CheckBox2");
    checkbox1->setAccessibleName(QStringLiteral("ASCII (received)"));
    CheckBox2->setAccessibleName(QStringLiteral("ASCII (sent)"));
    btnClrRx = new QPushButton(QStringLiteral("Clear"));
    btnClrRx->setObjectName(QStringLiteral("btnClrRx"));
    connect(btnClrRx, &QPushButton::clicked, this, &TTraceConsole::btnClrRxClick);

    auto* rxHead = new QHBoxLayout;
    rxHead->addWidget(TitleLabel("Accept:", MemoRx));
    rxHead->addWidget(checkbox1);
    rxHead->addStretch(1);
    rxHead->addWidget(btnClrRx);
    rows->addLayout(rxHead);
    // The received memo gets 3 parts of the height to the sent memo's 2.
    rows->addWidget(MemoRx, 3);

    auto* txHead = new QHBoxLayout;
    txHead->addWidget(TitleLabel("Send:", MemoTx));
    txHead->addWidget(CheckBox2);
    txHead->addStretch(1);
    rows->addLayout(txHead);
    rows->addWidget(MemoTx, 2);

    // A double click empties one memo; the context menu does the same from the keyboard.
    for (QPlainTextEdit* memo : {MemoRx, MemoTx}) {
        // The filter goes on the viewport because mouse events of a QPlainTextEdit arrive there,
        // not at the widget itself.
        memo->viewport()->installEventFilter(this);
        auto* clear = new QAction(QStringLiteral("Clear"), memo);
        connect(clear, &QAction::triggered, this, [this, memo] { ClearMemo(memo); });
        memo->setContextMenuPolicy(Qt::ActionsContextMenu);
        memo->addAction(clear);
    }
    return box;
}

QWidget* TTraceConsole::BuildCounters()
{
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(4);

    lb_CommInfo = new QLabel;
    lb_CommInfo->setObjectName(QStringLiteral("lb_CommInfo"));
    lb_CommErr = new QLabel;
    lb_CommErr->setObjectName(QStringLiteral("lb_CommErr"));
    lb_CommErr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* summary = new QHBoxLayout;
    summary->addWidget(lb_CommInfo, 1);
    summary->addWidget(lb_CommErr, 1);
    rows->addLayout(summary);

    // Room for six digits plus padding in each counter box.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("888888")) + 16;
    edtReCnt = new QLineEdit;
    edtReCnt->setObjectName(QStringLiteral("edtReCnt"));
    edtReCnt->setReadOnly(true);
    edtReCnt->setFixedWidth(numberWidth);
    edtRecDly = new QLineEdit;
    edtRecDly->setObjectName(QStringLiteral("edtRecDly"));
    edtRecDly->setReadOnly(true);
    edtRecDly->setFixedWidth(numberWidth);
    edtRecDly->setToolTip(QStringLiteral("Ticks to the next data-log record"));
    auto* engineRow = new QHBoxLayout;
    engineRow->addWidget(TitleLabel("Resend：", edtReCnt));
    engineRow->addWidget(edtReCnt);
    engineRow->addSpacing(12);
    engineRow->addWidget(TitleLabel("Next record:", edtRecDly));
    engineRow->addWidget(edtRecDly);
    engineRow->addStretch(1);
    rows->addLayout(engineRow);
    return box;
}

QWidget* TTraceConsole::BuildSendRow()
{
    auto* rgSendMode = new QGroupBox(QStringLiteral("Send Mode"));
    rgSendMode->setObjectName(QStringLiteral("rgSendMode"));
    FAutoButton = new QRadioButton(QStringLiteral("Auto"));
    FAutoButton->setObjectName(QStringLiteral("rgSendModeAuto"));
    FManualButton = new QRadioButton(QStringLiteral("Manual"));
    FManualButton->setObjectName(QStringLiteral("rgSendModeManual"));
    FAutoButton->setChecked(true);
    // Only Auto is connected: the two buttons share a parent and are exclusive, so choosing Manual
    // also unchecks Auto and fires this signal.
    connect(FAutoButton, &QRadioButton::toggled, this, [this] { rgSendModeClick(); });

    edtTx = new QLineEdit;
    edtTx->setObjectName(QStringLiteral("edtTx"));
    edtTx->setAccessibleName(QStringLiteral("Frame to send (hex)"));
    edtTx->setPlaceholderText(QStringLiteral("01 04 75 30 00 01 2B C9"));
    edtTx->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnMSend = new QPushButton(QStringLiteral("Send"));
    btnMSend->setObjectName(QStringLiteral("btnMSend"));
    connect(btnMSend, &QPushButton::clicked, this, &TTraceConsole::btnMSendClick);
    // Return in the frame box acts like Send. In Auto the box is disabled, so this only happens in
    // Manual mode.
    connect(edtTx, &QLineEdit::returnPressed, btnMSend, &QPushButton::click);

    auto* row = new QHBoxLayout(rgSendMode);
    row->addWidget(FAutoButton);
    row->addWidget(FManualButton);
    row->addSpacing(12);
    row->addWidget(edtTx, 1);
    row->addWidget(btnMSend);
    return rgSendMode;
}

QWidget* TTraceConsole::BuildDiagnostics()
{
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);

    medtAddr = new QSpinBox;
    medtAddr->setObjectName(QStringLiteral("medtAddr"));
    // No spin buttons; the first code is typed.
    medtAddr->setRange(0, kMaxFirstCode);
    medtAddr->setValue(0);
    medtAddr->setButtonSymbols(QAbstractSpinBox::NoButtons);
    medtAddr->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("88888")) + 16);
    connect(medtAddr, &QSpinBox::valueChanged, this, [this] {
        // While the trace is not visible, changing the first code or the Hex setting leaves the
        // grid until the next refresh.
        if (FEngine.TraceVisible())
            RefreshDiagnostics();
    });
    chkHex = new QCheckBox(QStringLiteral("Hex"));
    chkHex->setObjectName(QStringLiteral("chkHex"));
    connect(chkHex, &QCheckBox::toggled, this, [this] {
        if (FEngine.TraceVisible())
            RefreshDiagnostics();
    });
    auto* head = new QHBoxLayout;
    head->addWidget(TitleLabel("Code:", medtAddr));
    head->addWidget(medtAddr);
    head->addStretch(1);
    head->addWidget(chkHex);
    rows->addLayout(head);

    strGrdDbg = new QTableWidget(kGridRows, 2);
    strGrdDbg->setObjectName(QStringLiteral("strGrdDbg"));
    strGrdDbg->setAccessibleName(QStringLiteral("Diagnostic values"));
    strGrdDbg->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Value")});
    strGrdDbg->verticalHeader()->setVisible(false);
    strGrdDbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strGrdDbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    strGrdDbg->setSelectionMode(QAbstractItemView::SingleSelection);
    strGrdDbg->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics digits(strGrdDbg->font());
    const int rowHeight = digits.height() + 4;
    strGrdDbg->verticalHeader()->setDefaultSectionSize(rowHeight);
    strGrdDbg->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int codeWidth = digits.horizontalAdvance(QStringLiteral("88888")) + 16;
    // Wide enough for the longest 32-bit decimal value.
    const int valueWidth = digits.horizontalAdvance(QStringLiteral("-2147483648")) + 16;
    strGrdDbg->setColumnWidth(0, codeWidth);
    strGrdDbg->setColumnWidth(1, valueWidth);
    strGrdDbg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strGrdDbg->horizontalHeader()->setStretchLastSection(true);
    // The code column plays the fixed column: shaded and not selectable.
    for (int r = 0; r < kGridRows; ++r) {
        auto* code = new QTableWidgetItem;
        // Enabled but not selectable or editable, so row selection only highlights the value cell.
        code->setFlags(Qt::ItemIsEnabled);
        code->setBackground(palette().window());
        code->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        strGrdDbg->setItem(r, 0, code);
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        strGrdDbg->setItem(r, 1, value);
    }
    // The column fixed at a set width takes both columns, the frame on each side and a vertical
    // scroll bar. With horizontal scrolling off, the whole grid always fits.
    const int gridWidth = codeWidth + valueWidth + 2 * strGrdDbg->frameWidth() +
                          strGrdDbg->verticalScrollBar()->sizeHint().width();
    box->setFixedWidth(gridWidth);
    strGrdDbg->viewport()->installEventFilter(this);
    auto* zero = new QAction(QStringLiteral("Zero counters"), strGrdDbg);
    // The context menu and a double click on the grid both zero the host's diagnostics.
    connect(zero, &QAction::triggered, this, &TTraceConsole::ZeroDiagnostics);
    strGrdDbg->setContextMenuPolicy(Qt::ActionsContextMenu);
    strGrdDbg->addAction(zero);
    rows->addWidget(strGrdDbg, 1);

    chkDbgShow = new QCheckBox(QStringLiteral("Debug show"));
    chkDbgShow->setObjectName(QStringLiteral("chkDbgShow"));
    // Forwards the box's state to the host. FormShow sets the box from CommDebug.DebugShow, which
    // fires this when the state changes.
    connect(chkDbgShow, &QCheckBox::toggled, this, [this](bool on) { FHost.ShowDebugReadouts(on); });
    rows->addWidget(chkDbgShow);
    return box;
}

bool TTraceConsole::eventFilter(QObject* watched, QEvent* event)
{
    // A double click is consumed (returns true), so the viewport does not also select a word.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == MemoRx->viewport()) {
            ClearMemo(MemoRx);
            return true;
        }
        if (watched == MemoTx->viewport()) {
            ClearMemo(MemoTx);
            return true;
        }
        if (watched == strGrdDbg->viewport()) {
            ZeroDiagnostics();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTraceConsole::ShowTxFrame(const uint8_t* bytes, int length)
{
    AppendLine(MemoTx, FTxLines, CheckBox2, bytes, length);
}

void TTraceConsole::ShowRxFrame(const uint8_t* bytes, int length)
{
    AppendLine(MemoRx, FRxLines, checkbox1, bytes, length);
}

void TTraceConsole::AppendLine(QPlainTextEdit* memo, int& lines, const QCheckBox* hexBox,
                               const uint8_t* bytes, int length)
{
    // Emptied rather than trimmed line by line, so the memo stays cheap however long it runs.
    if (lines >= kMemoLineLimit)
        ClearMemo(memo);
    // appendPlainText lays out only the new block, never the text already there.
    memo->appendPlainText(QString::fromLatin1(TraceLine(bytes, length, hexBox->isChecked())));
    ++lines;
}

void TTraceConsole::ClearMemo(QPlainTextEdit* memo)
{
    memo->clear();
    (memo == MemoRx ? FRxLines : FTxLines) = 0;
}

void TTraceConsole::ShowRecordCountdown(int32_t ticks)
{
    // Always stored, so FormShow can show the latest value even when it arrived while the trace
    // was hidden.
    FRecordCountdown = ticks;
    if (FEngine.TraceVisible())
        SetText(edtRecDly, QString::number(ticks));
}

int32_t TTraceConsole::ReadDiagValue(uint16_t code) const
{
    // A new snapshot of the port's state is taken for each code, and this is called once per grid
    // row on every refresh.
    TDiagPort port;
    port.Open = FComm.IsOpen();
    port.BaudRate = FComm.BaudRate();
    port.ReadIntervalTimeout = FComm.ReadIntervalTimeout();
    return pellor::ReadDiagValue(code, FEngine, port);
}

void TTraceConsole::RefreshDiagnostics()
{
    const int base = medtAddr->value();
    const bool hex = chkHex->isChecked();
    for (int r = 0; r < kGridRows; ++r) {
        // The first code is at most 9000, so base + 99 fits in 16 bits.
        const auto code = static_cast<uint16_t>(base + r);
        const int32_t value = ReadDiagValue(code);
        SetCell(strGrdDbg, r, 0, QString::number(code));
        SetCell(
            strGrdDbg, r, 1,
            hex ? QStringLiteral("%1").arg(static_cast<uint32_t>(value), 4, 16, QLatin1Char('0')).toUpper()
                : QString::number(value));
    }

    // Stored in the shared CommDebug record before CommInfoText reads it. For example, 45 good
    // answers to 50 sends gives 90.0; with no sends it stays 0.
    CommDebug.SuccessRate =
        CommDebug.TxCount > 0 ? static_cast<double>(CommDebug.AckOkCount) * 100.0 / CommDebug.TxCount : 0.0;
    SetText(lb_CommInfo, CommInfoText());
    SetText(lb_CommErr, CommErrText());
    SetText(edtReCnt, QString::number(FEngine.SendCount()));
}

void TTraceConsole::FormShow()
{
    // Turns the host's tracing on before the box and grid are brought up to date.
    FHost.ShowTrace(true);
    chkDbgShow->setChecked(CommDebug.DebugShow);
    SetText(edtRecDly, QString::number(FRecordCountdown));
    RefreshDiagnostics();
}

void TTraceConsole::FormClose()
{
    FHost.ShowTrace(false);
    // Closing always returns to Auto. rgSendModeClick is also called directly, because toggled
    // fires only when the state actually changes.
    FAutoButton->setChecked(true);
    rgSendModeClick();
}

void TTraceConsole::FormActivate()
{
    // For binary-frame protocols both ASCII boxes are checked again on every activation; for other
    // protocols they keep the user's choice.
    if (ProtocolTraitsOf(PortInfo.Protocol).BinaryFrames) {
        checkbox1->setChecked(true);
        CheckBox2->setChecked(true);
    }
}

void TTraceConsole::rgSendModeClick()
{
    const bool manual = FManualButton->isChecked();
    FHost.SetManualMode(manual);
    edtTx->setEnabled(manual);
    // The frame box and Send are usable only in Manual mode.
    btnMSend->setEnabled(manual);
}

void TTraceConsole::btnMSendClick()
{
    const std::string bytes = HexTextToBytes(edtTx->text().toStdString());
    // A frame longer than the send buffer is refused with a warning naming the buffer size, and
    // nothing is sent.
    if (bytes.size() > TxBuffer.size()) {
        QMessageBox::warning(window(), window()->windowTitle(), FrameTooLongText().arg(TxBuffer.size()));
        return;
    }
    FHost.SendTypedFrame(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint16_t>(bytes.size()));
}

void TTraceConsole::btnClrRxClick()
{
    ClearMemo(MemoRx);
    // Also zeros the host's trace counters; the sent memo is left as it is.
    FHost.ZeroTraceCounters();
}

void TTraceConsole::ZeroDiagnostics()
{
    FHost.ZeroDiagnostics();
}

} // namespace pellor
