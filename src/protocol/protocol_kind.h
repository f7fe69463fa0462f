#pragma once
// What each device protocol the `Protocol` setting can name has and can do, in one table, so
// that no code asks "which protocol is this?" by its number. Adding a protocol is its codec and
// one row here (and its codec slot filled by the engine's host).
#include "state/language.h"

#include <cstdint>

namespace pellor {

// Over the stored `PortInfo.Protocol` value, which stays as the settings file holds it.
enum class TProtocolKind : uint8_t {
    Ydt1363 = 0,
    Ziruvo = 1,
    ModbusRtu = 2,
    ModbusAlias = 3,   // an older number of the same Modbus codec, kept as stored when met
    None = 0xFF,       // any other stored value: no codec, nothing polled
};

// How the main window's panels follow the protocol.
struct TProtocolPanels
{
    bool ChangesPanels = false;   // false: only the protocol label changes, panels and tabs stay
    bool BattCapacityVisible = true;
    bool BackupTimeVisible = true;
    bool TabsReachable = true;    // false: only the data page can be reached
};

struct TProtocolTraits
{
    int CodecSlot = -1;             // the engine's codec slot; -1: no codec
    bool Listed = false;            // offered in the port dialog's protocol list
    TProtocolKind ListedAs = TProtocolKind::None;   // the entry of that list that stands for it
    bool TakesCommands = false;     // reads the command queue: battery test, output on and off
    bool TakesSettingWrites = false;
    bool ReadsSettings = false;     // reads the unit's setting registers (nominal values)
    bool ShowsSystemWords = false;  // SysState and SysAlarm shown as hex words
    bool HasBatteryPipe = false;    // its status words drive the mimic's battery pipe
    bool BinaryFrames = false;      // the trace console shows its frames as hex
    TProtocolPanels Panels;
    TText Name{"", ""};             // as the units' documents name it; empty for None
};

// The kind a stored value names: None for a value without a row.
TProtocolKind ProtocolKindOf(uint8_t stored);

constexpr uint8_t StoredProtocol(TProtocolKind kind)
{
    return static_cast<uint8_t>(kind);
}

const TProtocolTraits& ProtocolTraits(TProtocolKind kind);

inline const TProtocolTraits& ProtocolTraitsOf(uint8_t stored)
{
    return ProtocolTraits(ProtocolKindOf(stored));
}

// The protocols in the order of their stored values, for lists.
inline constexpr TProtocolKind kProtocolKinds[] = {TProtocolKind::Ydt1363, TProtocolKind::Ziruvo,
                                                   TProtocolKind::ModbusRtu, TProtocolKind::ModbusAlias};

// What the port dialog stores when it meets a value that names no protocol.
constexpr TProtocolKind kFallbackProtocol = TProtocolKind::ModbusRtu;

}  // namespace pellor
