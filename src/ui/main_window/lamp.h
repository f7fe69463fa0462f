#pragma once
// A traffic lamp of the tool bar with its letters beside it, so lit and dark read without colour.
#include <QPixmap>
#include <QWidget>

#include "ui/widgets/backdrop.h"

namespace pellor {

class TLamp : public QWidget
{
    Q_OBJECT
public:
    TLamp(const QString& name, const QString& letters, QWidget* parent = nullptr);

    void SetLit(bool lit);
    bool IsLit() const { return FLit; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    // The lamp blinks with every request and reply; each look is drawn once and then copied.
    const QPixmap& Picture(bool lit);
    void DrawLamp(QPainter& p, bool lit) const;

    QString FLetters;
    bool FLit = false;
    QPixmap FPictures[2];
    BackdropPlace FPlace;
};

}  // namespace pellor
