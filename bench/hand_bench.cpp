// A whole dealt hand replayed through the frame reader and the dispatcher:
// the hand information, the hand start, the pao result, the deal and 60 draws
// and discards. The ceremonies' and the deal's own pauses run on a fake clock,
// so the figures are the handlers' own work, which must stay far below the
// 50 ms tick of the main loop (goal: under 0.2 ms a message).
#include "table_bench.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <map>

#include "connection/dispatcher.h"
#include "connection/frames.h"
#include "platform/clock.h"
#include "platform/lobby_link.h"
#include "platform/pictures.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

namespace {

// A lobby that is there and swallows every message.
class QuietLobby : public jc::LobbyLink {
public:
    jc::WindowId FindLobbyWindow() override { return 0x400001; }
    void SendSysCommand(jc::WindowId, int) override {}
    void PostMessage(jc::WindowId, int, long, long) override {}
    void AttachMainWindow(QWidget*) override {}
    jc::WindowId MainWindowId() const override { return 0x500001; }
};

using Clock = std::chrono::steady_clock;

struct Timing {
    double seconds = 0;
    long count = 0;
};
std::map<int, Timing> byCode;

// One server frame into the receive ring, read and dispatched as the
// receive pump does it.
void deliver(int code, int seat, std::array<int, 4> v = {})
{
    jc::MsgFrame f{};
    f[3] = static_cast<std::uint8_t>(code);
    f[6] = static_cast<std::uint8_t>(seat);
    for (size_t i = 0; i < 4; ++i)
        f[9 + 2 * i] = static_cast<std::uint8_t>(v[i]);
    for (std::uint8_t b : f) {
        jc::Data.RecvRing[static_cast<size_t>(jc::Data.RecvWritePos)] = b;
        jc::Data.RecvWritePos = (jc::Data.RecvWritePos + 1) % jc::RingSize;
    }
    const auto start = Clock::now();
    jc::ReadPacket();
    jc::DispatchPacket(jc::Data.InMsg);
    Timing& t = byCode[code];
    t.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++t.count;
}

// Own seat bit 1; positions 1, 2, 3 hold bits 8, 4, 2 (bit 2 plays next).
constexpr int kBit[4] = {1, 8, 4, 2};
constexpr int kOwn[14] = {0x45, 0x11, 0x23, 0x81, 0x15, 0x29, 0x47, 0x83, 0x12, 0x26, 0x49, 0x88, 0x17, 0x24};

int playHand()
{
    int messages = 0;
    int own = 0;
    auto send = [&messages](int code, int seat, std::array<int, 4> v = {}) {
        deliver(code, seat, v);
        ++messages;
    };
    send(jc::MsgHandInfo, kBit[0], {5, 7, 0x26, 0});
    send(jc::MsgHandStart, kBit[0], {3, 4, 2, 5});
    send(jc::MsgPao, 0, {0, 3, 2, 5});
    // Three rounds of four from the dealer (the own seat) in playing order,
    // one tile each and the dealer's fourteenth.
    const int order[4] = {0, 3, 2, 1};
    for (int round = 0; round < 3; ++round)
        for (int p : order) {
            std::array<int, 4> v{};
            if (p == 0)
                for (int& t : v)
                    t = kOwn[own++ % 14];
            send(jc::MsgDeal, kBit[p], v);
        }
    for (int k = 0; k < 5; ++k) {
        const int p = order[k % 4];
        send(jc::MsgDraw, kBit[p], {0, 0, 0, p == 0 ? kOwn[own++ % 14] : 0});
    }
    // 60 turns: a discard, then the next seat's draw.
    for (int turn = 0; turn < 60; ++turn) {
        const int p = order[turn % 4];
        jc::SeatState& s = jc::Data.SeatRec[static_cast<size_t>(p)];
        const jc::TileEntry& last = s.Hand[static_cast<size_t>(s.FirstConcealed + s.ConcealedCount - 1)];
        if (p == 0) {
            // The own click lays the tile in the centre before the server's echo.
            jc::Data.LastDiscardImage = last.Img;
            jc::Data.LastDiscarder = 0;
            --s.ConcealedCount;
        }
        send(jc::MsgDiscard, kBit[p], {0, 0, 0, p == 0 ? last.Tile : 0x29});
        const int next = order[(turn + 1) % 4];
        send(jc::MsgDraw, kBit[next], {0, 0, 0, next == 0 ? kOwn[own++ % 14] : 0});
    }
    return messages;
}

void BM_WholeHand(benchmark::State& state)
{
    byCode.clear();
    long messages = 0;
    for (auto _ : state)
        messages += playHand();
    state.counters["messages"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
    // Seconds per message (shown with an SI prefix: "u" is microseconds).
    state.counters["per_message"] =
        benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const std::pair<int, const char*> kinds[] = {{jc::MsgHandInfo, "hand_info"}, {jc::MsgHandStart, "hand_start"},
                                                 {jc::MsgPao, "pao_result"},     {jc::MsgDeal, "deal"},
                                                 {jc::MsgDraw, "draw"},          {jc::MsgDiscard, "discard"}};
    for (const auto& [code, name] : kinds) {
        const Timing& t = byCode[code];
        if (t.count > 0)
            state.counters[std::string(name) + "_us"] = 1e6 * t.seconds / static_cast<double>(t.count);
    }
}
BENCHMARK(BM_WholeHand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenUnlessSet();
    QApplication app(argc, argv);
    jc::FakeClock fake;
    jc::SetClock(&fake);
    QuietLobby lobby;
    jc::SetLobbyLink(&lobby);
    bench::LayOutTable();
    for (size_t p = 0; p < 4; ++p)
        jc::Data.SeatRec[p].SeatBit = static_cast<std::uint8_t>(kBit[p]);
    bench::RunBenchmarks(argc, argv);
    jc::SetLobbyLink(nullptr);
    jc::SetClock(nullptr);
    return 0;
}
