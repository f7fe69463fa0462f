#pragma once
// A traffic lamp of the tool bar with its letters beside it, so lit and dark read without colour.
#include <QWidget>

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

private:
    QString FLetters;
    bool FLit = false;
};

}  // namespace pellor
