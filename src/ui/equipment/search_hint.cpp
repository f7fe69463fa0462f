#include "ui/equipment/search_hint.h"

namespace pellor {

namespace {

QString ProtocolName(uint8_t protocol)
{
    switch (protocol) {
    case 0:
        return QStringLiteral("YD/T 1363");
    case 1:
        return QStringLiteral("Ziruvo");
    case 2:
    case 3:
        return QStringLiteral("Modbus RTU");
    default:
        return QStringLiteral("%1").arg(protocol);
    }
}

}  // namespace

QString NothingFoundText(uint8_t protocol, int32_t baudRate, uint8_t first, uint8_t last, uint8_t language)
{
    if (language == 1)
        return QString::fromUtf8("没有设备应答：已用 %1 协议、%2 波特率搜索地址 %3 至 %4。"
                                 "请核对：协议和波特率与设备设置是否一致，RS-485 接线（A/B 是否接反），"
                                 "以及设备地址是否在搜索范围内。")
            .arg(ProtocolName(protocol))
            .arg(baudRate)
            .arg(first)
            .arg(last);
    return QStringLiteral("No unit answered: tried %1 at %2 baud on addresses %3 to %4. Check that the protocol "
                          "and baud rate match the units' settings, the RS-485 wiring (A and B not swapped), and "
                          "that the units' addresses lie in the range.")
        .arg(ProtocolName(protocol))
        .arg(baudRate)
        .arg(first)
        .arg(last);
}

}  // namespace pellor
