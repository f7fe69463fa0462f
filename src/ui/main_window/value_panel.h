#pragma once
// One live value: a quiet title, the number large and right-aligned in a fixed width, and its
// unit in a lighter weight beside it.
#include <QFont>
#include <QFrame>
#include <QString>

class QLabel;

namespace pellor {

class TValuePanel : public QFrame
{
    Q_OBJECT
public:
    // valueName names the number label (the control that shows the value), titleName the title
    // label; sample is the widest number expected, so the column never changes width.
    TValuePanel(const QString& valueName, const QString& titleName, const QString& unit,
                const QString& sample, int numberPointSize, int titleLines, QWidget* parent = nullptr);

    // Keeps the title as given; shows it without the centring markup it may carry.
    void SetTitle(const QString& title);
    QString Title() const { return FTitle; }
    void SetNumber(const QString& number);
    QString Number() const;
    QString Unit() const;
    // Another language's unit; the label keeps the widest width it has had, so nothing moves.
    void SetUnit(const QString& unit);

private:
    // Shows FNumber in the label's fixed width: in the panel's size when it fits, smaller when
    // that keeps every character, otherwise cut with a visible ellipsis and whole in the tooltip.
    void ShowNumber();

    QString FTitle;
    QString FNumber;
    QFont FNumberFont;
    int FNumberRoom = 0;
    QLabel* FTitleLabel;
    QLabel* FNumberLabel;
    QLabel* FUnitLabel;
};

}  // namespace pellor
