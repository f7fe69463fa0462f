/*
 * Builds the log settings dialog and converts between RecInterval, counted in tenths of a second,
 * and the whole seconds the spin box shows. The constructor lays out the check box, the interval
 * frame and the two buttons, then loads the current RecInterval into them before the texts are
 * applied. The check box enables or disables the frame. OK writes the box back into RecInterval,
 * asks for a snapshot at the next tick, saves the user parameters and closes even when the save
 * fails; Cancel only rejects, so RecInterval keeps its value.
 */
#include "ui/data_log/frm_data_log_set.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "engine/change_detection.h"
#include "state/user_params.h"
#include "ui/data_log/data_log_texts.h"
#include "ui/common/language_change.h"

namespace pellor {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr int kOffSeconds = 600; // what the box is given when logging is off; its limit makes it 300
constexpr int kTicksPerSecond = 10;

} // namespace

int DataLogSeconds(int32_t recInterval)
{
    // Worked: RecInterval 600 gives 60 seconds; 0 (logging off) gives 600, which the clamp lowers
    // to 300; 50 gives 5, raised to 10. Integer division drops the remainder, so 605 also shows
    // 60.
    const int seconds = recInterval != 0 ? recInterval / kTicksPerSecond : kOffSeconds;
    return std::clamp(seconds, TFrmDataLogSet::kMinSeconds, TFrmDataLogSet::kMaxSeconds);
}

TFrmDataLogSet::TFrmDataLogSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDataLogSet"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    FRecord = new QCheckBox(this);
    FRecord->setObjectName(QStringLiteral("ckbRecord"));
    root->addWidget(FRecord);

    FIntervalBox = new QGroupBox(this);
    FIntervalBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* row = new QHBoxLayout(FIntervalBox);
    FIntervalLabel = new QLabel(FIntervalBox);
    FIntervalLabel->setObjectName(QStringLiteral("Label57"));
    FSeconds = new QSpinBox(FIntervalBox);
    FSeconds->setObjectName(QStringLiteral("spedtSpace"));
    FSeconds->setRange(kMinSeconds, kMaxSeconds);
    FIntervalLabel->setBuddy(FSeconds);
    FSecondsLabel = new QLabel(FIntervalBox);
    FSecondsLabel->setObjectName(QStringLiteral("Label58"));
    row->addWidget(FIntervalLabel);
    row->addWidget(FSeconds);
    row->addWidget(FSecondsLabel);
    row->addStretch();
    root->addWidget(FIntervalBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FOk = new QPushButton(this);
    FOk->setObjectName(QStringLiteral("bsSkinButton1"));
    FOk->setDefault(true);
    FCancel = new QPushButton(this);
    FCancel->setObjectName(QStringLiteral("bsSkinButton2"));
    FCancel->setAutoDefault(false);
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    root->addLayout(buttons);
    connect(FRecord, &QCheckBox::toggled, this, &TFrmDataLogSet::ckbRecordClick);
    connect(FOk, &QPushButton::clicked, this, &TFrmDataLogSet::OkClick);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The boxes read the global RecInterval only here, at construction, not each time the dialog
    // is shown.
    FRecord->setChecked(RecInterval != 0);
    FSeconds->setValue(DataLogSeconds(RecInterval));
    // setChecked emits toggled only when the state changes, so for a RecInterval of 0 the box
    // stays unchecked, no signal comes, and the frame is disabled by this direct call instead.
    ckbRecordClick();
    ApplyLanguage();
}

void TFrmDataLogSet::ApplyLanguage()
{
    const DataLogTexts& t = Pick(kDataLogTexts);
    setWindowTitle(U(t.SetWindow));
    FRecord->setText(U(t.SaveData));
    FIntervalLabel->setText(U(t.Interval));
    FSeconds->setAccessibleName(U(t.Interval));
    FSecondsLabel->setText(U(t.Seconds));
    FOk->setText(U(t.Ok));
    FCancel->setText(U(t.CancelButton));
}

void TFrmDataLogSet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Texts are set again only when LanguageSwitched reports a change from FShownLanguage.
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
}

void TFrmDataLogSet::ckbRecordClick()
{
    // A disabled frame greys the box inside it.
    FIntervalBox->setEnabled(FRecord->isChecked());
}

void TFrmDataLogSet::OkClick()
{
    // Seconds go back to ticks: 60 in the box stores 600; an unchecked box stores 0 whatever the
    // box holds.
    RecInterval = FRecord->isChecked() ? FSeconds->value() * kTicksPerSecond : 0;
    // RecInterval is changed in memory before the save is tried, so a failed save still leaves the
    // new interval in use for this run.
    SnapshotAtNextTick();
    // Opening the port reloads the file; an interval kept only in memory would be undone by it.
    try {
        SaveUserParams();
    } catch (const std::exception& e) {
        // The exception text is read as local 8-bit text and only shown; the dialog still accepts
        // below.
        QMessageBox::warning(this, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
    }
    accept();
}

} // namespace pellor
