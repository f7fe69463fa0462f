/*
 * Small helpers for the pages' labels, style-sheet tone and graphics placeholders.
 */
#include "ui/main_window/page_helpers.h"

#include <QLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace pellor {

QLabel* CaptionLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Style sheets select caption labels by this property.
    label->setProperty("role", "caption");
    // Texts are shown as plain text, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void SetTone(QWidget* w, const char* tone)
{
    // An unchanged tone returns early, which skips the costly re-polish below.
    if (w->property("tone").toString() == QLatin1String(tone))
        return;
    w->setProperty("tone", QString::fromLatin1(tone));
    // A style sheet selecting on a dynamic property only applies the new value after the widget is
    // re-polished.
    w->style()->unpolish(w);
    w->style()->polish(w);
}

QFrame* GraphicsHost(const QString& name, QSize size, QWidget* parent)
{
    auto* host = new QFrame(parent);
    host->setObjectName(name);
    host->setProperty("graphicsHost", true);
    // A default QSize is invalid, so the host keeps a free size.
    if (size.isValid())
        host->setFixedSize(size);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    return host;
}

QWidget* PlaceInHost(QFrame* host, QWidget* drawing)
{
    // The name is read before the host is renamed, so the drawing inherits the original name.
    const QString name = host->objectName();
    drawing->setObjectName(name);
    host->setObjectName(name + QStringLiteral("Host"));
    // The host needs the layout GraphicsHost gave it.
    host->layout()->addWidget(drawing);
    return drawing;
}

}  // namespace pellor
