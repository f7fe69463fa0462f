#pragma once
// Small helpers the main window's pages share: a quiet caption label, a text set only when it
// changes (no repaint on an unchanged refresh), the style sheet's "tone" and an empty place for
// a drawing.
#include <QFrame>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

namespace pellor {

// Names a page, gives it the style sheet's page background (which a subclass of QWidget is not
// given by itself) and its layout with the margins and spacing given.
template <class TLayout>
TLayout* SetUpPage(QWidget* page, const QString& name, QMargins margins, int spacing)
{
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new TLayout(page);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}
QLabel* CaptionLabel(const QString& name, QWidget* parent);
void SetTextIfChanged(QLabel* label, const QString& text);
// Style sheets key on the "tone" property; re-polish only when it changes.
void SetTone(QWidget* w, const char* tone);
// An empty place named for a gauge, bar, chart or picture widget; a null size lets it grow.
QFrame* GraphicsHost(const QString& name, QSize size, QWidget* parent);
// Puts a drawing into its host: the drawing takes the host's name, the host that name + "Host".
QWidget* PlaceInHost(QFrame* host, QWidget* drawing);

}  // namespace pellor
