#include "engine/diag_values.h"

#include "fake_port.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "state/engine_state.h"
#include "state/user_params.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

// Frames an 8-byte request for unit 1.
class EightByteCodec : public TCodec
{
public:
    EightByteCodec() : TCodec(pellor::TxBuffer.data(), pellor::RxBuffer.data()) {}
    void BuildRequest() override
    {
        TxLength = 8;
        TargetAddress = 1;
    }
    bool DecodeReply(const uint8_t*, int) override { return false; }
};

// Every source gets a value of its own, so a code that reads the wrong field shows it.
class DiagValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        PortInfo.WaitTimer = 15;
        PortInfo.MaxReSend = 7;
        PortInfo.CommErrCnt = 5;
        PortInfo.CommLostCnt = 12;
        PortInfo.Protocol = 3;
        // The engine's own request: built on the first tick, then sent every 11 ticks; the
        // 57th tick sends it the sixth time and leaves it waiting its 10 ticks for a reply.
        engine.SetCodec(2, &codec);
        link.Open(PortConfig{});
        for (int tick = 0; tick < 57; ++tick)
            engine.Timer1Timer();
        CommDebug.TxCount = 40;
        CommDebug.RxCount = 30;
        CommDebug.AckOkCount = 27;
        CommDebug.ErrorCount = {61, 62, 63, 64, 65, 66};
        CommDebug.SuccessRate = 67.9;
        for (int i = 0; i < kDebugVarCount; ++i)
            engine.DebugVars[static_cast<std::size_t>(i)] = 500 + i;
        for (int i = 0; i < kDiagCounterCount; ++i)
            engine.DiagCounters[static_cast<std::size_t>(i)] = 700 + i;
        for (unsigned a = 0; a < 10; ++a) {
            DeviceAt(a).RequestCount = 2000 + static_cast<int32_t>(a);
            DeviceAt(a).ReplyCount = 2100 + static_cast<int32_t>(a);
            DeviceAt(a).ReceptionCount = 2200 + static_cast<int32_t>(a);
        }
        port.Open = true;
        port.BaudRate = 19200;
        port.ReadIntervalTimeout = 35;
    }
    void TearDown() override
    {
        CommDebug = TCommDebug{};
        InitDeviceTable();
        ResetUserParams();
    }

    test::FakePort link;
    EightByteCodec codec;
    TPollEngine engine{link};
    TDiagPort port;
};

TEST_F(DiagValuesTest, EveryCodeReadsItsSource)
{
    const std::pair<uint16_t, int32_t> cases[] = {
        {21, 1},     {22, 19200}, {23, 35},   {24, 40},   {25, 30},   {26, 75},   {27, 15},   {28, 7},
        {29, 5},     {30, 12},    {50, 1},    {53, 10},   {54, 6},    {55, 7},    {56, 8},    {57, 2},
        {58, 3},     {100, 40},   {102, 30},  {103, 27},  {104, 67},  {105, 75},  {110, 61},  {115, 66},
        {200, 2000}, {209, 2009}, {210, 2100}, {219, 2109}, {220, 2200}, {229, 2209}, {300, 500}, {319, 519},
        {1000, 700}, {1100, 800},
        // Codes without a meaning, also next to those with one.
        {0, 0},      {20, 0},     {31, 0},    {51, 0},    {101, 0},   {116, 0},   {230, 0},   {320, 0},
        {999, 0},    {1101, 0},   {1150, 0},  {1199, 0},  {9099, 0},  {65535, 0},
    };
    for (const auto& [code, value] : cases)
        EXPECT_EQ(ReadDiagValue(code, engine, port), value) << "code " << code;
}

TEST_F(DiagValuesTest, RatiosWithoutTransmissionsOrBeyondRange)
{
    CommDebug.TxCount = 0;
    EXPECT_EQ(ReadDiagValue(26, engine, port), 0);
    EXPECT_EQ(ReadDiagValue(105, engine, port), 0);
    port.Open = false;
    EXPECT_EQ(ReadDiagValue(21, engine, port), 0);
    engine.CloseCommPort(); // abandons the request under way
    EXPECT_EQ(ReadDiagValue(50, engine, port), 0);
    // More accepted replies than transmissions make a rate past the int32 range.
    CommDebug.SuccessRate = 1e12;
    EXPECT_EQ(ReadDiagValue(104, engine, port), INT32_MAX);
}

} // namespace
} // namespace pellor
