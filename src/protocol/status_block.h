#pragma once
// The 66-byte image of a device's raw status words as every device event record stores it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/device_record.h"

namespace pellor {

constexpr size_t kStatusBlockSize = 66;

// Fills all 66 bytes; the reserved word at 50 and the reserved bytes 61..64 are written as zero.
void WriteStatusBlock(const StatusBlock& status, std::span<uint8_t, kStatusBlockSize> out);
// Reserved bytes are ignored.
StatusBlock ReadStatusBlock(std::span<const uint8_t, kStatusBlockSize> in);

}  // namespace pellor
