/*
 * An About dialog with the program's icon, name and version line, which also opens the trace
 * console for service use. Digits typed are collected in a hidden line edit and compared with
 * kServiceCode, while double clicks on the version line are counted and shown in lb1. Either path
 * shows the console and accepts the dialog. Any other character key clears the digits and hides
 * the console. The dialog closes itself when another window becomes active, and done resets both
 * counters whichever way it ends.
 */
#include "ui/frm_about.h"

#include "platform/version.h"
#include "state/user_params.h"
#include "ui/common/painted_icons.h"
#include "ui/common/pick_text.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace pellor {

namespace {

constexpr int kIconSide = 48;
// The whole buffer must equal the code. A stray digit typed first blocks a match until the buffer
// grows past 10 digits and is cleared, or a non-digit key clears it.
constexpr int kMaxCollectedDigits = 10;
constexpr int kDoubleClicksToOpen = 4;

} // namespace

TFrmAbout::TFrmAbout(QWidget* traceConsole, QWidget* parent) : QDialog(parent), FTraceConsole(traceConsole)
{
    setObjectName(QStringLiteral("FrmAbout"));
    // No visible child takes focus, so the dialog itself must hold focus for keyPressEvent to
    // receive the keys.
    setFocusPolicy(Qt::StrongFocus);

    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(kIconSide, kIconSide));
    icon->setFixedSize(kIconSide, kIconSide);

    auto* title = new QLabel(QStringLiteral("Pellor 5000"), this);
    title->setProperty("role", "heading");

    bsSkinStdLabel2 = new QLabel(this);
    bsSkinStdLabel2->setObjectName(QStringLiteral("bsSkinStdLabel2"));
    bsSkinStdLabel2->setTextFormat(Qt::PlainText);
    // The event filter catches double clicks on the version line.
    bsSkinStdLabel2->installEventFilter(this);

    lb1 = new QLabel(this);
    lb1->setObjectName(QStringLiteral("lb1"));
    lb1->setProperty("role", "caption");
    lb1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // lb1 reserves room for four digits and keeps its space while hidden, so showing the counter
    // never resizes the fixed-size dialog.
    lb1->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("8888")));
    QSizePolicy keepRoom = lb1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lb1->setSizePolicy(keepRoom);
    lb1->setVisible(false);

    // Collects the typed digits; never shown.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setVisible(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 16, 18, 12);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1);
    grid->addWidget(bsSkinStdLabel2, 1, 1);
    grid->addWidget(lb1, 2, 1, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmAbout::showEvent(QShowEvent* event)
{
    // The texts are set in the current language before the base class shows the dialog, and the
    // double-click count starts at zero on each show.
    FormShow();
    QDialog::showEvent(event);
    setFocus();
}

void TFrmAbout::FormShow()
{
    setWindowTitle(PickText({"About", "关于"}));
    bsSkinStdLabel2->setText(
        PickText({"PC Monitor Software Version ", "PC监控软件 版本 "}) +
        QString::fromStdString(GetVersionString("FileVersion")));
    FDoubleClicks = 0;
}

bool TFrmAbout::event(QEvent* event)
{
    // On activation the counter text is emptied, but lb1 stays visible once it has been shown.
    if (event->type() == QEvent::WindowActivate)
        lb1->clear();
    // The dialog goes away as soon as the user turns to another window.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow())
                reject();
        });
    return QDialog::event(event);
}

void TFrmAbout::keyPressEvent(QKeyEvent* event)
{
    // Every key stays here: none reaches the default button or the parent.
    event->accept();
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return; // a key without a character (Shift, an arrow) counts as no key at all
    // Only a single ASCII digit is added to the buffer.
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
        Edit1->setText(Edit1->text() + text);
        if (Edit1->text().size() > kMaxCollectedDigits)
            Edit1->clear();
        if (Edit1->text() == QLatin1String(kServiceCode))
            OpenTraceConsole();
        return;
    }
    // Any other character key clears the collected digits.
    Edit1->clear();
    if (FTraceConsole)
        FTraceConsole->hide();
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bsSkinStdLabel2 && event->type() == QEvent::MouseButtonDblClick) {
        LabelDoubleClick();
        // Returning true consumes the double click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAbout::LabelDoubleClick()
{
    ++FDoubleClicks;
    lb1->setVisible(true);
    lb1->setText(QString::number(FDoubleClicks));
    // The fourth double click opens the console, and OpenTraceConsole resets the count.
    if (FDoubleClicks >= kDoubleClicksToOpen)
        OpenTraceConsole();
}

void TFrmAbout::OpenTraceConsole()
{
    Edit1->clear();
    FDoubleClicks = 0;
    // QPointer gives null if the console has been destroyed; the dialog is still accepted in that
    // case.
    if (QWidget* console = FTraceConsole.data()) {
        console->show();
        console->raise();
        console->activateWindow();
        // Once this modal dialog is gone the console must end up in front, not its parent.
        QTimer::singleShot(0, console, [console] {
            console->raise();
            console->activateWindow();
        });
    }
    accept();
}

void TFrmAbout::done(int result)
{
    // Accept and reject both pass through done, so every way of closing clears the digit buffer
    // and the double-click count.
    Edit1->clear();
    FDoubleClicks = 0;
    QDialog::done(result);
}

} // namespace pellor
