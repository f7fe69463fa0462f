#pragma once
// The equipment file of the benchmarks: units 1 to n as the add dialog writes them (node
// index, address, 40-byte name padded with carriage returns).
#include <string>

inline std::string BenchEquipmentFile(int units)
{
    std::string bytes;
    for (int k = 0; k < units; ++k) {
        const std::string name = "UPS-" + std::to_string(k + 1);
        bytes += char((3 * k) & 0xFF);
        bytes += char(k + 1);
        bytes += name + std::string(40 - name.size(), '\r');
    }
    return bytes;
}
