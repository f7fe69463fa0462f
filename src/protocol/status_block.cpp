/*
 * Converts a StatusBlock to and from its fixed little-endian byte image. One offset table of the
 * 16-bit status words drives both directions, so writing and reading always agree on where each
 * word sits. The two single bytes and the reserved gaps, which are not in that table, are handled
 * by the named offsets.
 */
#include "protocol/status_block.h"

#include <algorithm>
#include <array>

#include "protocol/little_endian.h"

namespace pellor {

namespace {

// Every status word with its byte offset, so the list reads like the file layout.
template <typename Block> auto Words(Block& s)
{
    using Word = decltype(&s.RecState1);
    // Word is a pointer into this very object, not a pointer-to-member. It is const for the const
    // block WriteStatusBlock passes and writable for the block ReadStatusBlock fills.
    struct Entry
    {
        size_t at;
        Word field;
    };
    return std::array<Entry, 29>{{
        {0, &s.RecState1},   {2, &s.RecState2},   {4, &s.RecAlarm1},   {6, &s.RecAlarm2},
        {8, &s.RecFaultA1},  {10, &s.RecFaultA2}, {12, &s.RecFaultB1}, {14, &s.RecFaultB2},
        {16, &s.INVState1},  {18, &s.INVState2},  {20, &s.INVAlarm1},  {22, &s.INVAlarm2},
        {24, &s.INVFaultA1}, {26, &s.INVFaultA2}, {28, &s.INVFaultB1}, {30, &s.INVFaultB2},
        {32, &s.ECUState1},  {34, &s.ECUState2},  {36, &s.ECUAlarm1},  {38, &s.ECUAlarm2},
        {40, &s.ECUFaultA1}, {42, &s.ECUFaultA2}, {44, &s.ECUFaultB1}, {46, &s.ECUFaultB2},
        {48, &s.YdtState},   {52, &s.YdtAlarm1},  {54, &s.YdtAlarm2},  {56, &s.SysState},
        {58, &s.SysAlarm},
    }};
}

// These are the offsets the table skips: the word between YdtState at 48 and YdtAlarm1 at 52, the
// mode byte right after SysAlarm at 58, four unused bytes, and the final byte.
constexpr size_t kReservedWordAt = 50;
constexpr size_t kUpsStateAt = 60;
constexpr size_t kReservedBytesAt = 61;
constexpr size_t kReservedBytes = 4;
constexpr size_t kModeArmedAt = 65;
// The last byte must end the image exactly, so a change to the layout that leaves a gap or
// overruns fails to compile.
static_assert(kModeArmedAt + 1 == kStatusBlockSize);

}  // namespace

void WriteStatusBlock(const StatusBlock& status, std::span<uint8_t, kStatusBlockSize> out)
{
    for (const auto& w : Words(status))
        le::PutU16(out, w.at, *w.field);
    le::PutU16(out, kReservedWordAt, 0);
    le::PutU8(out, kUpsStateAt, status.UpsState);
    // The reserved areas are zeroed so that every one of the 66 bytes is defined, whatever the
    // span held before.
    std::fill_n(out.begin() + kReservedBytesAt, kReservedBytes, uint8_t{0});
    le::PutU8(out, kModeArmedAt, status.ModeArmed);
}

StatusBlock ReadStatusBlock(std::span<const uint8_t, kStatusBlockSize> in)
{
    StatusBlock status;
    // Each table word is read back from the same offset WriteStatusBlock used. The reserved word
    // and bytes are never read.
    for (const auto& w : Words(status))
        *w.field = le::GetU16(in, w.at);
    status.UpsState = le::GetU8(in, kUpsStateAt);
    status.ModeArmed = le::GetU8(in, kModeArmedAt);
    return status;
}

}  // namespace pellor
