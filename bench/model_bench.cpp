// Reading the bundled glTF models: what they add to every load of the content library.
#include <benchmark/benchmark.h>

#include "bundled_content.h"
#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"
#include "platform/content/model_reader.h"

namespace {

void BM_ReadBundledModels(benchmark::State& state) {
    const fw::ContentFolder folder(BundledContent::folder());
    fw::FaultList faults;
    // The files are listed once, ahead of the loop, so the time covers only the reading of each
    // model.
    const auto files = folder.files("models", ".gltf", faults);
    std::size_t triangles = 0;
    for (auto _ : state) {
        // Starts over on each pass, so the counter reports one pass's triangles however many
        // iterations run.
        triangles = 0;
        for (const auto& file : files) {
            const auto model = fw::ModelReader::read(folder, file, faults);
            // Three indices to a triangle: a piece with 36 indices adds 12.
            for (const fw::MeshPrimitive& piece : model->primitives) triangles += piece.indices.size() / 3;
        }
    }
    // Listing and reading share this list, so one look after the loop covers both.
    if (!faults.empty()) state.SkipWithError("the bundled models have faults");
    state.counters["models"] = static_cast<double>(files.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_ReadBundledModels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
