/*
 * A small always-on-top tool window that shows export progress as a status label, a bar with no
 * text and a right-aligned count. UpdateProgress clamps and stores the position and decides
 * whether to paint. Paint pushes the stored numbers to the widgets and restarts the timer that
 * UpdateProgress checks.
 */
#include "ui/log_export/frm_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "state/user_params.h"
#include "ui/common/pick_text.h"

namespace pellor {

TfrmProgress::TfrmProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);

    StaticText1 = new QLabel(QStringLiteral("正在汇出．．．．"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    layout->addWidget(StaticText1);

    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("PrgBar1"));
    FBar->setTextVisible(false);
    FBar->setMinimumWidth(320);
    layout->addWidget(FBar);

    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("stCount"));
    FCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(FCount);
    StaticText1->setAccessibleName(StaticText1->text());
}

void TfrmProgress::UpdateProgress(int position, int total)
{
    // Clamping keeps the bar inside its range. A position of 120 with a total of 100 is stored as
    // 100, so that call also counts as the last one and always paints.
    FPosition = position < total ? position : total;
    FTotal = total;
    // An invalid timer means Paint has never run, so the first call always paints whatever the
    // position.
    if (!FSincePaint.isValid() || FPosition == FTotal || FSincePaint.elapsed() >= kRepaintMs)
        Paint();
}

void TfrmProgress::Paint()
{
    FSincePaint.start();
    // A total of zero would make the range 0 to 0, which a QProgressBar shows as a busy indicator.
    // A maximum of 1 keeps an ordinary, empty bar instead.
    FBar->setMaximum(FTotal > 0 ? FTotal : 1);
    FBar->setValue(FPosition);
    const QString status =
        PickText({"Remitting......", "正在汇出......"});
    StaticText1->setText(status);
    setWindowTitle(status);
    FCount->setText(QString::number(FPosition));
    // The export runs on this thread, so the event loop cannot paint for us.
    if (isVisible())
        repaint();
}

} // namespace pellor
