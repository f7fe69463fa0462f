/*
 * Drives a codec's DecodeReply from one fuzz input the way the poll engine would, then checks the
 * outcome. Each feed reads the situation from the first two bytes and resets the polled record and
 * bus state. It builds the matching request through the codec's BuildRequest and may repair the
 * chunk's framing. It then compares the record's raw bytes and the error counters from before and
 * after decoding. Each public entry keeps one codec for the whole process, so ResetEngine must run
 * before every input.
 */
#include "decode_harness.h"

#include "equipment/equipment_list.h"
#include "protocol/ascii_codec.h"
#include "protocol/ascii_frame.h"
#include "protocol/device_table.h"
#include "protocol/hex_helpers.h"
#include "protocol/modbus_codec.h"
#include "protocol/modbus_frame.h"
#include "protocol/ydt_codec.h"
#include "protocol/ziruvo_codec.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace pellor::fuzz {

namespace {

// The decoded control bytes; Search and a nonzero Step never occur together, and Step runs 0..5.
struct Situation
{
    uint8_t Step = 0;  // 0 = no request in flight
    bool Search = false;
    bool Settled = false;
    bool Repair = false;
    bool Queued = false;
    uint8_t Address = 0;
};

// Missing bytes read as control 0 and address 1, so an empty input polls address 1 with nothing in
// flight. Example: control 0x2D gives selector 5, so Step 5, with Settled and Repair set and
// Queued clear; selector 6 or 7 sets Search and forces Step to 0.
Situation ReadSituation(const uint8_t* data, size_t size)
{
    Situation s;
    const uint8_t control = size > 0 ? data[0] : 0;
    const uint8_t selector = control & 7;
    s.Search = selector >= 6;
    s.Step = s.Search ? 0 : selector;
    s.Settled = (control & 0x08) != 0;
    s.Repair = (control & 0x20) != 0;
    s.Queued = (control & 0x10) != 0;
    s.Address = static_cast<uint8_t>((size > 1 ? data[1] : 1) % kDeviceCount);
    return s;
}

// The chunk as the engine passes it: at most the receive buffer, in a block of exactly its
// length so that a read past the end is caught.
std::vector<uint8_t> Chunk(const uint8_t* data, size_t size)
{
    if (size <= 2)
        return {};
    // The two control bytes come off the front, and anything past the receive buffer's size is
    // dropped, so a chunk is never longer than the engine could have received.
    const size_t n = std::min(size - 2, static_cast<size_t>(kRxBufferSize));
    return std::vector<uint8_t>(data + 2, data + 2 + n);
}

// Every input starts from a table as after start-up; only the polled record can have changed.
void ResetEngine(uint8_t address)
{
    // Built once per process: record 0 of the start-up table is the template every polled address
    // is reset to, with that address written in afterwards.
    static const DeviceRecord fresh = [] {
        InitDeviceTable();
        return DeviceAt(0);
    }();
    DeviceAt(address) = fresh;
    DeviceAt(address).Address = address;
    EquipmentList = TEquipmentList{};
    // The list is rebuilt with units 1, 2 and 100 on every call, so no entry carries over from the
    // previous input.
    for (uint8_t a : {1, 2, 100}) {
        EquipmentList.Entries[EquipmentList.Count].Address = a;
        ++EquipmentList.Count;
    }
    ResetBusState();
    ResetOperatorInput();
}

void PrepareRecord(const Situation& s)
{
    DeviceRecord& rec = DeviceAt(s.Address);
    rec.LinkState = 0;
    rec.ReplyCount = s.Settled ? 4 : 3;
}

// Brings the codec to the request the situation names, through BuildRequest as the engine does.
void PrepareAscii(TAsciiCodec& codec, const Situation& s)
{
    PrepareRecord(s);
    if (s.Search) {
        SearchMode = 0xFF;
        SearchAddress = s.Address;
        codec.BuildRequest();
        return;
    }
    codec.Address = s.Address;
    // Step n builds the request of CycleStep n-1, e.g. step 3 uses CycleStep 2; step 0 builds step
    // 1's request and then clears CommandStep, so the reply arrives with nothing in flight.
    CycleStep = static_cast<uint8_t>(s.Step == 0 ? 0 : s.Step - 1);
    codec.BuildRequest();
    if (s.Step == 0)
        codec.CommandStep = 0;
}

void Put(std::vector<uint8_t>& frame, size_t pos, const std::string& text)
{
    std::copy(text.begin(), text.end(), frame.begin() + static_cast<std::ptrdiff_t>(pos));
}

void RepairAscii(std::vector<uint8_t>& frame, uint8_t version, unsigned address)
{
    // A frame shorter than the fixed overhead is left as it is, because the header, length and
    // checksum slots would not fit.
    if (frame.size() < static_cast<size_t>(kAsciiFrameOverhead))
        return;
    uint8_t header[kAsciiRequestLength];
    BuildAsciiRequest(header, version, address, TAsciiCodec::kCid1, 0x00);
    // Only the first 9 bytes of the freshly built request are reused, giving a header with this
    // codec's version byte and the polled address.
    std::copy(header, header + 9, frame.begin());
    const int length = static_cast<int>(frame.size());
    // LENGTH counts only the bytes between the fixed parts; the checksum goes 5 bytes from the end
    // and covers all but the last 6 bytes.
    Put(frame, 9, LengthField(length - kAsciiFrameOverhead));
    Put(frame, frame.size() - 5, FrameChecksum(frame.data(), length - 6));
}

std::vector<uint8_t> Bytes(const DeviceRecord& rec)
{
    // A raw byte image of the record, so a change to any field shows up as a mismatch.
    std::vector<uint8_t> bytes(sizeof rec);
    std::memcpy(bytes.data(), &rec, sizeof rec);
    return bytes;
}

std::string FeedAscii(TAsciiCodec& codec, uint8_t version, const uint8_t* data, size_t size)
{
    const Situation s = ReadSituation(data, size);
    ResetEngine(s.Address);
    PrepareAscii(codec, s);
    std::vector<uint8_t> chunk = Chunk(data, size);
    if (s.Repair)
        RepairAscii(chunk, version, codec.Address);

    const DeviceRecord& rec = DeviceAt(codec.Address);
    const std::vector<uint8_t> before = Bytes(rec);
    const bool ok = codec.DecodeReply(chunk.data(), static_cast<int>(chunk.size()));
    // Summed over every class, so a rejection that bumps two classes or none is caught as surely
    // as an acceptance that bumps one.
    const int errors = std::accumulate(CommDebug.ErrorCount.begin(), CommDebug.ErrorCount.end(), 0);
    if (ok && errors != 0)
        return "accepted reply was counted as a frame error";
    if (!ok && errors != 1)
        return "rejected reply was counted in " + std::to_string(errors) + " error classes";
    if (!ok && Bytes(rec) != before)
        return "rejected reply changed the record";
    if (ok && codec.CommandStep != 0)
        return "accepted reply left a step in flight";
    if (rec.AlarmCount > kMaxAlarms)
        return "alarm list longer than its 80 entries";
    if (ok) {
        // A second answer to the same request is valid and stores nothing.
        const std::vector<uint8_t> after = Bytes(rec);
        if (!codec.DecodeReply(chunk.data(), static_cast<int>(chunk.size())))
            return "repeated valid reply was rejected";
        if (Bytes(rec) != after)
            return "repeated reply changed the record";
    }
    return {};
}

void PrepareModbus(TMModbus& codec, const Situation& s, uint8_t selector)
{
    PrepareRecord(s);
    // Search wins over a queued write, and a queued write wins over the read step; BuildRequest
    // runs in all three cases.
    if (s.Search) {
        SearchMode = 0xFF;
        SearchAddress = s.Address;
    } else if (s.Queued) {
        QueueCommand(kSettingSlot, s.Address, 6, 40005);
    } else {
        // Modbus has no idle case: selector 0..5 maps to step 1..6 and CycleStep 0..5, which is
        // why the raw selector is passed in rather than Situation.Step.
        const uint8_t step = static_cast<uint8_t>(selector + 1);
        if (step == 6)
            ModelName = "IBN0874";  // one of the models whose cycle has a sixth step
        codec.Address = s.Address;
        CycleStep = static_cast<uint8_t>(step - 1);
    }
    codec.BuildRequest();
}

void RepairModbus(std::vector<uint8_t>& frame, uint8_t address)
{
    if (frame.size() < 4)
        return;
    frame[0] = address;
    // The CRC covers all but the last two bytes and is stored low byte first; e.g. a 7-byte frame
    // gets the CRC of bytes 0..4 in bytes 5 and 6.
    const int body = static_cast<int>(frame.size()) - 2;
    const uint16_t crc = Crc16(frame.data(), body);
    frame[frame.size() - 2] = static_cast<uint8_t>(crc & 0xFF);
    frame[frame.size() - 1] = static_cast<uint8_t>(crc >> 8);
}

std::string FeedModbus(TMModbus& codec, const uint8_t* data, size_t size)
{
    const Situation s = ReadSituation(data, size);
    ResetEngine(s.Address);
    PrepareModbus(codec, s, static_cast<uint8_t>((size > 0 ? data[0] : 0) & 7));
    std::vector<uint8_t> chunk = Chunk(data, size);
    if (s.Repair)
        RepairModbus(chunk, static_cast<uint8_t>(codec.Address));

    const DeviceRecord& rec = DeviceAt(codec.Address);
    const std::vector<uint8_t> before = Bytes(rec);
    const int length = static_cast<int>(chunk.size());
    const bool ok = codec.DecodeReply(chunk.data(), length);
    // Framing is judged apart from the codec: with its CRC appended low byte first, the CRC over
    // the whole frame comes out zero. Only the rejection of unframed replies is checked; what a
    // framed reply does is left to the codec.
    const bool framed = length >= 4 && chunk[0] == codec.Address && Crc16(chunk.data(), length) == 0;
    if (ok && !framed)
        return "reply with a wrong address or CRC was accepted";
    if (!framed && Bytes(rec) != before)
        return "reply with a wrong address or CRC changed the record";
    if (rec.AlarmCount > kMaxAlarms)
        return "alarm list longer than its 80 entries";
    return {};
}

}  // namespace

// One codec per process, bound to the engine's shared transmit and receive buffers; the version
// byte is used only in the header that RepairAscii rebuilds.
std::string FeedYdtReply(const uint8_t* data, size_t size)
{
    static TYdtV31Protocol codec(TxBuffer.data(), RxBuffer.data());
    return FeedAscii(codec, 0x31, data, size);
}

std::string FeedZiruvoReply(const uint8_t* data, size_t size)
{
    static TZiruvoProtocol codec(TxBuffer.data(), RxBuffer.data());
    return FeedAscii(codec, 0x11, data, size);
}

std::string FeedModbusReply(const uint8_t* data, size_t size)
{
    static TMModbus codec(TxBuffer.data(), RxBuffer.data());
    return FeedModbus(codec, data, size);
}

}  // namespace pellor::fuzz
