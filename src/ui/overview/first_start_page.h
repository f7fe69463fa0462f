#pragma once
// What an empty equipment list shows in place of a unit's pages: what to do first, with the two
// buttons that do it.
#include <QWidget>
#include "state/language.h"

class QLabel;
class QPushButton;

namespace pellor {

class TFirstStartPage : public QWidget
{
    Q_OBJECT
public:
    explicit TFirstStartPage(QWidget* parent = nullptr);
    void ApplyLanguage(TLanguage language);

signals:
    void PortSettingsRequested();
    void SearchRequested();

private:
    QLabel* FText = nullptr;
    QPushButton* FPortButton = nullptr;
    QPushButton* FSearchButton = nullptr;
};

}  // namespace pellor
