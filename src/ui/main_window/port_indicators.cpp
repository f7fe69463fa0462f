/*
 * Builds and drives the port's side of the main window: the constructor appends the service label,
 * protocol badge, TX and RX lamps and port button to the tool bar, and four fixed-width panels to
 * the status bar, and the Show and Set methods are then called from the refresh cycle to update
 * them. ShowPort keeps a TPortLine of its inputs together with the texts made from them, and
 * rebuilds those texts only when an input changes. It still rewrites any widget whose text has
 * drifted from the cache, and PortShownAs answers from the same cache. A click on the button
 * becomes PortButtonClicked by reading the button's current caption, so the caption ShowPort set
 * decides whether a click opens or closes.
 */
#include "ui/main_window/port_indicators.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <algorithm>

#include "platform/version.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "ui/main_window/lamp.h"
#include "ui/main_window/language_sizes.h"
#include "ui/main_window/main_texts.h"
#include "ui/main_window/port_retry_text.h"
#include "ui/main_window/refresh_cadence.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/widgets/protocol_layout.h"

namespace pellor {

TPortIndicators::TPortIndicators(QMainWindow* window, QToolBar* toolBar) : QObject(window)
{
    // The expanding spacer pushes everything added after it to the right end of the tool bar.
    auto* spacer = new QWidget(toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);

    lblDevID = new QLabel(toolBar);
    lblDevID->setObjectName(QStringLiteral("lblDevID"));
    lblDevID->setProperty("role", "caption");
    // A tool bar shows and hides its widgets through their actions; hiding the label itself
    // would be undone by the next layout of the bar.
    FDevIdAction = toolBar->addWidget(lblDevID);

    lblProtocol = new QLabel(toolBar);
    lblProtocol->setObjectName(QStringLiteral("lblProtocol"));
    lblProtocol->setAlignment(Qt::AlignCenter);
    lblProtocol->setProperty("role", "badge");
    // The badge stays at least as wide as three digits plus 10 px, so a short protocol name does
    // not narrow it.
    lblProtocol->setMinimumWidth(window->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 10);
    toolBar->addWidget(lblProtocol);

    auto* lamps = new QWidget(toolBar);
    auto* lampRow = new QHBoxLayout(lamps);
    lampRow->setContentsMargins(8, 0, 8, 0);
    lampRow->setSpacing(4);
    iLedTx = new TLamp(QStringLiteral("iLedTx"), QStringLiteral("TX"), lamps);
    iLedRx = new TLamp(QStringLiteral("iLedRx"), QStringLiteral("RX"), lamps);
    lampRow->addWidget(iLedTx);
    lampRow->addWidget(iLedRx);
    toolBar->addWidget(lamps);

    btnCom = new QPushButton(toolBar);
    btnCom->setObjectName(QStringLiteral("btnCom"));
    // Wide enough for the longer caption of either language, so it never changes size.
    int widest = 0;
    // Each caption is measured in the button's own font, and the widest of the four plus 28 px of
    // padding becomes the button's fixed width.
    for (const char* caption : {"Open COM", "Close COM", "开启串口", "关闭串口"})
        widest = std::max(widest, btnCom->fontMetrics().horizontalAdvance(QString::fromUtf8(caption)));
    btnCom->setFixedWidth(widest + 28);
    // The caption is read when the click happens: it yields true only when it equals the current
    // "open" message text, and any other caption means close.
    connect(btnCom, &QPushButton::clicked, this, [this] { emit PortButtonClicked(PortButtonOpens(btnCom->text())); });
    toolBar->addWidget(btnCom);

    QStatusBar* bar = window->statusBar();
    bar->setSizeGripEnabled(false);
    // Fixed widths for panels 1 to 4. Index 0 is unused so the array lines up with StatusPanels,
    // whose slot 0 stays null.
    const int widths[] = {0, 180, 272, 232, 174};
    for (int i = 1; i <= 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedWidth(widths[i]);
        panel->setProperty("role", "statusPanel");
        bar->addWidget(panel);
        StatusPanels[i] = panel;
    }
}

void TPortIndicators::ShowPort(bool open, int32_t retry, const std::string& device)
{
    // The texts change only with the port's state, its name or the language; the widgets are
    // still compared every tick, so a text set elsewhere is put right as before.
    const TPortLine line{open, retry, PortInfo.ComName, CurrentLanguage(), device};
    if (line != FPortLine) {
        FPortLine = line;
        const QString com = QString::fromStdString(line.comName);
        const QString text =
            retry >= 0 ? PortRetryText(com, retry) : PortPanelText(open, com, QString::fromStdString(line.device));
        // A long device path is shortened in its middle; the tooltip has it whole.
        QLabel* panel = StatusPanels[1];
        // FPortLineText keeps the elided form, so the later comparison with the label matches what
        // was actually set. The panel's width is fixed, so its maximumWidth is that width.
        FPortLineText = panel->fontMetrics().elidedText(text, Qt::ElideMiddle, panel->maximumWidth() - 6);
        panel->setToolTip(FPortLineText == text ? QString() : text);
        // The caption depends only on open, so it still reads "close" while a retry countdown runs
        // with an open flag.
        FPortCaption = PortButtonCaption(open);
    }
    // These comparisons run even when the cache matched, so a text changed by
    // HoldSizesForBothLanguages or by anything else is restored on the next call.
    if (StatusPanels[1]->text() != FPortLineText)
        StatusPanels[1]->setText(FPortLineText);
    if (btnCom->text() != FPortCaption)
        btnCom->setText(FPortCaption);

    // Each call uses up one tick of each countdown, so a lamp stays lit for as many calls as its
    // count held.
    iLedTx->SetLit(LampStep(TxLedTicks));
    iLedRx->SetLit(LampStep(RxLedTicks));
}

bool TPortIndicators::PortShownAs(bool open, const std::string& device) const
{
    // Builds the line ShowPort would build with no retry countdown. A cached retry state, a
    // different port name or language, or an empty cache all count as a difference.
    if (FPortLine != TPortLine{open, -1, PortInfo.ComName, CurrentLanguage(), device})
        return false;
    return StatusPanels[1]->text() == FPortLineText && btnCom->text() == FPortCaption;
}

bool TPortIndicators::LampsDark() const
{
    // True only when both countdowns are spent and both lamps are already off. A lamp whose count
    // reached zero is switched off by the next ShowPort, not here.
    return TxLedTicks == 0 && RxLedTicks == 0 && !iLedTx->IsLit() && !iLedRx->IsLit();
}

void TPortIndicators::ShowClock(const QTime& now)
{
    // 24-hour time with seconds.
    StatusPanels[4]->setText(now.toString(QStringLiteral("hh:mm:ss")));
}

void TPortIndicators::ShowDevId(bool shown)
{
    // The action and the label are switched together, and only on a change, so repeated calls
    // leave the tool bar alone.
    if (FDevIdAction->isVisible() != shown) {
        FDevIdAction->setVisible(shown);
        lblDevID->setVisible(shown);
    }
}

bool TPortIndicators::DevIdShown() const
{
    return FDevIdAction->isVisible();
}

void TPortIndicators::SetDevIdText(const QString& text)
{
    lblDevID->setText(text);
}

void TPortIndicators::ApplyProtocolLayout(uint8_t protocol)
{
    // Only the badge is handed to the shared layout routine, with the other four slots null. The
    // tooltip then repeats whatever text that routine gave the badge.
    pellor::ApplyProtocolLayout({lblProtocol, nullptr, nullptr, nullptr, nullptr}, protocol);
    lblProtocol->setToolTip(lblProtocol->text());
}

void TPortIndicators::Retranslate()
{
    const MainWindowTexts& t = Pick(kMainTexts);
    // The version caption of the current language, followed by the FileVersion string.
    StatusPanels[3]->setText(QString::fromUtf8(t.Version) + QString::fromStdString(GetVersionString("FileVersion")));
}

void TPortIndicators::HoldSizesForBothLanguages()
{
    auto both = [](const char* zh, const char* en) {
        return QStringList{QString::fromUtf8(zh), QString::fromUtf8(en)};
    };
    // Any caption HoldHeightForTexts leaves on the button is put right by the next ShowPort,
    // because that call compares the widget with its cache.
    HoldHeightForTexts(btnCom, [this](const QString& t) { btnCom->setText(t); }, both("关闭串口", "Close COM"));
    for (int i = 1; i <= 4; ++i) {
        QLabel* panel = StatusPanels[i];
        // All four panels are held with the same closed-port text pair, not with their own
        // contents.
        HoldHeightForTexts(panel, [panel](const QString& t) { panel->setText(t); }, both("串口已关闭", "COM is closed"));
    }
}

}  // namespace pellor
