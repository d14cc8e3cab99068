// How long the computer player takes to decide on a 14-tile hand. It decides
// inside the 2-second turn of auto-play, so a decision should stay far below
// 50 us.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "autoplay/decisions.h"

namespace {

jc::SeatState FourteenTiles()
{
    jc::SeatState s;
    s.FirstConcealed = 4;
    const std::initializer_list<int> tiles = {0x21, 0x22, 0x23, 0x25, 0x26, 0x44, 0x45, 0x47,
                                              0x83, 0x83, 0x88, 0x11, 0x11, 0x16};
    int i = 4;
    for (int t : tiles) {
        s.Hand[static_cast<size_t>(i)] = {jc::SlotConcealed, static_cast<std::int16_t>(t), static_cast<std::int16_t>(i)};
        ++i;
    }
    s.ConcealedCount = 14;
    return s;
}

void BM_ChooseDiscardTile(benchmark::State& state)
{
    jc::SeatState s = FourteenTiles();
    jc::KindTable seen{};
    seen[1][4] = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(jc::ChooseDiscardTile(s, seen, 0x47));
}
BENCHMARK(BM_ChooseDiscardTile)->Unit(benchmark::kMicrosecond);

void BM_AiWantsClaimChi(benchmark::State& state)
{
    jc::SeatState s = FourteenTiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(jc::AiWantsClaim(jc::AiClaimChi, 0x24, s, {}));
}
BENCHMARK(BM_AiWantsClaimChi)->Unit(benchmark::kMicrosecond);

void BM_AiWantsClaimPeng(benchmark::State& state)
{
    jc::SeatState s = FourteenTiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(jc::AiWantsClaim(jc::AiClaimPeng, 0x83, s, {}));
}
BENCHMARK(BM_AiWantsClaimPeng)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
