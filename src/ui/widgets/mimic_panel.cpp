/*
 * Joins the status label and the diagram. The panel keeps a MimicView that the two logic steps
 * update. showView sends the view's picture to the diagram and writes the status text as HTML: a
 * coloured dot followed by the escaped mode text. The label is either the caller's or one the
 * panel makes itself. Only the diagram always lives in the panel's layout.
 */
#include "ui/widgets/mimic_panel.h"

#include <QVBoxLayout>

#include "protocol/texts.h"
#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {

// Tone of the status text: the word always goes with it, the colour only underlines it.
QColor ToneOf(MimicPicture picture)
{
    // None and Standby leave the switch and fall through to the idle colour.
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

TMimicPanel::TMimicPanel(QLabel* statusLabel, QWidget* parent) : QWidget(parent), FStatus(statusLabel)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!FStatus) {
        FStatus = new QLabel(this);
        FStatus->setObjectName(QStringLiteral("stComStatus"));
        QFont f = FStatus->font();
        f.setPointSizeF(f.pointSizeF() * 1.35);
        f.setBold(true);
        FStatus->setFont(f);
        // The label keeps room for one line of the enlarged font plus 8 px, whether or not it
        // holds text yet.
        FStatus->setMinimumHeight(QFontMetrics(f).height() + 8);
        FStatus->setContentsMargins(6, 0, 6, 0);
        layout->addWidget(FStatus);
    }
    // This applies to a caller's label too, because showView always writes HTML.
    FStatus->setTextFormat(Qt::RichText);

    FDiagram = new TMimicDiagram(this);
    FDiagram->setObjectName(QStringLiteral("mimicDiagram"));
    // With stretch 1, the diagram takes all the height the label does not use.
    layout->addWidget(FDiagram, 1);
}

void TMimicPanel::ShowModeAnimation(int32_t mode, uint16_t recState1)
{
    pellor::ShowModeAnimation(FView, mode, recState1);
    showView();
}

void TMimicPanel::ShowMimicState(const DeviceRecord& rec, uint8_t protocol, uint8_t& FLastMimicMode)
{
    // This must come before BatteryPipeFlow, which reads the FLastMimicMode this call has just
    // updated.
    ApplyMimicMode(FView, FLastMimicMode, rec);
    showView();
    FDiagram->setPipe(BatteryPipeFlow(rec, protocol, FLastMimicMode));
    // While the link is not good, the fault words are ignored and no block is marked.
    FDiagram->setFailedBlocks(rec.LinkState == kLinkOk ? FailedBlocks(rec.Status) : kNoFailedBlock);
}

void TMimicPanel::applyLanguage(TLanguage language)
{
    FDiagram->applyLanguage(language);
    showView();
}

void TMimicPanel::showView()
{
    FDiagram->setPicture(FView.Picture);
    // Until the first step has set a text, only the picture is passed on and the label keeps its
    // contents.
    if (!FView.HasText)
        return;
    QString text = QString::fromStdString(ModeText(FView.TextCode));
    if (FView.TrimText)
        text = text.trimmed();
    const QColor tone = ToneOf(FView.Picture);
    const QString html = QStringLiteral("<span style=\"color:%1\">&#9679;</span>&nbsp;%2")
                             .arg(tone.name(), text.toHtmlEscaped());
    // The check compares the label's current HTML as well as the cached text. A colour change
    // under the same text, or a label rewritten elsewhere, therefore still gets set.
    if (text == FStatusText && FStatus->text() == html)
        return;
    FStatusText = text;
    FStatus->setText(html);
}

}  // namespace pellor
