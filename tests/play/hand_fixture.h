#pragma once
// A seated table that plays a hand through the real dispatcher: the hand
// information, the hand start, the pao result, the deal in the server's order
// and then draws and discards, all on the fake clock.
#include <QString>
#include <array>
#include <vector>

#include "connection/dispatcher.h"
#include "connection/server_frames.h"
#include "shell/main_form.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/table_fixture.h"

namespace jc::test {

// The own hand of a deal: 14 tiles, the last one only for a dealer.
inline const std::array<int, 14> kOwnTiles = {0x45, 0x11, 0x23, 0x81, 0x15, 0x29, 0x47,
                                              0x83, 0x12, 0x26, 0x49, 0x88, 0x17, 0x24};

class HandTable : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        ownDealt_ = 0;
        dealOrder_.clear();
        SetRandomSeedForTest(3);
        SeatTable(1);
    }
    void TearDown() override
    {
        SetRandomSeedForTest(-1);
        LayoutTest::TearDown();
    }

    // Own seat bit own; position p holds the seat bit whose index is
    // own index - p (mod 4), so position 3 plays after the own seat.
    void SeatTable(int own)
    {
        int ownIndex = 0;
        while ((1 << ownIndex) != own)
            ++ownIndex;
        for (int p = 0; p < 4; ++p) {
            SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
            s.SeatBit = static_cast<std::uint8_t>(1 << ((ownIndex - p + 4) % 4));
            s.Account = QStringLiteral("acc%1").arg(p);
            PlayerInfo& pl = Data.Player[static_cast<size_t>(p)];
            pl.VoiceSet = QStringLiteral("00");
            pl.VoiceSub = QStringLiteral("10");
            pl.Sex = 1;
            pl.VoiceKind = 3;
        }
    }
    static int Bit(int pos) { return Data.SeatRec[static_cast<size_t>(pos)].SeatBit; }

    void HandInfo(int dealerPos, int wild)
    {
        Deliver(ServerFrame(MsgHandInfo, Bit(dealerPos), {5, 7, wild, 0}));
    }
    void HandStart(int dealerPos, std::array<int, 4> dice)
    {
        Deliver(ServerFrame(MsgHandStart, Bit(dealerPos), dice));
    }
    // Hand information, hand start and a pao result without pao.
    void StartHand(int dealerPos, int wild = 0x26, std::array<int, 4> dice = {3, 4, 2, 5})
    {
        HandInfo(dealerPos, wild);
        HandStart(dealerPos, dice);
        Deliver(ServerFrame(MsgPao, 0, {0, 3, 0, 0}));
    }

    // One tile to position pos; the own seat's tiles come from kOwnTiles in
    // order, the others get no code, as the server sends them.
    void Draw(int pos, int tile = 0)
    {
        if (pos == 0 && tile == 0)
            tile = kOwnTiles[static_cast<size_t>(ownDealt_++ % 14)];
        Deliver(ServerFrame(MsgDraw, Bit(pos), {0, 0, 0, tile}));
    }
    // The deal in the server's order: three rounds of four tiles from the
    // dealer on, in playing order (positions 0, 3, 2, 1), then one tile each
    // and the dealer's fourteenth.
    void DealAll(int dealerPos)
    {
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 4; ++k) {
                const int pos = TurnAfter(dealerPos, k);
                std::array<int, 4> v{};
                if (pos == 0)
                    for (int& t : v)
                        t = kOwnTiles[static_cast<size_t>(ownDealt_++ % 14)];
                dealOrder_.push_back({pos, 4});
                Deliver(ServerFrame(MsgDeal, Bit(pos), v));
            }
        for (int k = 0; k < 4; ++k) {
            dealOrder_.push_back({TurnAfter(dealerPos, k), 1});
            Draw(TurnAfter(dealerPos, k));
        }
        dealOrder_.push_back({dealerPos, 1});
        Draw(dealerPos);
    }
    // The position k turns after pos.
    static int TurnAfter(int pos, int k) { return (pos + 4 - k % 4) % 4; }

    // The own discard as the own click makes it: the last concealed tile to
    // the centre; then the server's discard message for it.
    int DiscardOwn()
    {
        SeatState& s = Data.SeatRec[0];
        const int img = s.Hand[static_cast<size_t>(s.FirstConcealed + s.ConcealedCount - 1)].Img;
        const int tile = s.Hand[static_cast<size_t>(s.FirstConcealed + s.ConcealedCount - 1)].Tile;
        Data.LastDiscardImage = static_cast<std::int16_t>(img);
        Data.LastDiscarder = 0;
        --s.ConcealedCount;
        Deliver(ServerFrame(MsgDiscard, Bit(0), {0, 0, 0, tile}));
        return img;
    }
    // Another seat's discard; returns the image now lying in the centre.
    int Discard(int pos, int tile = 0x29)
    {
        if (pos == 0)
            return DiscardOwn();
        Deliver(ServerFrame(MsgDiscard, Bit(pos), {0, 0, 0, tile}));
        return Data.LastDiscardImage;
    }

    Image& Img(int i) const { return MainForm().MJ_Image(i); }

    struct Dealt {
        int pos, count;
    };
    std::vector<Dealt> dealOrder_;
    int ownDealt_ = 0;
};

} // namespace jc::test
