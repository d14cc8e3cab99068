// The computer player plays a whole scripted hand in the player's place: the
// scenario's frames reach the client through the socket's data arrival, the
// main loop runs on the fake clock, and every frame the client sends is
// checked against the offer it answers and the hand it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <variant>

#include "connection/main_loop.h"
#include "connection/message.h"
#include "play/paopai_form.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"
#include "table/table_fixture.h"

#include "game_server/scenario.h"

namespace jc {
namespace {

struct Offer {
    int mask = 0;
    std::int16_t discard = 0;  // the tile on offer
};

class AutoHand : public test::LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        ConnectMainLoop();
        socket->state = GameSocket::Connected;
        Data.AutoPlay = true;
        Data.ActionSoundOn = false;
    }

    // One 50 ms tick of the main loop; the pao dialog's 1 s timer every 20.
    void Tick()
    {
        clock.now += 0.05;
        MainForm_TimerBong_Timer();
        if (++ticks_ % 20 == 0 && Paopai().PP_time.Enabled())
            Paopai_PP_time_Timer();
    }

    std::vector<std::int16_t> OwnConcealed() const
    {
        const SeatState& own = Data.SeatRec[0];
        std::vector<std::int16_t> tiles;
        for (int i = own.FirstConcealed; i < own.FirstConcealed + own.ConcealedCount; ++i)
            tiles.push_back(static_cast<std::int16_t>(own.Hand[static_cast<size_t>(i)].Tile & 0xFF));
        return tiles;
    }

    static int Count(const std::vector<std::int16_t>& hand, int tile)
    {
        return static_cast<int>(std::count(hand.begin(), hand.end(), static_cast<std::int16_t>(tile)));
    }

    // Whether a frame the client sent is an answer the offer allowed, from
    // the hand held before it was sent.
    void CheckLegal(const QByteArray& frame, const std::vector<std::int16_t>& hand)
    {
        const auto* b = reinterpret_cast<const std::uint8_t*>(frame.constData());
        const int code = b[2] << 8 | b[3];
        std::array<int, 4> v{};
        for (int i = 0; i < 4; ++i)
            v[static_cast<size_t>(i)] = b[8 + 2 * i] << 8 | b[9 + 2 * i];
        EXPECT_EQ(b[6], 1) << "code " << code;
        switch (code) {
        case MsgClaim: {
            ASSERT_TRUE(offer_) << "a claim with no offer open";
            const int kind = v[0];
            const int t = offer_->discard & 0xFF;
            if (kind != ClaimPass) {
                EXPECT_TRUE(offer_->mask & kind) << "claim " << kind << " not offered in " << offer_->mask;
            }
            if (kind == ClaimPeng) {
                EXPECT_GE(Count(hand, t), 2);
            }
            if (kind == ClaimChi) {
                const int lo = v[1] & 0xFF, mid = v[2] & 0xFF, hi = v[3] & 0xFF;
                EXPECT_TRUE(mid == lo + 1 && hi == mid + 1) << "not a run";
                EXPECT_TRUE(t == lo || t == mid || t == hi);
                for (int x : {lo, mid, hi}) {
                    if (x != t) {
                        EXPECT_GE(Count(hand, x), 1);
                    }
                }
            }
            ++answers_;
            break;
        }
        case MsgDiscard:
            EXPECT_EQ((hand.size() - 2) % 3, 0u) << "a discard from a hand that must not discard";
            EXPECT_GE(Count(hand, v[3] & 0xFF), 1) << "discarded a tile the hand does not hold";
            EXPECT_EQ(v[3] & 0x4000, 0x4000);
            ++discards_;
            break;
        case MsgPao:
            EXPECT_EQ(v[1], 2) << "the others answer the dealer's count";
            break;
        case MsgPlayerStatus:
            EXPECT_EQ(v[3], 1);
            ready_ = true;
            break;
        case MsgKeepAlive:
            break;
        default:
            ADD_FAILURE() << "unexpected code " << code;
        }
    }

    // Runs the main loop until the client has written a frame of code to its
    // send ring (or the time runs out), checking each frame against the hand
    // held before the tick that wrote it.
    bool RunUntilSent(int code, int maxTicks)
    {
        for (int i = 0;; ++i) {
            // A frame written in an earlier tick answers first (a pass and a
            // discard go out together).
            const auto match = std::find(unmatched_.begin(), unmatched_.end(), code);
            if (match != unmatched_.end()) {
                unmatched_.erase(unmatched_.begin(), match + 1);
                return true;
            }
            if (i == maxTicks)
                return false;
            const std::vector<std::int16_t> hand = OwnConcealed();
            for (int at = Data.SendWritePos, end = (Tick(), Data.SendWritePos); at != end;
                 at = (at + FrameSize) % RingSize) {
                QByteArray f(FrameSize, '\0');
                for (int k = 0; k < FrameSize; ++k)
                    f[k] = static_cast<char>(Data.SendRing[static_cast<size_t>((at + k) % RingSize)]);
                CheckLegal(f, hand);
                const int sentCode = static_cast<std::uint8_t>(f[2]) << 8 | static_cast<std::uint8_t>(f[3]);
                if (sentCode != MsgKeepAlive)
                    unmatched_.push_back(sentCode);
            }
        }
    }

    // Frames from the server through the socket, then the loop until the
    // receive ring is read.
    void Arrive(const QByteArray& bytes)
    {
        // Frames already whole are offers or hands we remember as they go in.
        for (qsizetype at = 0; at + FrameSize <= bytes.size(); at += FrameSize) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData() + at);
            const int code = b[2] << 8 | b[3];
            if (code == MsgClaimOptions && (b[6] & 15) == 1)
                offer_ = Offer{b[9], Data.LastDiscardTile};
        }
        socket->Arrive(bytes);
        for (int i = 0; i < 200 && RingWaiting(Data.RecvReadPos, Data.RecvWritePos) >= FrameSize; ++i)
            RunUntilSent(-1, 1);
    }

    int ticks_ = 0;
    std::deque<int> unmatched_;
    std::optional<Offer> offer_;
    int answers_ = 0;
    int discards_ = 0;
    bool ready_ = false;
};

TEST_F(AutoHand, TheComputerPlaysTheWholeHandWithLegalRepliesToItsSettlement)
{
    const peer::Scenario scenario =
        peer::LoadScenario(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/whole-hand.scn"));
    int expects = 0;
    for (const peer::Step& step : scenario.steps) {
        if (const auto* w = std::get_if<peer::WriteStep>(&step.action)) {
            Arrive(w->bytes);
        } else if (const auto* e = std::get_if<peer::ExpectStep>(&step.action)) {
            const int code = e->codes.front();
            if (code == MsgLogin)
                continue;  // no login in-process: the scenario's frames seat the table
            // The replies come from the reply countdown (two to eight seconds)
            // or the 15-second continue countdown.
            ASSERT_TRUE(RunUntilSent(code, 20 * 40)) << "no reply for line " << step.line;
            ++expects;
        }
    }
    EXPECT_GE(expects, 4);
    EXPECT_GE(answers_, 2);
    EXPECT_EQ(discards_, 1);
    EXPECT_TRUE(ready_) << "the hand never reached its settlement's ready message";
}

} // namespace
} // namespace jc
