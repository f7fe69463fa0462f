#pragma once
// A line protocol spoken by the simulated units: it cuts requests out of the received bytes and
// answers them from the units' state. One implementation per protocol.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellor::sim {

using Bytes = std::vector<uint8_t>;

class Responder
{
public:
    virtual ~Responder() = default;
    // Length of the complete request at the start of pending, or 0 while it is still incomplete
    // (or cannot be told from its bytes; the line's silence then ends it).
    virtual std::size_t RequestLength(const Bytes& pending) const = 0;
    // The reply to one request; empty when no unit answers it.
    virtual Bytes Answer(const Bytes& request, double now) = 0;
};

} // namespace pellor::sim
