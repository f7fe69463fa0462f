#include "protocol/protocol_kind.h"

#include <array>
#include <iterator>

namespace pellor {

namespace {

constexpr TProtocolPanels kAllPanels{.ChangesPanels = true};

constexpr TProtocolTraits kModbus{
    .CodecSlot = 2,
    .Listed = true,
    .ListedAs = TProtocolKind::ModbusRtu,
    .TakesCommands = true,
    .TakesSettingWrites = true,
    .ReadsSettings = true,
    .ShowsSystemWords = true,
    .HasBatteryPipe = true,
    .BinaryFrames = true,
    .Panels = kAllPanels,
    .Name = {"Modbus RTU", "Modbus RTU"},
};

constexpr TProtocolTraits MakeModbusAlias()
{
    TProtocolTraits alias = kModbus;
    alias.Listed = false;
    // The older number has always left the system words blank.
    alias.ShowsSystemWords = false;
    return alias;
}

constexpr TProtocolTraits kYdt1363{
    .CodecSlot = 0,
    .Listed = true,
    .ListedAs = TProtocolKind::Ydt1363,
    .ShowsSystemWords = true,
    .HasBatteryPipe = true,
    .Panels = kAllPanels,
    .Name = {"YD/T 1363", "YD/T 1363"},
};

constexpr TProtocolTraits kZiruvo{
    .CodecSlot = 1,
    .Listed = true,
    .ListedAs = TProtocolKind::Ziruvo,
    // It reports no battery capacity and no status words for the mimic.
    .Panels = {.ChangesPanels = true, .BattCapacityVisible = false, .TabsReachable = false},
    .Name = {"Ziruvo", "Ziruvo"},
};

constexpr TProtocolTraits kModbusAlias = MakeModbusAlias();
constexpr TProtocolTraits kNone{};

// One row a protocol, at the index of its stored value.
constexpr std::array<const TProtocolTraits*, 4> kRows = {&kYdt1363, &kZiruvo, &kModbus, &kModbusAlias};
static_assert(kRows.size() == std::size(kProtocolKinds));

}  // namespace

TProtocolKind ProtocolKindOf(uint8_t stored)
{
    return stored < kRows.size() ? static_cast<TProtocolKind>(stored) : TProtocolKind::None;
}

const TProtocolTraits& ProtocolTraits(TProtocolKind kind)
{
    const auto index = static_cast<size_t>(kind);
    return index < kRows.size() ? *kRows[index] : kNone;
}

}  // namespace pellor
