#pragma once
// Fresh engine, device table and equipment list for every codec test, and the small moves a
// test makes with an ASCII-hex codec: poll a step, feed a reply, read back what was sent.
#include "equipment/equipment_list.h"
#include "protocol/ascii_codec.h"
#include "protocol/ascii_test_frames.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "state/command_queue.h"
#include "state/engine_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace pellor::test {

class AsciiCodecTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
    }

    static void ListDevices(std::initializer_list<uint8_t> addresses)
    {
        for (uint8_t a : addresses) {
            EquipmentList.Entries[EquipmentList.Count].Address = a;
            ++EquipmentList.Count;
        }
    }

    static std::string Sent(const TCodec& codec)
    {
        return std::string(reinterpret_cast<const char*>(TxBuffer.data()),
                           static_cast<size_t>(codec.TxLength));
    }

    // Makes the codec's next request the given step to a communicating device at address.
    static void Poll(TAsciiCodec& codec, uint16_t address, uint8_t step)
    {
        codec.Address = address;
        DeviceAt(address).LinkState = kLinkOk;
        CycleStep = static_cast<uint8_t>(step - 1);
        codec.BuildRequest();
        ASSERT_EQ(codec.CommandStep, step);
        ASSERT_EQ(codec.Address, address);
    }

    static bool Feed(TCodec& codec, const std::string& frame)
    {
        const std::vector<uint8_t> bytes = Bytes(frame);
        return codec.DecodeReply(bytes.data(), static_cast<int>(bytes.size()));
    }

    // The record's bytes, to show that a rejected or ignored reply changed nothing.
    static std::vector<uint8_t> Snapshot(const DeviceRecord& rec)
    {
        std::vector<uint8_t> bytes(sizeof rec);
        std::memcpy(bytes.data(), &rec, sizeof rec);
        return bytes;
    }
};

// One record field a decoding table checks, with a name for the failure message.
struct FieldValue
{
    const char* Name;
    double (*Get)(const DeviceRecord&);
    double Value;
};

}  // namespace pellor::test
