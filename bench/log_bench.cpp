// Throughput of the two log stores: appends (each flushed to the disk) and reading back a
// month file of a million records in viewer-sized chunks. Runs in a fresh folder under
// $PELLOR_BENCH_DIR (default: the system's temporary folder), removed afterwards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "log/data_log.h"
#include "log/event_log.h"
#include "bench_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace pellor;

using bench::BenchFolder;

DataLogRecord Snapshot(int i)
{
    DataLogRecord rec;
    rec.Time = 41400.5 + i * (1.0 / 86400);
    rec.Address = static_cast<uint8_t>(1 + i % 252);
    rec.Meas.InputVoltA = 230.1;
    rec.Meas.OutputFreq = 50.0;
    rec.Meas.BattCapacity = 100;
    return rec;
}

void DataLogAppend(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder;
        TDataLog log((folder.path() / "Record").string());
        state.ResumeTiming();
        for (int i = 0; i < records; ++i)
            benchmark::DoNotOptimize(log.AddRecord(Snapshot(i)));
        state.PauseTiming();
        if (TDataLog::DataLogCount(log.MonthFilePath(41400.5)) != records)
            state.SkipWithError("records missing");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(DataLogAppend)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What one data-log snapshot of a full bus costs the main thread: 252 units in one AddRecords
// call, into a month file that already holds a day of such snapshots. Kept well under 20 ms so
// the write needs no thread of its own.
void DataLogSnapshotOfAFullBus(benchmark::State& state)
{
    constexpr int kUnits = 252;
    BenchFolder folder;
    TDataLog log((folder.path() / "Record").string());
    std::vector<DataLogRecord> snapshot(kUnits);
    int turn = 0;
    for (auto _ : state) {
        for (int d = 0; d < kUnits; ++d)
            snapshot[static_cast<size_t>(d)] = Snapshot(turn * kUnits + d);
        ++turn;
        if (log.AddRecords(snapshot) != kUnits)
            state.SkipWithError("snapshot not written");
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(DataLogSnapshotOfAFullBus)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// One flush per record, the way a snapshot was written before it was batched: the figure the
// batched snapshot is measured against.
void DataLogSnapshotOfAFullBusRecordByRecord(benchmark::State& state)
{
    constexpr int kUnits = 252;
    BenchFolder folder;
    TDataLog log((folder.path() / "Record").string());
    int turn = 0;
    for (auto _ : state) {
        for (int d = 0; d < kUnits; ++d)
            benchmark::DoNotOptimize(log.AddRecord(Snapshot(turn * kUnits + d)));
        ++turn;
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(DataLogSnapshotOfAFullBusRecordByRecord)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Many devices: one AddRecords call (one flush) per snapshot.
void DataLogAppendSnapshots(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    const int devices = static_cast<int>(state.range(1));
    std::vector<DataLogRecord> snapshot(static_cast<size_t>(devices));
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder;
        TDataLog log((folder.path() / "Record").string());
        state.ResumeTiming();
        for (int i = 0; i < records; i += devices) {
            for (int d = 0; d < devices; ++d)
                snapshot[static_cast<size_t>(d)] = Snapshot(i + d);
            benchmark::DoNotOptimize(log.AddRecords(snapshot));
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(DataLogAppendSnapshots)
    ->Args({100000, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void EventLogAppend(benchmark::State& state)
{
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder;
        TEventLog log((folder.path() / "Record").string(), "EventLog.dat",
                      (folder.path() / "Backup").string());
        EventRecord rec;
        rec.Time = 41400.5;
        rec.Address = 3;
        rec.Kind = kEventKindAlarm;
        rec.Raised = 1;
        state.ResumeTiming();
        for (int i = 0; i < events; ++i) {
            rec.Alarm.Code = i;
            benchmark::DoNotOptimize(log.AddEvent(rec));
        }
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(EventLogAppend)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void DataLogReadMonth(benchmark::State& state)
{
    const int64_t records = state.range(0);
    const int64_t chunk = state.range(1);
    BenchFolder folder;
    const fs::path file = folder.path() / TDataLog::MonthFileName(2013, 5);
    {
        // Written in one go; the append path is measured above.
        std::ofstream out(file, std::ios::binary);
        std::array<uint8_t, kDataLogRecordSize> bytes{};
        for (int64_t i = 0; i < records; ++i) {
            WriteDataLogRecord(Snapshot(static_cast<int>(i)), bytes);
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
    for (auto _ : state) {
        int64_t seen = 0;
        double sum = 0;
        for (int64_t first = 0; first < records; first += chunk) {
            for (const auto& rec : TDataLog::ReadRecords(file.string(), first, chunk)) {
                sum += rec.Meas.InputVoltA;
                ++seen;
            }
        }
        benchmark::DoNotOptimize(sum);
        if (seen != records)
            state.SkipWithError("records missing");
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(DataLogReadMonth)->Args({1000000, 10000})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
