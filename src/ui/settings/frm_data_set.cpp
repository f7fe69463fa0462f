/*
 * A dialog that edits one setting of the selected unit. ListBox1Click opens the picked parameter
 * row in the matching editor, filled from the unit's record: a combo box, a number box, or up to
 * four Enable/Disable groups. btnSetToClick checks the entry through CheckRow, stores it in
 * SettingValues and queues a write. After that, FollowWrite runs every 200 ms and tracks the
 * command slot and the unit's reported value through FWatch until it can report the write
 * confirmed, not confirmed or dropped. SelectedRow and SelectedRegister, set when a row opens, are
 * what CheckRow and Queue act on.
 */
#include "ui/settings/frm_data_set.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/modbus_register_map.h"
#include "protocol/protocol_kind.h"
#include "protocol/setting_values.h"
#include "settings/number_entry.h"
#include "settings/parameter_choices.h"
#include "settings/parameter_rows.h"
#include "settings/setting_display.h"
#include "settings/switch_groups.h"
#include "state/command_queue.h"
#include "state/control_commands.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "ui/commands/test_time_keys.h"
#include "ui/plain_message.h"
#include "ui/settings/setting_fields.h"
#include "ui/settings/setting_texts.h"
#include "ui/common/pick_text.h"
#include "ui/common/language_change.h"

