/*
 * Pure functions that turn a DeviceRecord and the port state into the texts, images and flags the
 * main window shows. They look up the translated message texts or the protocol traits and touch no
 * widget. DeviceNodeUpdate puts a closed port ahead of the record's link state. The supply
 * functions map codes to texts and tones, returning nothing or None for unknown codes. The
 * remaining functions format status words as hex and build the diagnostic read-outs.
 */
#include "ui/main_window/refresh_rules.h"

#include "protocol/operating_mode.h"
#include "protocol/protocol_kind.h"
#include "protocol/texts.h"
#include "ui/message_texts.h"

namespace pellor {

namespace {

// Communication-event codes passed to CommEventText for a node's suffix.
constexpr int32_t kCommLostCode = 18;
constexpr int32_t kCommErrorCode = 19;
constexpr int32_t kCommEstablishedCode = 22;

QString Suffixed(const QString& name, const std::string& state)
{
    // Name "A" with state "x" gives "A  (x)", with two spaces before the parenthesis.
    return name + QStringLiteral("  (") + QString::fromStdString(state) + QLatin1Char(')');
}

QString Hex4(uint16_t word)
{
    // Padded to four digits and upper-cased: 0x1a2b gives "1A2B", and 0xff gives "00FF".
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

std::optional<NodeUpdate> DeviceNodeUpdate(const QString& name, bool portOpen, const DeviceRecord& rec)
{
    // A closed port comes before any link state: every node goes offline with the comm-lost mode
    // text and has its values cleared.
    if (!portOpen)
        return NodeUpdate{kImageOffline, Suffixed(name, ModeText(kModeCommLost)), true};
    switch (rec.LinkState) {
    case kLinkOk: {
        // A unit counts as alarmed when it has any alarm or is in fault mode, even while its line
        // shows a normal-looking mode.
        const bool alarmed = rec.AlarmCount > 0 || rec.Mode == kModeFault;
        // Until the unit reports its mode, its line says the link is up rather than nothing.
        const QString text = rec.Mode > kModeNotRead ? Suffixed(name, ModeText(rec.Mode))
                                                   : Suffixed(name, CommEventText(kCommEstablishedCode));
        return NodeUpdate{alarmed ? kImageAlarm : kImageNormal, text, false};
    }
    case kLinkError:
        return NodeUpdate{kImageAlarm, Suffixed(name, CommEventText(kCommErrorCode)), false};
    case kLinkLost:
        return NodeUpdate{kImageOffline, Suffixed(name, CommEventText(kCommLostCode)), true};
    default:
        // For an unknown link state nothing is returned, so the node keeps what it shows.
        return std::nullopt;
    }
}

std::optional<QString> InputSupplyText(uint8_t inputSupply)
{
    switch (inputSupply) {
    case 0:
        return MessageTexts[kMsgNoSupply];
    case 1:
        return MessageTexts[kMsgMainsSupply];
    case 2:
        return MessageTexts[kMsgBatterySupply];
    case 3:
        return MessageTexts[kMsgJointSupply];
    default:
        return std::nullopt;
    }
}

std::optional<QString> UpsSupplyText(uint8_t upsSupply, int32_t setMode)
{
    switch (upsSupply) {
    case 0:
        return MessageTexts[kMsgNoSupply];
    case 1:
        return MessageTexts[kMsgInverterSupply];
    case 2:
        // When setMode is 1, the bypass code 2 reads as economy supply.
        return setMode == 1 ? MessageTexts[kMsgEcoSupply] : MessageTexts[kMsgBypassSupply];
    default:
        return std::nullopt;
    }
}

QString StatusWordPair(uint16_t first, uint16_t second)
{
    return Hex4(first) + QLatin1Char('-') + Hex4(second);
}

QString SysWordText(uint16_t word, uint8_t protocol)
{
    // A protocol without system words gets an empty string, so its labels go blank instead of
    // showing zeros.
    return ProtocolTraitsOf(protocol).ShowsSystemWords ? Hex4(word) : QString();
}

QStringList AlarmBoxLines(const DeviceRecord& rec)
{
    QStringList lines;
    // AlarmCount is capped at kMaxAlarms, so the loop stays within the list. Alarms with empty
    // texts are dropped, so there can be fewer lines than the count.
    const int count = std::min<int>(rec.AlarmCount, kMaxAlarms);
    for (int i = 0; i < count; ++i) {
        const QString text = QString::fromStdString(AlarmText(rec.AlarmList[i]));
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}

bool ModbusMenusVisible(uint8_t protocol)
{
    return ProtocolTraitsOf(protocol).TakesCommands;
}

bool PortButtonOpens(const QString& caption)
{
    // Exact comparison with the "open" caption of the current language.
    return caption == MessageTexts[kMsgOpenCom];
}

QString PortPanelText(bool portOpen, const QString& comName, const QString& device)
{
    if (!portOpen)
        return MessageTexts[kMsgComClosed];
    const QString text = comName + MessageTexts[kMsgPortIsLink];
    // Port "COM3" with device "d" gives "COM3", then the link text, then " (d)". An empty device
    // leaves out the parentheses.
    return device.isEmpty() ? text : text + QStringLiteral(" (") + device + QLatin1Char(')');
}

QString PortButtonCaption(bool portOpen)
{
    return portOpen ? MessageTexts[kMsgCloseCom] : MessageTexts[kMsgOpenCom];
}

QString DevIdText(uint8_t currentAddress, const DeviceRecord& current, uint8_t selectedAddress,
                  const DeviceRecord& selected)
{
    // Only the first count comes from the current unit; every later counter belongs to the
    // selected unit.
    return QStringLiteral("Cur[%1]:%2  Dev[%3]:%4%;R:%5; %6:%7/%8")
        .arg(currentAddress)
        .arg(current.RequestCount)
        .arg(selectedAddress)
        .arg(selected.SuccessRate)
        .arg(selected.FailCount)
        .arg(selected.ReceptionCount)
        .arg(selected.ReplyCount)
        .arg(selected.RequestCount);
}

QString UpsStateText(const DeviceRecord& rec)
{
    // The UPS state, then the mode in parentheses, both as plain numbers.
    return QStringLiteral("%1(%2)").arg(rec.Status.UpsState).arg(rec.Mode);
}

}  // namespace pellor

namespace pellor {

SupplyTone InputSupplyTone(uint8_t inputSupply)
{
    switch (inputSupply) {
    case 1:
        return SupplyTone::Normal;
    case 2:
    case 3:
        return SupplyTone::Warning;
    default:
        return SupplyTone::None;
    }
}

SupplyTone UpsSupplyTone(uint8_t upsSupply, int32_t setMode)
{
    switch (upsSupply) {
    case 1:
        return SupplyTone::Normal;
    case 2:
        // Economy operation is a chosen way of running, a plain bypass is not.
        return setMode == 1 ? SupplyTone::Normal : SupplyTone::Warning;
    default:
        return SupplyTone::None;
    }
}

QString TreeDataText(int position, const QString& name, uint8_t address, int32_t nodeIndex)
{
    return QStringLiteral("Items:%1 Name:%2 Addr:%3 Node:%4").arg(position).arg(name).arg(address).arg(nodeIndex);
}

QString ArrEqText(uint8_t selDevAddr, uint8_t recordAddress, std::optional<int32_t> selectedNode)
{
    // With no selected node the read-out is " SelNode: -1", with a space before the value; node 5
    // gives " SelNode:5".
    const QString node =
        selectedNode ? QStringLiteral(" SelNode:%1").arg(*selectedNode) : QStringLiteral(" SelNode: -1");
    return QStringLiteral("Select:%1 Addr:%2").arg(selDevAddr).arg(recordAddress) + node;
}

QString NodeReadoutText(int32_t idxSelNode, uint8_t selDevAddr)
{
    // The two fields run together with no separator between them.
    return QStringLiteral("FidxSelNode=%1FSelDevAddr=%2").arg(idxSelNode).arg(selDevAddr);
}

}  // namespace pellor
