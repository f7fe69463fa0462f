#pragma once
// Reads a terminal's line speed as the kernel holds it, rates without a B constant included.
#include <cstdint>

namespace pellor::test {

// Output rate in bit/s, 0 when the descriptor is no terminal.
uint32_t LineOutputRate(int fd);
uint32_t LineInputRate(int fd);

}  // namespace pellor::test
