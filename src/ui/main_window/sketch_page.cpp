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

TSketchPage::TSketchPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bsSkinTabSheet4"));
    // A subclass is not given the style sheet's page background by itself.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);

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
    auto addRow = [&](const QString& caption, const QString& labelName, const QString& sample) {
        auto* name = CaptionLabel(labelName + QStringLiteral("Caption"), grpCode);
        name->setText(caption);
        auto* value = new QLabel(grpCode);
        value->setObjectName(labelName);
        value->setProperty("role", "code");
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFixedWidth(value->fontMetrics().horizontalAdvance(sample) + 8);
        grid->addWidget(name, r, 0);
        grid->addWidget(value, r, 1);
        CodeLabels.insert(labelName, value);
        ++r;
    };
    for (const char* w : words)
        addRow(QString::fromLatin1(w), QStringLiteral("lbl") + QString::fromLatin1(w), QStringLiteral("DDDD-DDDD"));
    addRow(QStringLiteral("SysState"), QStringLiteral("lbSysState"), QStringLiteral("DDDD-DDDD"));
    addRow(QStringLiteral("SysAlarm"), QStringLiteral("lbSysAlarm"), QStringLiteral("DDDD-DDDD"));
    lblUpsState = new QLabel(grpCode);
    lblUpsState->setObjectName(QStringLiteral("lblUpsState"));
    lblUpsState->setProperty("role", "caption");
    grid->addWidget(lblUpsState, r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    row->addWidget(grpCode);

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
    const std::pair<const char*, QString> words[] = {
        {"lblRecState", StatusWordPair(s.RecState1, s.RecState2)},
        {"lblRecAlarm", StatusWordPair(s.RecAlarm1, s.RecAlarm2)},
        {"lblRecFaultA", StatusWordPair(s.RecFaultA1, s.RecFaultA2)},
        {"lblRecFaultB", StatusWordPair(s.RecFaultB1, s.RecFaultB2)},
        {"lblINVState", StatusWordPair(s.INVState1, s.INVState2)},
        {"lblINVAlarm", StatusWordPair(s.INVAlarm1, s.INVAlarm2)},
        {"lblINVFaultA", StatusWordPair(s.INVFaultA1, s.INVFaultA2)},
        {"lblINVFaultB", StatusWordPair(s.INVFaultB1, s.INVFaultB2)},
        {"lblECUState", StatusWordPair(s.ECUState1, s.ECUState2)},
        {"lblECUAlarm", StatusWordPair(s.ECUAlarm1, s.ECUAlarm2)},
        {"lblECUFaultA", StatusWordPair(s.ECUFaultA1, s.ECUFaultA2)},
        {"lblECUFaultB", StatusWordPair(s.ECUFaultB1, s.ECUFaultB2)},
        {"lbSysState", SysWordText(s.SysState, protocol)},
        {"lbSysAlarm", SysWordText(s.SysAlarm, protocol)},
    };
    for (const auto& [name, text] : words)
        SetTextIfChanged(CodeLabels[QString::fromLatin1(name)], text);
    SetTextIfChanged(lblUpsState, UpsStateText(rec));

    Mimic->ShowMimicState(rec, protocol, FLastMimicMode);
}

void TSketchPage::Retranslate()
{
    Mimic->applyLanguage(Language);
}

}  // namespace pellor
