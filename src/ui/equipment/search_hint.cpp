/*
 * Builds the text the search window shows when no unit answered, in the chosen language, naming
 * the protocol, the baud rate and the address range that were tried.
 */
#include "ui/equipment/search_hint.h"

#include "protocol/protocol_kind.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

QString ProtocolName(uint8_t protocol, TLanguage language)
{
    const TProtocolTraits& traits = ProtocolTraitsOf(protocol);
    // A number without a row is shown as it is stored.
    return traits.CodecSlot < 0 ? QString::number(protocol) : PickText(traits.Name, language);
}

}  // namespace

QString NothingFoundText(uint8_t protocol, int32_t baudRate, uint8_t first, uint8_t last, TLanguage language)
{
    // The arguments fill %1 to %4 in order: protocol name, baud rate, first and last address;
    // first 1 and last 32 give "addresses 1 to 32".
    return PickText({"No unit answered: tried %1 at %2 baud on addresses %3 to %4. Check that the protocol "
                     "and baud rate match the units' settings, the RS-485 wiring (A and B not swapped), and "
                     "that the units' addresses lie in the range.",
                     "没有设备应答：已用 %1 协议、%2 波特率搜索地址 %3 至 %4。"
                     "请核对：协议和波特率与设备设置是否一致，RS-485 接线（A/B 是否接反），"
                     "以及设备地址是否在搜索范围内。"},
                    language)
        .arg(ProtocolName(protocol, language))
        .arg(baudRate)
        .arg(first)
        .arg(last);
}

}  // namespace pellor
