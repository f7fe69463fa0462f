#include "ui/widgets/mimic_panel.h"

#include <QVBoxLayout>

#include "protocol/texts.h"
#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {

// Tone of the status text: the word always goes with it, the colour only underlines it.
QColor ToneOf(MimicPicture picture)
{
    switch (picture) {
    case MimicPicture::Online:
    case MimicPicture::Economy:
        return colours::kNormal;
    case MimicPicture::Bypass:
    case MimicPicture::Battery:
        return colours::kWarning;
    case MimicPicture::BatteryTest:
        return colours::kInfo;
    case MimicPicture::Fault:
        return colours::kFault;
    case MimicPicture::None:
    case MimicPicture::Standby:
        break;
    }
    return colours::kIdle;
}

}  // namespace

TMimicPanel::TMimicPanel(QLabel* statusLabel, QWidget* parent) : QWidget(parent), m_status(statusLabel)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!m_status) {
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("stComStatus"));
        QFont f = m_status->font();
        f.setPointSizeF(f.pointSizeF() * 1.35);
        f.setBold(true);
        m_status->setFont(f);
        m_status->setMinimumHeight(QFontMetrics(f).height() + 8);
        m_status->setContentsMargins(6, 0, 6, 0);
        layout->addWidget(m_status);
    }
    m_status->setTextFormat(Qt::RichText);

    m_diagram = new TMimicDiagram(this);
    m_diagram->setObjectName(QStringLiteral("mimicDiagram"));
    layout->addWidget(m_diagram, 1);
}

void TMimicPanel::ShowModeAnimation(int32_t mode, uint16_t recState1)
{
    pellor::ShowModeAnimation(m_view, mode, recState1);
    showView();
}

void TMimicPanel::ShowMimicState(const DeviceRecord& rec, uint8_t protocol, uint8_t& FLastMimicMode)
{
    ApplyMimicMode(m_view, FLastMimicMode, rec);
    showView();
    m_diagram->setPipe(BatteryPipeFlow(rec, protocol, FLastMimicMode));
    m_diagram->setFailedBlocks(rec.LinkState == kLinkOk ? FailedBlocks(rec.Status) : kNoFailedBlock);
}

void TMimicPanel::applyLanguage(uint8_t language)
{
    m_diagram->applyLanguage(language);
    showView();
}

void TMimicPanel::showView()
{
    m_diagram->setPicture(m_view.Picture);
    if (!m_view.HasText)
        return;
    QString text = QString::fromStdString(ModeText(m_view.TextCode));
    if (m_view.TrimText)
        text = text.trimmed();
    const QColor tone = ToneOf(m_view.Picture);
    const QString html = QStringLiteral("<span style=\"color:%1\">&#9679;</span>&nbsp;%2")
                             .arg(tone.name(), text.toHtmlEscaped());
    if (text == m_statusText && m_status->text() == html)
        return;
    m_statusText = text;
    m_status->setText(html);
}

}  // namespace pellor
