#include "ui/overview/first_start_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellor {

TFirstStartPage::TFirstStartPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabFirstStart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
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
    connect(FPortButton, &QPushButton::clicked, this, &TFirstStartPage::PortSettingsRequested);
    connect(FSearchButton, &QPushButton::clicked, this, &TFirstStartPage::SearchRequested);
}

void TFirstStartPage::ApplyLanguage(uint8_t language)
{
    const bool chinese = language == 1;
    FText->setText(chinese ? QString::fromUtf8("还没有设备：请先选择串口和协议，然后搜索总线")
                           : QStringLiteral("No units yet: choose the port and protocol, then search the bus"));
    FText->setAccessibleName(FText->text());
    FPortButton->setText(chinese ? QString::fromUtf8("选择串口和协议…") : QStringLiteral("Port and protocol…"));
    FSearchButton->setText(chinese ? QString::fromUtf8("搜索总线…") : QStringLiteral("Search the bus…"));
    FPortButton->setAccessibleName(chinese ? QString::fromUtf8("选择串口和协议") : QStringLiteral("Port and protocol"));
    FSearchButton->setAccessibleName(chinese ? QString::fromUtf8("搜索总线") : QStringLiteral("Search the bus"));
}

}  // namespace pellor
