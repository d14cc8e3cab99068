#pragma once
// A table in the middle of a hand for the claim tests: the own seat east at
// the bottom, hands laid out straight into SeatRec, a discard in the centre,
// and every requested sound written down.
#include <QStringList>
#include <array>
#include <vector>

#include "connection/message.h"
#include "connection/server_frames.h"
#include "play/claim_display.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/reset.h"
#include "table/tile_pictures.h"
#include "table/table_fixture.h"

namespace jc::test {

class ClaimTable : public BothScales {
protected:
    void SetUp() override
    {
        BothScales::SetUp();
        nextImage = 0;
        sounds.clear();
        lobby.calls.clear();
        ResetTable();
        ResetRound();
        for (int p = 0; p < 4; ++p) {
            Data.SeatRec[static_cast<size_t>(p)].SeatBit = SeatBitAt(p);
            PlayerInfo& pl = Data.Player[static_cast<size_t>(p)];
            pl.VoiceSet = QStringLiteral("27");
            pl.VoiceSub = QString::number(10 + p);
            pl.Sex = static_cast<std::uint8_t>(p % 2);
            pl.VoiceKind = 1;
        }
        MainForm().Gif2->SetVisible(false);  // as start-up leaves it
        InitSoundFiles();
        SetSoundObserver([this](const QString& path, bool) { sounds << path; });
    }
    void TearDown() override
    {
        SetSoundObserver(nullptr);
        BothScales::TearDown();
    }

    // The own seat is east (8): west is at the left, south at the top, north at the right.
    static std::uint8_t SeatBitAt(int pos) { return static_cast<std::uint8_t>(1 << ((3 - pos + 4) & 3)); }

    SeatState& Seat(int pos) { return Data.SeatRec[static_cast<size_t>(pos)]; }
    TileEntry& Slot(int pos, int s) { return Seat(pos).Hand[static_cast<size_t>(s)]; }
    Image& Img(int i) { return MainForm().MJ_Image(i); }
    Image& SlotImg(int pos, int s) { return Img(Slot(pos, s).Img); }
    float SX() const { return Data.ScaleX; }
    float SY() const { return Data.ScaleY; }
    static int Res(int pic) { return 201 + pic; }
    static int Face(int pos, int code) { return Res(36 * pos + TileIndex(code)); }

    // The own concealed tiles, standing, from FirstConcealed on.
    void DealOwn(const std::vector<int>& codes)
    {
        SeatState& s = Seat(0);
        const std::int16_t w = ScaledX(48), h = ScaledY(78);
        for (size_t i = 0; i < codes.size(); ++i) {
            const int slot = s.FirstConcealed + static_cast<int>(i);
            Slot(0, slot) = {SlotConcealed, static_cast<std::int16_t>(codes[i]), nextImage};
            Img(nextImage).SetBounds(s.HandX + slot * w, s.HandY, w, h);
            SetTilePicture(nextImage, 144 + TileIndex(codes[i]));
            ++nextImage;
        }
        s.ConcealedCount = static_cast<std::int16_t>(s.ConcealedCount + codes.size());
    }
    // n tile backs of another seat; their codes are not known.
    void DealOther(int pos, int n)
    {
        SeatState& s = Seat(pos);
        for (int i = 0; i < n; ++i) {
            const int slot = s.FirstConcealed + s.ConcealedCount;
            Slot(pos, slot) = {SlotConcealed, 0, nextImage};
            Img(nextImage).SetBounds(s.HandX + 3 * slot, s.HandY + 20 * slot, 30, 60);
            SetTilePicture(nextImage, 36 * pos + 7);
            ++nextImage;
            ++s.ConcealedCount;
        }
    }
    // Another seat's discard after a chi or peng: one tile fewer at the row's end.
    void DropLast(int pos)
    {
        SeatState& s = Seat(pos);
        SlotImg(pos, s.FirstConcealed + s.ConcealedCount - 1).SetVisible(false);
        --s.ConcealedCount;
    }
    // A discard of the seat at fromPos lying in the centre.
    int Discard(int fromPos, int code)
    {
        const int img = nextImage++;
        Img(img).SetBounds(480, 330, 36, 50);
        if (TileIndex(code) >= 0)
            SetTilePicture(img, TileIndex(code));
        Data.LastDiscardImage = static_cast<std::int16_t>(img);
        Data.LastDiscardTile = static_cast<std::int16_t>(code);
        Data.DiscarderPos = static_cast<std::uint8_t>(fromPos);
        return img;
    }

    // The own meld slots as the claim sender prepares them before it sends.
    void PrepareOwn(int kind, std::vector<int> fromSlots)
    {
        SeatState& s = Seat(0);
        const std::int16_t slotKind = kind == ClaimChi ? SlotChi
            : kind == ClaimPeng                      ? SlotPeng
            : kind == ClaimMingGang                  ? SlotExposedKong
            : kind == ClaimAnGang                    ? SlotConcealedKong
                                                     : SlotAddedKong;
        int to = s.MeldEnd - 2;
        for (int from : fromSlots) {
            Slot(0, to) = Slot(0, from);
            Slot(0, to++).SlotKind = slotKind;
        }
        if (kind == ClaimChi || kind == ClaimPeng)
            Slot(0, to) = {slotKind, Data.LastDiscardTile, Data.LastDiscardImage};
    }

    // MsgClaim from the server, through the receive ring and the dispatcher.
    void Claim(int pos, int kind, int t0, int t1, int t2)
    {
        ClaimBits(SeatBitAt(pos), kind, {t0, t1, t2});
    }
    void ClaimBits(std::uint8_t seatBit, int kind, std::array<int, 3> t)
    {
        Deliver(ServerFrame(MsgClaim, seatBit, {kind, t[0], t[1], t[2]}));
    }

    std::int16_t nextImage = 0;
    QStringList sounds;
};

} // namespace jc::test
