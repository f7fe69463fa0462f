/*
 * Each Put writes a value's bytes least significant first, starting at offset at, and the matching
 * Get rebuilds the value from the same bytes with shifts. A record written on one host therefore
 * reads back identically on any other. Doubles travel as their 64-bit pattern through
 * std::bit_cast. Neither side checks the span's size, so the caller must keep at plus the field
 * width inside it.
 */
#pragma once
// Little-endian field access for the fixed-layout file records, independent of the host's
// byte order and of struct padding.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pellor::le {

inline void PutU8(std::span<uint8_t> out, size_t at, uint8_t v)
{
    out[at] = v;
}

inline void PutU16(std::span<uint8_t> out, size_t at, uint16_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(std::span<uint8_t> out, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void PutI32(std::span<uint8_t> out, size_t at, int32_t v)
{
    PutU32(out, at, static_cast<uint32_t>(v));
}

inline void PutF64(std::span<uint8_t> out, size_t at, double v)
{
    const auto bits = std::bit_cast<uint64_t>(v);
    for (size_t i = 0; i < 8; ++i)
        out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline uint8_t GetU8(std::span<const uint8_t> in, size_t at)
{
    return in[at];
}

inline uint16_t GetU16(std::span<const uint8_t> in, size_t at)
{
    // The bytes promote to int before the shift, so the high byte is kept: bytes 0x34, 0x12 give
    // 0x1234.
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

inline uint32_t GetU32(std::span<const uint8_t> in, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return v;
}

inline int32_t GetI32(std::span<const uint8_t> in, size_t at)
{
    return static_cast<int32_t>(GetU32(in, at));
}

inline double GetF64(std::span<const uint8_t> in, size_t at)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(in[at + i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

}  // namespace pellor::le
