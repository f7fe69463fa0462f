/*
 * Shows a centred, wrapping message above two centred buttons, and passes each button's click on
 * as its own signal. All texts and accessible names stay empty until ApplyLanguage fills them in
 * the given language.
 */
#include "ui/overview/first_start_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include "ui/common/pick_text.h"

namespace pellor {

TFirstStartPage::TFirstStartPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabFirstStart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    // A stretch of 1 above and 2 below puts the content above the middle of the page.
    column->addStretch(1);
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("lblNoUnits"));
    FText->setProperty("role", "heading");
    FText->setAlignment(Qt::AlignCenter);
    FText->setWordWrap(true);
    column->addWidget(FText);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    FPortButton = new QPushButton(this);
    FPortButton->setObjectName(QStringLiteral("btnFirstPortSettings"));
    FSearchButton = new QPushButton(this);
    FSearchButton->setObjectName(QStringLiteral("btnFirstSearch"));
    FSearchButton->setDefault(true);
    buttons->addWidget(FPortButton);
    buttons->addWidget(FSearchButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(2);
    // Signal-to-signal connections: the page handles neither request itself.
    connect(FPortButton, &QPushButton::clicked, this, &TFirstStartPage::PortSettingsRequested);
    connect(FSearchButton, &QPushButton::clicked, this, &TFirstStartPage::SearchRequested);
}

void TFirstStartPage::ApplyLanguage(TLanguage language)
{
    FText->setText(PickText(
        {"No units yet: choose the port and protocol, then search the bus", "还没有设备：请先选择串口和协议，然后搜索总线"},
        language));
    // The heading's accessible name follows its text, while the buttons get names without the
    // trailing ellipsis.
    FText->setAccessibleName(FText->text());
    FPortButton->setText(PickText({"Port and protocol…", "选择串口和协议…"}, language));
    FSearchButton->setText(PickText({"Search the bus…", "搜索总线…"}, language));
    FPortButton->setAccessibleName(PickText({"Port and protocol", "选择串口和协议"}, language));
    FSearchButton->setAccessibleName(PickText({"Search the bus", "搜索总线"}, language));
}

}  // namespace pellor
