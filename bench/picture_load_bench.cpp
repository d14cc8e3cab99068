// How long putting a tile picture on a tile image takes. The table changes up
// to a hundred pictures in one tick of its 50 ms loop, so one picture should
// stay well under 0.1 ms.
#include "table_bench.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/pictures.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

namespace {

// Every picture index once, each onto another tile image.
void BM_SetTilePictureEveryIndex(benchmark::State& state)
{
    for (auto _ : state) {
        for (int pic = 0; pic < 180; ++pic)
            jc::SetTilePicture(pic % 136, pic);
    }
    state.SetItemsProcessed(state.iterations() * 180);
    // Seconds per picture (shown with an SI prefix: "u" is microseconds).
    state.counters["per_picture"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 180, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetTilePictureEveryIndex)->Unit(benchmark::kMicrosecond);

// The first load of each picture decodes it; later loads reuse the decoded one.
void BM_ResourceLookup(benchmark::State& state)
{
    int id = 201;
    for (auto _ : state) {
        benchmark::DoNotOptimize(jc::HasGifResource(id));
        benchmark::DoNotOptimize(&jc::GifResource(id));
        id = id == 380 ? 201 : id + 1;
    }
}
BENCHMARK(BM_ResourceLookup);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenUnlessSet();
    QApplication app(argc, argv);
    bench::LayOutTable();
    bench::RunBenchmarks(argc, argv);
    return 0;
}
