#pragma once
// The log settings dialog: the data log on or off and its interval in seconds (RecInterval in
// 100 ms ticks). OK stores RecInterval and makes the next engine tick take a snapshot.
#include <QDialog>
#include <cstdint>

#include "state/language.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace pellor {

// Seconds the box shows for a RecInterval: a tenth of it, or 300 when logging is off; within
// the box's range of 10 to 300.
int DataLogSeconds(int32_t recInterval);

class TFrmDataLogSet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMinSeconds = 10;
    static constexpr int kMaxSeconds = 300;

    explicit TFrmDataLogSet(QWidget* parent = nullptr);

    void ApplyLanguage();

protected:
    void changeEvent(QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    void ckbRecordClick();
    void OkClick();

    QCheckBox* FRecord = nullptr;
    QGroupBox* FIntervalBox = nullptr;
    QLabel* FIntervalLabel = nullptr;
    QSpinBox* FSeconds = nullptr;
    QLabel* FSecondsLabel = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
};

} // namespace pellor
