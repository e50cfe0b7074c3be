// One settings write beside the machine's bare write + fdatasync (the flush SQLite issues) in the same
// folder, one of each in turn, so the disk's changes of pace fall on both alike. The store commits to
// its write-ahead log without a flush (synchronous NORMAL; the log is flushed when it is folded into
// the file, every 100 pages), so its write should cost a small part of a bare one; each case prints
// its ratio over the bare write taken beside it. The bare writes on their own (with fsync, and
// with fdatasync) are cases too, for taking ratios between runs of whole cases.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A folder beside where the game keeps its saves (the system's temp folder), removed afterwards.
class BenchFolder {
public:
    BenchFolder()
        : path_(fs::temp_directory_path() / ("finwhirl-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

using Clock = std::chrono::steady_clock;

// A 64-byte record written in place and flushed, as a bare file does it.
class BareFile {
public:
    explicit BareFile(const fs::path& path) : fd_(::open(path.c_str(), O_CREAT | O_WRONLY, 0644)) {}
    ~BareFile() { ::close(fd_); }
    BareFile(const BareFile&) = delete;
    BareFile& operator=(const BareFile&) = delete;

    // flush: ::fsync (data and metadata) or ::fdatasync (data, and the metadata needed to read it).
    bool writeAndFlush(int (*flush)(int) = ::fdatasync) const {
        return ::pwrite(fd_, record_.data(), record_.size(), 0) == static_cast<ssize_t>(record_.size()) &&
               flush(fd_) == 0;
    }

private:
    int fd_;
    std::string record_ = std::string(64, 'x');
};

// Times `write` (the iteration's real time) and the bare write beside it (with the timer paused), in turn.
void besideBareWrite(benchmark::State& state, const std::function<void(fw::SettingsStore&, int)>& write) {
    const BenchFolder folder;
    const auto store = fw::SettingsStore::open(folder.path() / fw::SettingsStore::kFileName);
    const BareFile bare(folder.path() / "bare");
    std::chrono::duration<double> storeTime{0};
    std::chrono::duration<double> bareTime{0};
    int value = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        write(*store, ++value);
        const Clock::time_point written = Clock::now();
        state.PauseTiming();  // the case's time is the store's write alone
        const bool flushedBare = bare.writeAndFlush();
        const Clock::time_point flushed = Clock::now();
        state.ResumeTiming();
        if (!flushedBare) {
            state.SkipWithError("write or fdatasync failed");
            break;
        }
        storeTime += written - start;
        bareTime += flushed - written;
    }
    state.counters["bare_fdatasync_us"] =
        benchmark::Counter(bareTime.count() * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareTime.count() > 0 ? storeTime.count() / bareTime.count() : 0.0;
}

void BM_DurableSettingWrite(benchmark::State& state) {
    besideBareWrite(state, [](fw::SettingsStore& store, int value) { store.setInt("TotalScore", value); });
}
BENCHMARK(BM_DurableSettingWrite)->UseRealTime();

void BM_DurableTwoKeyTransaction(benchmark::State& state) {
    besideBareWrite(state, [](fw::SettingsStore& store, int value) {
        store.transaction([&] {
            store.setInt("Level", value);
            store.setInt("TotalScore", value * 1000);
        });
    });
}
BENCHMARK(BM_DurableTwoKeyTransaction)->UseRealTime();

// The bare 64-byte write and its flush alone, in a folder of its own.
void bareWrites(benchmark::State& state, int (*flush)(int)) {
    const BenchFolder folder;
    const BareFile bare(folder.path() / "bare");
    for (auto _ : state) {
        if (!bare.writeAndFlush(flush)) {
            state.SkipWithError("write or flush failed");
            break;
        }
    }
}

void BM_BareWriteAndFsync(benchmark::State& state) {
    bareWrites(state, ::fsync);
}
BENCHMARK(BM_BareWriteAndFsync)->UseRealTime();

void BM_BareWriteAndFdatasync(benchmark::State& state) {
    bareWrites(state, ::fdatasync);
}
BENCHMARK(BM_BareWriteAndFdatasync)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
