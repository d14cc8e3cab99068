// How long a click on an own tile takes to become the discard frame in the
// send ring: the mouse press delivered to the tile image, the pass for the
// open offer, the tile laid in the centre, the hand closed and sorted. The
// path has no waits; it should stay well under 1 ms.
#include "table_bench.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include "play/table_input.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace {

constexpr int kHand[14] = {0x81, 0x82, 0x83, 0x45, 0x45, 0x47, 0x22, 0x23, 0x24, 0x29, 0x11, 0x11, 0x15, 0x17};

// A dealt hand of 14 with a claim offer open, as at the start of the own turn.
void dealHand()
{
    jc::SeatState& seat = jc::Data.SeatRec[0];
    seat.FirstConcealed = 4;
    seat.MeldEnd = 3;
    seat.ConcealedCount = 14;
    for (int k = 0; k < 14; ++k) {
        const int s = 4 + k;
        seat.Hand[s] = {jc::SlotConcealed, static_cast<std::int16_t>(kHand[k]), static_cast<std::int16_t>(k)};
        jc::Image& img = jc::MainForm().MJ_Image(k);
        img.SetBounds(static_cast<float>(seat.HandX + 48 * s), seat.HandY, 48, 78);
        jc::SetTilePicture(k, 144 + jc::TileIndex(kHand[k]));
    }
    jc::Data.MayDiscard = true;
    jc::Data.ReplyState = 0;
    jc::Data.ReplySent = false;
    jc::Data.SendReadPos = jc::Data.SendWritePos = 0;
}

void BM_ClickToDiscardFrame(benchmark::State& state)
{
    QWidget* tile = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        dealHand();
        tile = jc::MainForm().MJ_Image(9).Widget();  // the 9 of bamboo, slot 13
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(24, 40), tile->mapToGlobal(QPointF(24, 40)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        state.ResumeTiming();
        QCoreApplication::sendEvent(tile, &press);
        benchmark::DoNotOptimize(jc::Data.SendWritePos);
    }
    // The pass and the discard.
    if (jc::Data.SendWritePos != 2 * jc::FrameSize || jc::Data.SendRing[jc::FrameSize + 15] != 0x29)
        state.SkipWithError("the click did not send the discard");
}
BENCHMARK(BM_ClickToDiscardFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenUnlessSet();
    QApplication app(argc, argv);
    bench::LayOutTable(false);
    jc::ConnectTableInput();
    jc::ResetTable();
    jc::ResetRound();
    jc::Data.SeatRec[0].SeatBit = 1;
    jc::Data.DealDone = true;
    jc::Data.ActionSoundOn = false;
    jc::MainForm().Show();
    bench::RunBenchmarks(argc, argv);
    return 0;
}
