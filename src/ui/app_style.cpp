/*
 * Sets the application-wide look in one call: the Fusion style, a font family list, a palette
 * built from the shared Palette colours and a style sheet. The sheet is keyed on dynamic
 * properties such as role, tone, valuePanel and untitled. Widgets elsewhere opt in by setting
 * those properties. A widget that changes such a property after it has been polished must be
 * re-polished for its rules to apply again, as the command status line does.
 */
#include "ui/app_style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#include "ui/common/palette.h"

namespace pellor {

namespace {

// Colours by name so the rules below read as what they mean.
const char* const kStyleSheet = R"(
QMainWindow, QTabWidget > QWidget, QStackedWidget > QWidget { background: #f3f4f6; }
QFrame[valuePanel="true"] { background: #ffffff; border: 1px solid #d5d9de; border-radius: 4px; }
QFrame[valuePanel="true"] QLabel { border: none; background: transparent; }
QLabel[role="caption"] { color: #5f6872; }
QLabel[role="number"], QLabel[role="smallNumber"] { color: #262d34; }
QLabel[role="unit"] { color: #7b848d; }
QLabel[role="heading"] { color: #262d34; font-weight: 600; }
QLabel[role="code"] { color: #262d34; font-family: "Noto Sans Mono", "DejaVu Sans Mono", monospace; }
QLabel[role="badge"] { color: #262d34; background: #ffffff; border: 1px solid #c4c9cf; border-radius: 3px; padding: 1px 4px; }
QLabel[role="modeText"] { color: #262d34; font-weight: 600; }
QLabel[role="supply"] { border: 1px solid #c4c9cf; border-radius: 3px; padding: 2px 6px; color: #5f6872; background: #eef0f2; }
QLabel[role="supply"][tone="normal"] { color: #1d5e2d; background: #e4f3e8; border-color: #2e9d47; }
QLabel[role="supply"][tone="warning"] { color: #6b4300; background: #fdf0d5; border-color: #d98a00; }
QGroupBox { font-weight: 600; color: #262d34; border: 1px solid #d5d9de; border-radius: 4px; margin-top: 1.1em; background: #ffffff; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }
QGroupBox[untitled="true"] { margin-top: 0; }
QGroupBox QLabel, QGroupBox QPlainTextEdit { font-weight: normal; }
QGroupBox[tone="alarm"] { border: 1px solid #d0312d; }
QGroupBox[tone="alarm"]::title { color: #d0312d; }
QPlainTextEdit#MemoAlarm { color: #d0312d; border: none; background: #ffffff; }
QStatusBar QLabel { color: #3b434b; border-left: 1px solid #d5d9de; }
QLabel[role="commandStatus"] { padding: 3px 6px; border-radius: 3px; }
QLabel[role="commandStatus"][tone="info"] { color: #0d4a8f; background: #e3eefb; }
QLabel[role="commandStatus"][tone="normal"] { color: #1d5e2d; background: #e4f3e8; }
QLabel[role="commandStatus"][tone="warning"] { color: #6b4300; background: #fdf0d5; }
QTreeWidget { background: #ffffff; border: 1px solid #d5d9de; }
)";

}  // namespace

void ApplyAppStyle(QApplication& app)
{
    // Fusion draws its controls from the palette, which the palette settings below depend on.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Noto Sans CJK carries both scripts in one design, with figures of equal width.
    QFont font = app.font();
    // Families are tried in order; the generic Sans Serif is the last resort when neither Noto
    // family is installed.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"), QStringLiteral("Sans Serif")});
    // 9 points is the size for every widget that does not set its own.
    font.setPointSize(9);
    app.setFont(font);

    // Starting from the current palette keeps the style's values for the roles not set here.
    QPalette pal = app.palette();
    // The two-argument setColor sets a role in every colour group, active, inactive and disabled
    // alike.
    pal.setColor(QPalette::Window, Palette::Window);
    pal.setColor(QPalette::Base, Palette::Panel);
    pal.setColor(QPalette::WindowText, Palette::Ink);
    pal.setColor(QPalette::Text, Palette::Ink);
    pal.setColor(QPalette::ButtonText, Palette::Ink);
    pal.setColor(QPalette::Highlight, Palette::Info);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    // These lines must follow the ones above: they overwrite only the Disabled group, which those
    // calls had just set to Ink. Without them, greyed-out widgets would look active.
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, Palette::Disabled);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Palette::Disabled);
    pal.setColor(QPalette::Disabled, QPalette::Text, Palette::Disabled);
    app.setPalette(pal);
    // The sheet goes on last; for the widgets its rules match, such as group boxes and status
    // labels, it overrides the palette colours.
    app.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

}  // namespace pellor