namespace pellor {

namespace {

constexpr int kEnableItem = 0;
constexpr int kDisableItem = 1;
constexpr int kVisibleRadioGroups = 4; // RadioGroup5 is never shown
constexpr int kFollowMs = 200;

int ReadCycleLength()
{
    // The length of one read cycle, passed to FWatch on each follow tick; it is 6 when the model
    // has an operation mode and 5 otherwise.
    return ModelHasOperationMode(ModelName) ? 6 : 5;
}

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TFrmDataSet::TFrmDataSet(std::function<bool()> portOpen, QWidget* parent)
    : QDialog(parent), FPortOpen(std::move(portOpen))
{
    setObjectName(QStringLiteral("FrmDataSet"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Label1->setBuddy(ListBox1);
    // Placeholders until the window is shown and the rows get their labels.
    for (int i = 0; i < kParameterRows; ++i)
        ListBox1->addItem(QString::number(i));
    connect(ListBox1, &QListWidget::itemClicked, this, &TFrmDataSet::ListBox1Click);
    // Both signals are connected: a click on the row that is already current changes no row, and
    // keyboard moves send no click.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFrmDataSet::ListBox1Click);

    grpSetting = new QGroupBox(this);
    grpSetting->setObjectName(QStringLiteral("grpSetting"));
    lb_Value = new QLabel(grpSetting);
    lb_Value->setObjectName(QStringLiteral("lb_Value"));
    Edit1 = new QLineEdit(grpSetting);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Lets eventFilter drop keys before they reach the number box.
    Edit1->installEventFilter(this);
    ComboBox1 = new QComboBox(grpSetting);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    btnSetTo = new QPushButton(grpSetting);
    btnSetTo->setObjectName(QStringLiteral("btnSetTo"));
    // Keeps the Set button from becoming the dialog's default when it has focus, so Enter does not
    // press it.
    btnSetTo->setAutoDefault(false);
    connect(btnSetTo, &QPushButton::clicked, this, &TFrmDataSet::btnSetToClick);

    auto* groupColumn = new QVBoxLayout(grpSetting);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(lb_Value);
    valueRow->addWidget(Edit1, 1);
    valueRow->addWidget(ComboBox1, 1);
    groupColumn->addLayout(valueRow);
    for (std::size_t g = 0; g < FRadioGroups.size(); ++g) {
        QGroupBox* box = new QGroupBox(grpSetting);
        box->setObjectName(QStringLiteral("RadioGroup%1").arg(g + 1));
        auto* items = new QButtonGroup(box);
        auto* row = new QHBoxLayout(box);
        // The button ids match kEnableItem and kDisableItem, so checkedId tells directly which one
        // is chosen.
        for (int item : {kEnableItem, kDisableItem}) {
            auto* button = new QRadioButton(
                item == kEnableItem ? QStringLiteral("Enable") : QStringLiteral("Disable"), box);
            button->setObjectName(QStringLiteral("RadioGroup%1Item%2").arg(g + 1).arg(item));
            items->addButton(button, item);
            row->addWidget(button);
        }
        row->addStretch(1);
        // Groups stay hidden until a switch row opens.
        box->hide();
        FRadioGroups[g] = box;
        FRadioItems[g] = items;
        groupColumn->addWidget(box);
    }
    groupColumn->addWidget(btnSetTo, 0, Qt::AlignRight);
    grpSetting->hide();

    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    FStatus->setWordWrap(true);
    // Leaves room for two lines of status text, so the layout does not jump when a message wraps.
    FStatus->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 4);

    auto* column = new QVBoxLayout;
    column->addWidget(Label1);
    column->addWidget(ListBox1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(grpSetting);
    right->addStretch(1);
    right->addWidget(FStatus);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(12);
    outer->addLayout(column, 1);
    outer->addLayout(right, 1);
    // The longest label of both languages fits without a scroll bar.
    ListBox1->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Single Battery Capability(AH)")) + 40);
    // Tall enough for every row at once, taking row 0's height for all of them.
    ListBox1->setMinimumHeight(ListBox1->sizeHintForRow(0) * kParameterRows + 2 * ListBox1->frameWidth() + 4);
    grpSetting->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Disable")) * 5);
    FStatus->setMinimumWidth(grpSetting->minimumWidth());

    // The timer is only started by Queue.
    FFollow.setInterval(kFollowMs);
    connect(&FFollow, &QTimer::timeout, this, &TFrmDataSet::FollowWrite);
    ApplyLanguage();
}

void TFrmDataSet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The texts are set again only when LanguageSwitched reports a change against FShownLanguage.
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
}

void TFrmDataSet::ApplyLanguage()
{
    const TSettingTexts& t = Pick(kSettingTexts);
    setWindowTitle(U(t.DataSetCaption));
    Label1->setText(U(t.NameLabel));
    lb_Value->setText(U(t.ValueLabel));
    btnSetTo->setText(U(t.SetButton));
    // The list's signals are blocked while its items are relabelled; the editor is refreshed once,
    // below.
    const QSignalBlocker quiet(ListBox1);
    for (int i = 0; i < kParameterRows; ++i)
        ListBox1->item(i)->setText(U(RowLabel(*ParameterRow(i), CurrentLanguage())));
    Edit1->setAccessibleName(lb_Value->text());
    ComboBox1->setAccessibleName(lb_Value->text());
    for (QGroupBox* box : FRadioGroups)
        if (auto* items = box->findChild<QButtonGroup*>()) {
            items->button(kEnableItem)->setText(PickText({"Enable", "启用"}));
            items->button(kDisableItem)->setText(PickText({"Disable", "禁用"}));
        }
    if (SelectedRow >= 0)
        ListBox1Click(); // row 22's choices and the switch captions follow the language
}

bool TFrmDataSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key: only keys TestTimeKeyAllowed accepts, plus the decimal
        // point, reach the box.
        if (!TestTimeKeyAllowed(*key) && key->text() != QStringLiteral("."))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmDataSet::ListBox1Click()
{
    // Everything below, and later CheckRow and Queue, acts on this row.
    SelectedRow = ListBox1->currentRow();
    const DeviceRecord& rec = DeviceView(GetSelDevAddr());
    // A unit that is not answering has no values to show, so the editor is hidden.
    if (rec.LinkState != kLinkOk) {
        grpSetting->hide();
        return;
    }
    // Each time a row opens, SettingValues is reset to the unit's current settings, so the later
    // store changes one field on top of the unit's present values.
    CopySettableFields(rec.Settings, SettingValues);
    const TParameterRow* row = ParameterRow(SelectedRow);
    if (row == nullptr) {
        grpSetting->hide();
        return;
    }

    lb_Value->show();
    // Hiding every group first keeps a row with fewer groups from showing groups left over from
    // the last row.
    for (QGroupBox* box : FRadioGroups)
        box->hide();
    SelectedRegister = row->Register;
    const int32_t current = SettingField(rec.Settings, SelectedRegister);
    const TDeviceContext context = ContextOf(rec.Settings, ModelName);
    switch (row->Kind) {
    case TEditorKind::Choice: {
        ComboBox1->show();
        Edit1->hide();
        ComboBox1->clear();
        // The list as shown is kept, so CheckRow can compare it with the list that applies when
        // Set is pressed.
        FShownChoices = RowChoices(SelectedRow, context, CurrentLanguage());
        for (const TChoice& c : FShownChoices)
            ComboBox1->addItem(QString::fromStdString(c.Text));
        ComboBox1->setCurrentIndex(SelectedChoice(SelectedRow, context, current));
        break;
    }
    case TEditorKind::Number:
    case TEditorKind::Decimal:
        Edit1->show();
        ComboBox1->hide();
        Edit1->setText(QString::fromStdString(NumberBoxText(SelectedRow, static_cast<uint16_t>(current))));
        break;
    case TEditorKind::Switch: {
        lb_Value->hide();
        ComboBox1->hide();
        Edit1->hide();
        const auto groups = SwitchGroups(SelectedRow);
        // At most four groups are shown, even when the row defines more.
        for (std::size_t g = 0; g < groups.size() && g < kVisibleRadioGroups; ++g) {
            FRadioGroups[g]->setTitle(PickText(groups[g].Label));
            // Each group's radio button is set from the bits of the current register word.
            const bool enabled = GroupEnabled(groups[g], static_cast<uint16_t>(current));
            FRadioItems[g]->button(enabled ? kEnableItem : kDisableItem)->setChecked(true);
            FRadioGroups[g]->show();
        }
        break;
    }
    }
    grpSetting->show();
}

bool TFrmDataSet::CheckRow()
{
    const TParameterRow* row = ParameterRow(SelectedRow);
    if (row == nullptr)
        return false;
    const DeviceRecord& rec = DeviceView(GetSelDevAddr());
    const TDeviceContext context = ContextOf(rec.Settings, ModelName);
    QString message;
    switch (row->Kind) {
    case TEditorKind::Choice: {
        // When no value comes back from the shown list and the current one, the entry is refused
        // with the row's message.
        const std::optional<uint16_t> picked =
            PickedChoiceValue(FShownChoices, RowChoices(SelectedRow, context, CurrentLanguage()),
                              ComboBox1->currentIndex());
        if (picked) {
            NewValue = *picked;
        } else {
            message = U(row->Message);
            // The list the row was opened with may no longer apply: show the one that does.
            ListBox1Click();
            ComboBox1->setFocus();
        }
        break;
    }
    case TEditorKind::Number:
    case TEditorKind::Decimal: {
        const TNumberCheck check = CheckNumberEntry(SelectedRow, Edit1->text().toStdString(), context);
        // When the check returns a box text, it replaces what was typed, whether or not the value
        // is accepted.
        if (check.Box)
            Edit1->setText(QString::fromStdString(*check.Box));
        if (check.Accepted) {
            NewValue = check.Value;
        } else {
            message = QString::fromStdString(check.Message);
            Edit1->setFocus();
        }
        break;
    }
    case TEditorKind::Switch: {
        const auto groups = SwitchGroups(SelectedRow);
        std::array<bool, kVisibleRadioGroups> enabled{};
        for (std::size_t g = 0; g < groups.size(); ++g)
            enabled[g] = FRadioItems[g]->checkedId() == kEnableItem;
        const uint16_t current = static_cast<uint16_t>(SettingField(rec.Settings, SelectedRegister));
        // The new word is built from the current register word and the choice in each group.
        NewValue = SwitchWord(SelectedRow, current, std::span<const bool>(enabled.data(), groups.size()));
        break;
    }
    }
    if (message.isEmpty())
        return true;
    ShowPlainMessage(this, message);
    return false;
}

void TFrmDataSet::btnSetToClick()
{
    // An empty port-state callback counts as a closed port.
    if (!FPortOpen || !FPortOpen()) {
        ShowPlainMessage(this, U(Pick(kSettingTexts).PortOff));
        return;
    }
    if (!CheckRow())
        return;
    // The checked value goes into SettingValues first; Queue reads the word to send from there.
    StoreSettingField(SettingValues, SelectedRegister, NewValue);
    Queue(GetSelDevAddr());
}

void TFrmDataSet::Queue(uint8_t address)
{
    const TSettingTexts& t = Pick(kSettingTexts);
    // A new write ends the following of any earlier one.
    FFollow.stop();
    // A protocol that takes no setting writes gets a status line and nothing is queued.
    if (!ProtocolTraitsOf(PortInfo.Protocol).TakesSettingWrites) {
        FStatus->setText(U(t.NotModbus));
        return;
    }
    if (address == 0) {
        // Address 0 is the broadcast address: every unit on the bus would take the value.
        FStatus->setText(U(t.NoUnitSelected));
        return;
    }
    // The write carries its word: another row opened before the codec takes it copies the unit's
    // current settings into SettingValues, which must not change what is sent.
    QueueWrite(kSettingSlot, address, SelectedRegister, ModbusSettingWord(SettingValues, SelectedRegister));
    FWatchAddress = address;
    FWatchRow = SelectedRow;
    // The watch starts from the value sent and the unit's request count at this moment;
    // FollowWrite measures progress against both.
    FWatch.Start(SettingField(SettingValues, SelectedRegister), DeviceView(address).RequestCount);
    FStatus->setText(U(t.Queued).arg(address));
    FFollow.start();
}

void TFrmDataSet::FollowWrite()
{
    const TParameterRow* row = ParameterRow(FWatchRow);
    if (row == nullptr) {
        FFollow.stop();
        return;
    }
    const DeviceRecord& rec = DeviceView(FWatchAddress);
    const PendingCommand& slot = CommandQueue[kSettingSlot];
    // The slot is ours only while it still holds this address and register; another write put in
    // the slot makes it foreign.
    const bool ours = slot.Address == FWatchAddress && slot.Register == row->Register;
    const bool pending = slot.Active != 0 && ours;
    const TSettingTexts& t = Pick(kSettingTexts);
    // A drop is reported only once the slot is idle and still holds our write.
    if (!pending && ours && slot.Dropped != TCommandDrop::None) {
        FStatus->setText(U(slot.Dropped == TCommandDrop::PortClosed ? t.DroppedPortClosed : t.DroppedTooLate)
                             .arg(FWatchAddress));
        FFollow.stop();
        return;
    }
    // The stage before this tick is kept, so the Sent text is set once when the stage is entered,
    // not on every tick.
    const TWriteStage before = FWatch.Stage();
    const int32_t reported = SettingField(rec.Settings, row->Register);
    FWatch.Observe(pending, rec.RequestCount, ReadCycleLength(), reported);
    switch (FWatch.Stage()) {
    case TWriteStage::Sent:
        if (before != TWriteStage::Sent)
            FStatus->setText(U(t.Sent).arg(FWatchAddress));
        break;
    case TWriteStage::Confirmed:
        FStatus->setText(U(t.Confirmed).arg(ReportedText(FWatch.Reported())));
        // The timer stops at each final stage; Sent keeps it running.
        FFollow.stop();
        break;
    case TWriteStage::NotConfirmed:
        FStatus->setText(U(t.NotConfirmed).arg(ReportedText(FWatch.Reported())));
        FFollow.stop();
        break;
    default:
        break;
    }
}

QString TFrmDataSet::ReportedText(int32_t reported) const
{
    const TParameterRow* row = ParameterRow(FWatchRow);
    // Called only from FollowWrite after the watched row was found, so row is not null here.
    switch (row->Kind) {
    case TEditorKind::Choice: {
        // Only an exact entry names the value; a value between entries is shown as it is.
        const TDeviceContext context = ContextOf(DeviceView(FWatchAddress).Settings, ModelName);
        for (const TChoice& c : RowChoices(FWatchRow, context, CurrentLanguage()))
            if (c.Value == reported)
                return QString::fromStdString(c.Text);
        // Registers 40013 and 40014 have no entry for this value and are shown as signed
        // percentages, in whole and tenth steps.
        if (row->Register == 40013)
            return QString::fromStdString(SignedPercentText(static_cast<uint16_t>(reported)));
        if (row->Register == 40014)
            return QString::fromStdString(SignedTenthsPercentText(static_cast<uint16_t>(reported)));
        return QString::number(reported);
    }
    case TEditorKind::Number:
    case TEditorKind::Decimal:
        return QString::fromStdString(NumberBoxText(FWatchRow, static_cast<uint16_t>(reported)));
    case TEditorKind::Switch:
        // A switch word is shown as four hexadecimal digits; for example, 42 becomes "0x002A".
        return QStringLiteral("0x%1").arg(
            QString::number(reported, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    // Reached only for an editor kind outside the three handled above.
    return QString::number(reported);
}

} // namespace pellor
