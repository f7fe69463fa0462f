/*
 * Shows a button above the pages while the site summary holds any trouble, with the worst state's
 * icon, a tone-coloured style and the summary in words; with no trouble it hides. Show remembers
 * the last worst state, text and language and returns early when all three repeat. It sets the
 * icon only when the worst state changes and the style sheet only when the tone changes.
 * BannerStyle derives a pale background and darker ink from the tone's colour.
 */
#include "ui/overview/site_banner.h"

#include "ui/overview/unit_state_icon.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

QString BannerStyle(StateTone tone)
{
    const QColor c = ToneColour(tone);
    // Same hue as the tone, at lightness 238 out of 255, so it is nearly white; the ink is
    // darkened by factor 190 for warnings and 150 for the other tones.
    const QColor back = QColor::fromHsl(c.hslHue(), std::min(255, c.hslSaturation()), 238);
    const QColor ink = c.darker(tone == StateTone::Warning ? 190 : 150);
    return QStringLiteral("QPushButton#btnSiteBanner { text-align: left; padding: 4px 10px; font-weight: 600;"
                          " color: %1; background: %2; border: 1px solid %3; border-radius: 3px; }"
                          "QPushButton#btnSiteBanner:focus { border: 2px solid %3; }")
        .arg(ink.name(), back.name(), c.name());
}

}  // namespace

TSiteBanner::TSiteBanner(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("btnSiteBanner"));
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVisible(false);
}

void TSiteBanner::Show(const SiteSummary& summary, TLanguage language)
{
    const std::optional<UnitState> worst = WorstTrouble(summary);
    const QString text = worst ? SiteSummaryText(summary, language) : QString();
    if (worst == FWorst && text == FText && language == FLanguage)
        return;
    // Counts as changed when either side is empty, so the first display and each reappearance
    // after hiding always set the style sheet.
    const bool toneChanged = !FWorst || !worst || ToneOf(*FWorst) != ToneOf(*worst);
    const bool iconChanged = worst != FWorst;
    FWorst = worst;
    FText = text;
    FLanguage = language;
    if (!worst) {
        // FWorst is now empty, so the next trouble re-sets both icon and style.
        setVisible(false);
        return;
    }
    if (iconChanged)
        setIcon(UnitStateIcon(*worst));
    if (toneChanged)
        setStyleSheet(BannerStyle(ToneOf(*worst)));
    setText(text + (PickText({"  —  click for all units", "  —  点击查看全部设备"}, language)));
    setAccessibleName(PickText({"Site alarm banner", "全站告警横幅"}, language));
    setAccessibleDescription(text);
    setToolTip(PickText({"Open the All Units page", "打开全部设备页"}, language));
    setVisible(true);
}

}  // namespace pellor
