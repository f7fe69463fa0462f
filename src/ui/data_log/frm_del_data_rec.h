#pragma once
// The month deletion dialog: the data log's month files by name; the chosen one is deleted
// after a confirmation whose default answer is No. A failed deletion is reported and the
// month stays in the list.
#include <QDialog>
#include <functional>
#include <string>

#include "state/language.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace pellor {

class TFrmDelDataRec : public QDialog
{
    Q_OBJECT
public:
    // recordDir: the folder of the month files. The list is read when the dialog is shown.
    explicit TFrmDelDataRec(std::string recordDir, QWidget* parent = nullptr);

    void ApplyLanguage();
    void FillList();
    void btnDeleteClick();

    // Tests answer the question and see the error reports themselves.
    void SetQuestion(std::function<bool()> ask) { FAsk = std::move(ask); }
    void SetErrorReport(std::function<void(const QString&)> report) { FReportError = std::move(report); }

signals:
    // A month file was deleted; the viewer reads its month again.
    void MonthDeleted();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TLanguage FShownLanguage = CurrentLanguage();   // the language its texts were set in
    std::string FDir;
    std::function<bool()> FAsk;
    std::function<void(const QString&)> FReportError;
    QLabel* FHelp1 = nullptr;
    QLabel* FHelp2 = nullptr;
    QListWidget* FList = nullptr;
    QPushButton* FDelete = nullptr;
};

} // namespace pellor
