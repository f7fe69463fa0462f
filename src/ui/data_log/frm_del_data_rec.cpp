/*
 * Lists the month files of the record folder and deletes the chosen one after a Yes/No question.
 * The list is filled each time the program shows the dialog, not at construction. A click on
 * delete asks first, then checks that a row is selected, then deletes the file, and only on
 * success emits MonthDeleted and drops the row. Tests can replace the question and the error
 * report through FAsk and FReportError.
 */
#include "ui/data_log/frm_del_data_rec.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "log/data_log_months.h"
#include "state/user_params.h"
#include "ui/data_log/data_log_texts.h"
#include "ui/common/language_change.h"

namespace pellor {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TFrmDelDataRec::TFrmDelDataRec(std::string recordDir, QWidget* parent)
    : QDialog(parent), FDir(std::move(recordDir))
{
    setObjectName(QStringLiteral("FrmDelDataRec"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    FHelp1 = new QLabel(this);
    FHelp1->setObjectName(QStringLiteral("Label1"));
    FHelp1->setWordWrap(true);
    FHelp2 = new QLabel(this);
    FHelp2->setObjectName(QStringLiteral("Label2"));
    FHelp2->setWordWrap(true);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListBox1"));
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FHelp1->setBuddy(FList);
    FDelete = new QPushButton(this);
    FDelete->setObjectName(QStringLiteral("btnDelete"));
    FDelete->setAutoDefault(false);
    root->addWidget(FHelp1);
    root->addWidget(FHelp2);
    root->addWidget(FList, 1);
    root->addWidget(FDelete);
    connect(FDelete, &QPushButton::clicked, this, &TFrmDelDataRec::btnDeleteClick);
    ApplyLanguage();
    resize(420, 360);
}

void TFrmDelDataRec::ApplyLanguage()
{
    const DataLogTexts& t = Pick(kDataLogTexts);
    setWindowTitle(U(t.DelWindow));
    FHelp1->setText(U(t.DelHelp1));
    FHelp2->setText(U(t.DelHelp2));
    FList->setAccessibleName(U(t.DelWindow));
    FDelete->setText(U(t.DelButton));
    FDelete->setToolTip(U(t.DelHint));
}

void TFrmDelDataRec::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // only a show by the program rereads the folder, so such events keep the current list and
    // selection.
    if (event->spontaneous())
        return;
    FillList();
}

void TFrmDelDataRec::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
}

void TFrmDelDataRec::FillList()
{
    FList->clear();
    for (const std::string& name : ListDataLogMonths(FDir))
        FList->addItem(QString::fromStdString(name));
}

void TFrmDelDataRec::btnDeleteClick()
{
    const DataLogTexts& t = Pick(kDataLogTexts);
    bool yes = false;
    // The question comes before the selection test, so a click with no month chosen still asks and
    // then does nothing.
    if (FAsk) {
        yes = FAsk();
    } else {
        QMessageBox box(QMessageBox::Warning, U(t.DelCaption), U(t.DelQuestion),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        yes = box.exec() == QMessageBox::Yes;
    }
    QListWidgetItem* item = FList->currentItem();
    // A current item can remain after its selection is cleared, hence the isSelected test as well
    // as the null test.
    if (!yes || item == nullptr || !item->isSelected())
        return;
    const QString name = item->text();
    const std::string error = DeleteDataLogMonth(FDir, name.toStdString());
    if (!error.empty()) {
        // The month is still there: say so and keep it in the list.
        const QString message =
            QStringLiteral("%1 %2: %3").arg(U(t.DelFailed), name, QString::fromLocal8Bit(error.c_str()));
        if (FReportError)
            FReportError(message);
        else
            QMessageBox::critical(this, U(t.DelWindow), message);
        return;
    }
    // The signal goes out before the row is removed; takeItem hands the item back to the caller,
    // and the delete frees it.
    emit MonthDeleted();
    delete FList->takeItem(FList->row(item));
}

} // namespace pellor
