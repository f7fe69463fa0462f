#include "ui/app_shell/run_error_notice.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "log/write_health.h"
#include "state/user_params.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

QString FailureHeading()
{
    return PickText({"Error while running", "运行出错"});
}

// The sources the program reports, in the current language.
QString SourceName(const QString& source)
{
    static const TText kSources[] = {{"Event log", "事件日志"}, {"Data log", "数据日志"}, {"Poll engine", "通讯轮询"}};
    for (const TText& name : kSources) {
        if (source == QLatin1String(name.English))
            return PickText(name);
    }
    return source;
}

QString StartHeading()
{
    return PickText({"Error during start", "启动时出错"});
}

} // namespace

TRunErrorNotice::TRunErrorNotice(QMainWindow* window)
    : QObject(window), FWindow(window), FStatus(new QLabel(window))
{
    FStatus->setObjectName(QStringLiteral("lblRunError"));
    FStatus->setTextFormat(Qt::PlainText);
    FStatus->setProperty("role", "warning");
    FStatus->setStyleSheet(QStringLiteral("QLabel { color: #b00020; font-weight: 600; }"));
    FStatus->setVisible(false);
    // The warning takes the place of the status bar's spare panel, so the bar keeps its width
    // and the port, version and clock panels stay where the operator knows them.
    QStatusBar* bar = window->statusBar();
    FSparePanel = bar->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    if (FSparePanel != nullptr) {
        FStatus->setFixedWidth(FSparePanel->maximumWidth());
        bar->insertWidget(1, FStatus);
    } else {
        bar->addWidget(FStatus, 1);
    }
}

TRunErrorNotice::~TRunErrorNotice() = default;

void TRunErrorNotice::Watch(TWriteHealth& health, const QString& source)
{
    // The stores make their last writes at the close, after the notice may be gone.
    health.OnChange = [notice = QPointer<TRunErrorNotice>(this), source](const std::string& failure) {
        if (notice)
            notice->Report(source, QString::fromLocal8Bit(failure.c_str()));
    };
    if (health.Failing())
        Report(source, QString::fromLocal8Bit(health.Failure().c_str()));
}

void TRunErrorNotice::Report(const QString& source, const QString& failure)
{
    const auto it = FActive.find(source);
    if (failure.isEmpty()) {
        if (it == FActive.end())
            return;
        qWarning("%s: ended: %s", qPrintable(source), qPrintable(it->second));
        FActive.erase(it);
        UpdateStatus();
        return;
    }
    if (it != FActive.end() && it->second == failure)
        return;
    qWarning("%s: %s", qPrintable(source), qPrintable(failure));
    FActive[source] = failure;
    UpdateStatus();
    ShowBox(FailureHeading() + QStringLiteral("\n\n") + failure);
}

void TRunErrorNotice::ReportStartProblems(const QStringList& problems)
{
    if (problems.isEmpty())
        return;
    for (const QString& p : problems)
        qWarning("Start: %s", qPrintable(p));
    ShowBox(StartHeading() + QStringLiteral("\n\n") + problems.join(QLatin1Char('\n')));
}

void TRunErrorNotice::ShowBox(const QString& text)
{
    // Not modal: polling and the window go on while the box waits for the operator; it comes up
    // from the event loop, so a failure during start shows above the window.
    QTimer::singleShot(0, this, [this, text] {
        auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                                    QMessageBox::Ok, FWindow);
        box->setObjectName(QStringLiteral("msgRunError"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
}

void TRunErrorNotice::UpdateStatus()
{
    if (FActive.empty()) {
        FStatus->clear();
        FStatus->setToolTip(QString());
        FStatus->setVisible(false);
        if (FSparePanel != nullptr)
            FSparePanel->setVisible(true);
        return;
    }
    QStringList sources, lines;
    for (const auto& [source, failure] : FActive) {
        sources << SourceName(source);
        lines << failure;
    }
    // Short enough for the panel; the whole failures are in the tooltip and the boxes.
    const QString text = QStringLiteral("\u26A0 ") + FailureHeading() + QStringLiteral(": ") +
                         sources.join(QStringLiteral(", "));
    const int room = FStatus->maximumWidth() < QWIDGETSIZE_MAX ? FStatus->maximumWidth() - 4 : 10000;
    FStatus->setText(FStatus->fontMetrics().elidedText(text, Qt::ElideRight, room));
    FStatus->setToolTip(lines.join(QLatin1Char('\n')));
    if (FSparePanel != nullptr)
        FSparePanel->setVisible(false);
    FStatus->setVisible(true);
}

} // namespace pellor
