/*
 * Builds the sketch tab, with the mode text and the mimic panel on the left and a grid of
 * status-word read-outs on the right, and refreshes them from one record. The constructor
 * registers each value label in CodeLabels under its object name. Show finds the labels through
 * kWordPairs and the two Sys names, so those names must match what the constructor builds. The
 * mimic is given stComStatus when it is created, and each Show hands it the mode, the rectifier
 * state and the whole record.
 */
#include "ui/main_window/sketch_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "state/user_params.h"
#include "ui/main_window/page_helpers.h"
#include "ui/main_window/refresh_rules.h"
#include "ui/widgets/mimic_panel.h"

namespace pellor {

namespace {

// The status word pairs of grpCode: the label and the two words it shows.
struct WordPair
{
    // Pointers to members of StatusBlock, so that one table drives the loop in Show for all twelve
    // pairs.
    const char* label;
    uint16_t StatusBlock::*first;
    uint16_t StatusBlock::*second;
};
using S = StatusBlock;
// Each label is "lbl" followed by an entry of the words array in the constructor; that is the
// object name CodeLabels is keyed by.
constexpr WordPair kWordPairs[] = {
    {"lblRecState", &S::RecState1, &S::RecState2},    {"lblRecAlarm", &S::RecAlarm1, &S::RecAlarm2},
    {"lblRecFaultA", &S::RecFaultA1, &S::RecFaultA2}, {"lblRecFaultB", &S::RecFaultB1, &S::RecFaultB2},
    {"lblINVState", &S::INVState1, &S::INVState2},    {"lblINVAlarm", &S::INVAlarm1, &S::INVAlarm2},
    {"lblINVFaultA", &S::INVFaultA1, &S::INVFaultA2}, {"lblINVFaultB", &S::INVFaultB1, &S::INVFaultB2},
    {"lblECUState", &S::ECUState1, &S::ECUState2},    {"lblECUAlarm", &S::ECUAlarm1, &S::ECUAlarm2},
    {"lblECUFaultA", &S::ECUFaultA1, &S::ECUFaultA2}, {"lblECUFaultB", &S::ECUFaultB1, &S::ECUFaultB2},
};

}  // namespace

TSketchPage::TSketchPage(QWidget* parent) : QWidget(parent)
{
    auto* row = SetUpPage<QHBoxLayout>(this, QStringLiteral("bsSkinTabSheet4"), {8, 8, 8, 8}, 8);

    auto* mimic = new QVBoxLayout;
    mimic->setSpacing(4);
    stComStatus = new QLabel(this);
    stComStatus->setObjectName(QStringLiteral("stComStatus"));
    stComStatus->setProperty("role", "modeText");
    stComStatus->setAlignment(Qt::AlignCenter);
    mimic->addWidget(stComStatus);
    // The mode pictures and the battery pipe share this place.
    QFrame* mimicHost = GraphicsHost(QStringLiteral("mimicHost"), QSize(), this);
    mimic->addWidget(mimicHost, 1);
    row->addLayout(mimic, 1);

    grpCode = new QGroupBox(this);
    grpCode->setObjectName(QStringLiteral("grpCode"));
    grpCode->setProperty("untitled", true);
    auto* grid = new QGridLayout(grpCode);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    const char* words[] = {"RecState", "RecAlarm", "RecFaultA", "RecFaultB", "INVState", "INVAlarm",
                           "INVFaultA", "INVFaultB", "ECUState", "ECUAlarm", "ECUFaultA", "ECUFaultB"};
    int r = 0;
    // Adds one row: a caption label named labelName plus "Caption", and a right-aligned value
    // label registered under labelName. The row counter r then moves on.
    auto addRow = [&](const QString& caption, const QString& labelName, const QString& sample) {
        auto* name = CaptionLabel(labelName + QStringLiteral("Caption"), grpCode);
        name->setText(caption);
        auto* value = new QLabel(grpCode);
        value->setObjectName(labelName);
        value->setProperty("role", "code");
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The width comes from the sample "DDDD-DDDD", which has the shape StatusWordPair
        // produces.
        value->setFixedWidth(value->fontMetrics().horizontalAdvance(sample) + 8);
        grid->addWidget(name, r, 0);
        grid->addWidget(value, r, 1);
        CodeLabels.insert(labelName, value);
        ++r;
    };
    for (const char* w : words)
        addRow(QString::fromLatin1(w), QStringLiteral("lbl") + QString::fromLatin1(w), QStringLiteral("DDDD-DDDD"));
    // The Sys rows take the prefix "lb", not "lbl", and Show looks them up by exactly these names.
    addRow(QStringLiteral("SysState"), QStringLiteral("lbSysState"), QStringLiteral("DDDD-DDDD"));
    addRow(QStringLiteral("SysAlarm"), QStringLiteral("lbSysAlarm"), QStringLiteral("DDDD-DDDD"));
    lblUpsState = new QLabel(grpCode);
    lblUpsState->setObjectName(QStringLiteral("lblUpsState"));
    lblUpsState->setProperty("role", "caption");
    // The UPS state read-out spans both columns under the last word row.
    grid->addWidget(lblUpsState, r++, 0, 1, 2);
    // A stretch row after the last row keeps all the rows packed at the top.
    grid->setRowStretch(r, 1);
    row->addWidget(grpCode);

    // The mimic is given stComStatus, the label above the host, as well as its place in the host.
    Mimic = new TMimicPanel(stComStatus, mimicHost);
    Mimic->setObjectName(QStringLiteral("Mimic"));
    mimicHost->layout()->addWidget(Mimic);
}

QWidget* TSketchPage::StateReadout() const
{
    return lblUpsState;
}

void TSketchPage::Show(const DeviceRecord& rec, uint8_t protocol)
{
    // Mode 3 tells economy from bypass by the unit's rectifier state.
    Mimic->ShowModeAnimation(rec.Mode, rec.Status.RecState1);

    const StatusBlock& s = rec.Status;
    for (const WordPair& w : kWordPairs)
        SetTextIfChanged(CodeLabels[QString::fromLatin1(w.label)], StatusWordPair(s.*w.first, s.*w.second));
    SetTextIfChanged(CodeLabels[QStringLiteral("lbSysState")], SysWordText(s.SysState, protocol));
    SetTextIfChanged(CodeLabels[QStringLiteral("lbSysAlarm")], SysWordText(s.SysAlarm, protocol));
    SetTextIfChanged(lblUpsState, UpsStateText(rec));

    Mimic->ShowMimicState(rec, protocol, FLastMimicMode);
}

void TSketchPage::Retranslate()
{
    // Only the mimic follows the language; the code captions are fixed register names.
    Mimic->applyLanguage(CurrentLanguage());
}

}  // namespace pellor
