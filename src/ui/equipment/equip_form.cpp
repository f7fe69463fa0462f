/*
 * Builds the layout shared by the add and property dialogs: a name box and an address list in a
 * form, then the confirm and cancel buttons. The captions are set once, at construction, from the
 * EquipDialogTexts passed in, which is held by reference and must outlive the dialog. Subclasses
 * supply Confirm, read the name through TypedName, and report through ListChanged and Refuse.
 * Every message goes through FMessage, a plain message box unless SetMessageSink replaces it.
 */
#include "ui/equipment/equip_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellor {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEquipForm::TEquipForm(const EquipDialogTexts& texts, const char* objectName, const char* confirmName,
                       std::function<void()> listChanged, QWidget* parent)
    : QDialog(parent), FTexts(texts), FListChanged(std::move(listChanged)),
      FMessage([this](const QString& text) { ShowPlainMessage(this, text); })
{
    setObjectName(QString::fromLatin1(objectName));
    setModal(true);
    setWindowTitle(U(texts.Caption));

    auto* root = new QVBoxLayout(this);
    root->setSpacing(14);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    FNameLabel = new QLabel(U(texts.NameLabel), this);
    edtEquipName = new QLineEdit(this);
    edtEquipName->setObjectName(QStringLiteral("edtEquipName"));
    // Room for a full 40-byte name.
    edtEquipName->setMinimumWidth(edtEquipName->fontMetrics().horizontalAdvance(QString(22, QChar(0x673A))));
    FNameLabel->setBuddy(edtEquipName);
    form->addRow(FNameLabel, edtEquipName);

    FAddressLabel = new QLabel(U(texts.AddressLabel), this);
    cbxAddr = new QComboBox(this);
    cbxAddr->setObjectName(QStringLiteral("cbxAddr"));
    cbxAddr->setEditable(false);
    cbxAddr->setMaxVisibleItems(16);
    // The address box is as wide as a four-digit sample plus room for its arrow, and its fixed
    // size policy keeps it from growing with the form.
    cbxAddr->setMinimumWidth(cbxAddr->fontMetrics().horizontalAdvance(QStringLiteral("2520")) + 48);
    cbxAddr->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FAddressLabel->setBuddy(cbxAddr);
    form->addRow(FAddressLabel, cbxAddr);
    root->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FConfirm = new QPushButton(U(texts.Confirm), this);
    FConfirm->setObjectName(QString::fromLatin1(confirmName));
    FConfirm->setDefault(true);
    btnCancel = new QPushButton(U(texts.Cancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {FConfirm, btnCancel}) {
        // Each button gets 16 pixels more than its caption's natural width.
        b->setMinimumWidth(b->sizeHint().width() + 16);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // Confirm is pure virtual; the lambda defers the call to click time, when the subclass part of
    // the object is built.
    connect(FConfirm, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

CheckedName TEquipForm::TypedName() const
{
    return CheckEquipmentName(edtEquipName->text().toStdString());
}

void TEquipForm::ListChanged(const QString& saveError)
{
    // The owner is told first, so its view changes before any save error is shown; with no
    // callback that step is skipped.
    if (FListChanged)
        FListChanged();
    if (!saveError.isEmpty())
        FMessage(saveError);
}

void TEquipForm::Refuse(const char* text, QWidget* focus)
{
    FMessage(U(text));
    // focus must not be null.
    focus->setFocus();
}

} // namespace pellor
