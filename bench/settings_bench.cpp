// One durable settings write beside the machine's bare write + fsync of the same folder: the store's
// write should cost at most about two of the bare ones (WAL, synchronous FULL: one fsync a commit).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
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

void BM_BareWriteAndFsync(benchmark::State& state) {
    const BenchFolder folder;
    const int fd = ::open((folder.path() / "bare").c_str(), O_CREAT | O_WRONLY, 0644);
    const std::string record(64, 'x');
    for (auto _ : state) {
        if (::pwrite(fd, record.data(), record.size(), 0) != static_cast<ssize_t>(record.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write or fsync failed");
            break;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_BareWriteAndFsync)->UseRealTime();

void BM_DurableSettingWrite(benchmark::State& state) {
    const BenchFolder folder;
    const auto store = fw::SettingsStore::open(folder.path() / fw::SettingsStore::kFileName);
    int value = 0;
    for (auto _ : state) store->setInt("TotalScore", ++value);
}
BENCHMARK(BM_DurableSettingWrite)->UseRealTime();

void BM_DurableTwoKeyTransaction(benchmark::State& state) {
    const BenchFolder folder;
    const auto store = fw::SettingsStore::open(folder.path() / fw::SettingsStore::kFileName);
    int value = 0;
    for (auto _ : state) {
        store->transaction([&] {
            store->setInt("Level", ++value);
            store->setInt("TotalScore", value * 1000);
        });
    }
}
BENCHMARK(BM_DurableTwoKeyTransaction)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
