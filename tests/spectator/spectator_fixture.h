#pragma once
// A spectator's client watching seat bit 4 of a seated table through the real
// dispatcher: the hand information, the four profiles that seat the table,
// then either the hand from its start or the four snapshots of a join.
#include <QString>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "connection/dispatcher.h"
#include "connection/server_frames.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "platform/clock.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/table_fixture.h"
#include "table/tile_pictures.h"

namespace jc::test {

constexpr double kWatchedId = 777;

// A snapshot frame: the seat's discards so far, the tiles taken from the
// front, the back position, then concealed (tag 0x1n) and open (tag 0x2n)
// tiles in the pairs from byte 16.
inline MsgFrame SnapshotFrame(int seat, int discards, int drawn, int backPos, std::vector<int> concealed,
                              std::vector<int> open)
{
    MsgFrame f = ServerFrame(MsgSnapshot, seat, {0, drawn, 0, backPos});
    f[7] = static_cast<std::uint8_t>(discards);
    size_t k = 0;
    for (int c : concealed) {
        f[16 + 2 * k] = static_cast<std::uint8_t>(0x10 + k % 16);
        f[17 + 2 * k] = static_cast<std::uint8_t>(c);
        ++k;
    }
    for (int c : open) {
        f[16 + 2 * k] = 0x2F;
        f[17 + 2 * k] = static_cast<std::uint8_t>(c);
        ++k;
    }
    return f;
}

class SpectatorTable : public LayoutTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        if (GetParam() < 1)
            UseSmallLayout();
        Data.Spectating = true;
        Data.Player[0].UserId = kWatchedId;
        SetClock(&watch);
    }
    void TearDown() override
    {
        SetClock(&clock);
        LayoutTest::TearDown();
    }
    FakeClock watch;

    // Runs check on the watched hand shown face up, then on a table set up
    // afresh with it face down.
    void ShownThenHidden(const std::function<void(bool visible)>& check)
    {
        for (bool visible : {true, false}) {
            SCOPED_TRACE(visible ? "shown" : "hidden");
            if (!visible) {
                TearDown();
                SetUp();
            }
            Data.Player[0].HandVisible = visible ? 1 : 0;
            check(visible);
        }
    }

    // Seat bits around the watched seat bit 4: left 2, top 1, right 8.
    static int Bit(int pos)
    {
        static const int bits[4] = {4, 2, 1, 8};
        return bits[pos & 3];
    }

    // The hand information (dealer at position dealerPos, dice sums 5 and
    // 7) and the four profiles; the watched player's profile is in row row.
    void SeatTable(int dealerPos = 0, int wild = 0x26, int row = 2)
    {
        Deliver(ServerFrame(MsgHandInfo, Bit(dealerPos), {5, 7, wild, 0}));
        const int bits[4] = {1, 2, 4, 8};
        for (int r = 0; r < 4; ++r) {
            ProfileFields p;
            p.nickname = QStringLiteral("p%1").arg(r);
            p.face = QStringLiteral("m2");
            p.voiceSet = QStringLiteral("00");
            p.voiceSub = QStringLiteral("10");
            p.account = QStringLiteral("acc%1").arg(r);
            const int bit = r == row ? 4 : bits[r] == 4 ? bits[row] : bits[r];
            p.userId = r == row ? static_cast<std::uint64_t>(kWatchedId) : 100 + static_cast<std::uint64_t>(r);
            Deliver(ProfileFrame(bit, p));
        }
    }

    // The hand from its start: hand start, then the deal from the dealer on.
    void StartHand(int dealerPos = 0)
    {
        Deliver(ServerFrame(MsgHandStart, Bit(dealerPos), {3, 4, 2, 5}));
        Deliver(ServerFrame(MsgPao, 0, {0, 3, 0, 0}));
    }
    void Deal(int pos, std::array<int, 4> tiles = {0x11, 0x12, 0x13, 0x14})
    {
        Deliver(ServerFrame(MsgDeal, Bit(pos), tiles));
    }
    void Draw(int pos, int tile = 0x29) { Deliver(ServerFrame(MsgDraw, Bit(pos), {0, 0, 0, tile})); }
    void Discard(int pos, int tile) { Deliver(ServerFrame(MsgDiscard, Bit(pos), {0, 0, 0, tile})); }
    void Claim(int pos, int kind, std::array<int, 3> t)
    {
        Deliver(ServerFrame(MsgClaim, Bit(pos), {kind, t[0], t[1], t[2]}));
    }
    // The deal of a whole hand to every seat: 13 tiles each, the dealer 14.
    void DealAll(int dealerPos = 0)
    {
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 4; ++k)
                Deal((dealerPos + 4 - k) % 4, {0x81, 0x82, 0x83, 0x84});
        for (int k = 0; k < 4; ++k)
            Draw((dealerPos + 4 - k) % 4, 0x85);
        Draw(dealerPos, 0x86);
    }

    Image& Img(int i) const { return MainForm().MJ_Image(i); }
    Image& SlotImg(int p, int s) const
    {
        return Img(Data.SeatRec[static_cast<size_t>(p)].Hand[static_cast<size_t>(s)].Img);
    }
    static int Res(int picture) { return 201 + picture; }
    static int Face(int p, int code) { return Res(36 * p + TileIndex(code)); }
    float S() const { return GetParam(); }
    // A design size at the scale, as the 16-bit tile sizes keep it.
    float R(float v) const { return static_cast<float>(std::nearbyint(v * S())); }
};

#define JC_SPECTATOR_SCALES(suite) \
    INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(1.0f, ::jc::test::kSmall), ::jc::test::ScaleName)

} // namespace jc::test
