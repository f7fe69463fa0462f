/*
 * Paints the three phase load bars as one widget: a bold title, a marks column whose 100 % and 150
 * % lines run across every bar, and one column per phase with its caption below. setLoad stores a
 * phase's percentage and repaints only when the lit count changes. applyLanguage swaps the texts
 * and asks for a new size, as a font change does.
 */
#include "ui/widgets/load_bar_panel.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "ui/widgets/load_bar_scale.h"
#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {
const QColor kGreenOff{0xE2, 0xF0, 0xE5};
const QColor kRedOff{0xF7, 0xE1, 0xDF};
}  // namespace

TLoadBarPanel::TLoadBarPanel(QWidget* parent) : QWidget(parent)
{
    // Language 0 takes the English branch, so the size hints have texts to measure from the start.
    applyLanguage(0);
}

void TLoadBarPanel::setLoad(int phase, double loadPct)
{
    // at() throws std::out_of_range for a phase outside 0 to 2 before anything is stored.
    double& slot = m_load.at(phase);
    if (slot == loadPct || (std::isnan(slot) && std::isnan(loadPct)))
        return;
    // The finer scale decides: a change that moves no segment needs no repaint.
    const bool changed = LitSegments(slot) != LitSegments(loadPct);
    slot = loadPct;
    if (changed)
        update();
}

void TLoadBarPanel::applyLanguage(uint8_t language)
{
    if (language == 1) {
        m_title = QStringLiteral("UPS负载率");
        m_captions = {QStringLiteral("A相"), QStringLiteral("B相"), QStringLiteral("C相")};
    } else {
        m_title = QStringLiteral("Load percent");
        m_captions = {QStringLiteral("A phase"), QStringLiteral("B phase"), QStringLiteral("C phase")};
    }
    // The title and caption widths feed minimumSizeHint, so the layout must ask again.
    updateGeometry();
    update();
}

void TLoadBarPanel::changeEvent(QEvent* event)
{
    // A new font changes every text width and line height the size hints use.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

QSize TLoadBarPanel::sizeHint() const
{
    return {minimumSizeHint().width() + 20, 240};
}

QSize TLoadBarPanel::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // Room for the marks on the left and three columns wide enough for the longer caption.
    int col = 26;
    for (const QString& c : m_captions)
        col = std::max(col, fm.horizontalAdvance(c) + 8);
    const int marks = fm.horizontalAdvance(QStringLiteral("150%")) + 10;
    // For example, with marks 40 wide and captions 50, each column is 58 and the width is 40 + 174
    // + 8 = 222, unless the title plus 12 is wider.
    const int w = std::max(marks + 3 * col + 8, fm.horizontalAdvance(m_title) + 12);
    return {w, 4 * fm.height() + 60};   // room for 15 segments of 4 pixels
}

void TLoadBarPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    const double lineH = fm.height();

    // Title centred on top.
    QFont titleFont = font();
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(colours::kInk);
    p.drawText(QRectF(0, 2, width(), lineH + 2), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
    p.setFont(font());

    const double marksW = fm.horizontalAdvance(QStringLiteral("150%")) + 10;
    const double top = lineH + 10 + lineH / 2;        // half a line so the 150% mark is not cut
    const double bottom = height() - lineH - 8;       // captions below
    const double barH = bottom - top;
    if (barH < 20)
        return;
    // For example, a 260-wide panel with marks 40 gives columns of 72 and bars of 36, since a bar
    // takes half its column within 14 to 44 pixels.
    const double colW = (width() - marksW - 4) / 3.0;
    const double barW = std::clamp(colW * 0.5, 14.0, 44.0);
    const int segments = LoadBarSegmentsFor(barH);
    const double segPitch = barH / segments;
    // For example, a 150-pixel bar gives pitch 5 and gap 1.25, so each segment is 3.75 high and
    // centred in its pitch.
    const double segGap = std::clamp(segPitch * 0.25, 1.0, 3.0);

    // Marks at 100 % and 150 %, right-aligned beside the bars, with a short tick.
    auto yOf = [&](double pct) { return bottom - pct / kLoadBarMax * barH; };
    p.setPen(colours::kInkSecondary);
    for (double pct : {kLoadBarGreenLimit, kLoadBarMax}) {
        const double y = yOf(pct);
        const QString t = QString::number(pct, 'f', 0) + QLatin1Char('%');
        p.drawText(QRectF(0, y - lineH / 2, marksW - 8, lineH), Qt::AlignRight | Qt::AlignVCenter, t);
        // The thin line crosses every column, and the heavier short tick is drawn over its start.
        p.setPen(QPen(colours::kFaceBorder, 1));
        p.drawLine(QPointF(marksW - 5, y), QPointF(width() - 2, y));
        p.setPen(QPen(colours::kInkSecondary, 1.5));
        p.drawLine(QPointF(marksW - 5, y), QPointF(marksW + 2, y));
        p.setPen(colours::kInkSecondary);
    }

    for (int phase = 0; phase < 3; ++phase) {
        const double cx = marksW + colW * (phase + 0.5);
        const double x = cx - barW / 2;
        // Uses the count for the painted height, which can be 15, not the 30 that setLoad compares
        // at.
        const int lit = LitSegments(m_load[phase], segments);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < segments; ++i) {
            const bool red = IsOverloadSegment(i, segments);
            QColor col;
            if (i < lit)
                col = red ? colours::kFault : colours::kNormal;
            else
                col = red ? kRedOff : kGreenOff;
            p.setBrush(col);
            const double y1 = bottom - (i + 1) * segPitch + segGap / 2;
            p.drawRect(QRectF(x, y1, barW, segPitch - segGap));
        }
        p.setPen(colours::kInk);
        p.drawText(QRectF(cx - colW / 2, bottom + 4, colW, lineH + 2), Qt::AlignHCenter | Qt::AlignTop,
                   m_captions[phase]);
    }
}

}  // namespace pellor
