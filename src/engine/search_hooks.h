#pragma once
// What the poll engine asks of the bus-search window while a search runs. The engine holds no
// hooks until the search window registers itself; a search cannot run without them.
#include <cstdint>

namespace pellor {

class TSearchHooks
{
public:
    virtual ~TSearchHooks() = default;
    // The next address to probe; clears SearchMode once the end of the range has been passed.
    virtual uint8_t NextSearchAddress() = 0;
    // A probe was answered by this address.
    virtual void ReportFoundAddress(uint8_t address) = 0;
};

} // namespace pellor
