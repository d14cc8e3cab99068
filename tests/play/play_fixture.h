#pragma once
// A table in the middle of a hand for the input and claim tests: the own
// hand laid out in SeatRec(0), a claim offer as the server makes it, clicks
// and mouse moves delivered to whatever control lies under a point of the
// main window, and the frames read back from the send ring.
#include <QCoreApplication>
#include <QMouseEvent>
#include <initializer_list>
#include <vector>

#include "connection/message.h"
#include "connection/server_frames.h"
#include "play/table_input.h"
#include "support/fakes.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/table_fixture.h"
#include "table/tile_pictures.h"

namespace jc::test {

// A frame as the client wrote it: code, seat and the four 16-bit values.
struct Sent {
    int code;
    int seat;
    std::array<int, 4> v;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{code " << s.code << " seat " << s.seat << " v " << std::hex << s.v[0] << ',' << s.v[1]
              << ',' << s.v[2] << ',' << s.v[3] << std::dec << '}';
}

inline Sent Pass() { return {MsgClaim, 1, {ClaimPass, 0, 0, 0}}; }
inline Sent Discard(int tile) { return {MsgDiscard, 1, {0, 0, 0, 0x4000 | tile}}; }
inline Sent Claim(int kind, int a, int b, int c) { return {MsgClaim, 1, {kind, a, b, c}}; }

// Tile codes: suit bit in the high nibble (1 honours, 2 bamboo, 4 characters,
// 8 dots), rank in the low one.
constexpr int B(int r) { return 0x20 + r; }
constexpr int W(int r) { return 0x40 + r; }
constexpr int D(int r) { return 0x80 + r; }

// Every frame written to the send ring since the test began.
inline std::vector<Sent> SentFrames()
{
    std::vector<Sent> out;
    for (int at = 0; at + FrameSize <= Data.SendWritePos; at += FrameSize) {
        const auto* b = &Data.SendRing[static_cast<size_t>(at)];
        Sent s{b[2] << 8 | b[3], b[6], {}};
        for (int i = 0; i < 4; ++i)
            s.v[static_cast<size_t>(i)] = b[8 + 2 * i] << 8 | b[9 + 2 * i];
        out.push_back(s);
    }
    return out;
}

// The centre of a control in main-window coordinates.
inline QPoint CentreOf(const Control& c)
{
    QWidget* w = c.Widget();
    return w->mapTo(MainForm().Window(), w->rect().center());
}

// A left click at a point of the main window: the press and the release
// go to the control that lies there, as the window system would send them.
inline void ClickAt(QPoint p)
{
    QWidget* target = MainForm().Window()->childAt(p);
    if (!target)
        return;
    const QPointF local = target->mapFrom(MainForm().Window(), p);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}
inline void Click(const Control& c) { ClickAt(CentreOf(c)); }

inline void MoveTo(QPoint p)
{
    QWidget* target = MainForm().Window()->childAt(p);
    if (!target)
        return;
    const QPointF local = target->mapFrom(MainForm().Window(), p);
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}
inline void MoveOver(const Control& c) { MoveTo(CentreOf(c)); }

class PlayTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        Prepare();
    }

    // The table at the current scale, its walls hidden, the input connected.
    void Prepare()
    {
        ConnectTableInput();
        ResetTable();
        ResetRound();
        MainForm().Show();
        Data.SeatRec[0].SeatBit = 1;
        Data.AnNiuLocked[2] = true;
        Data.DealDone = true;
        Data.TurnTime = 8;
        Data.ActionSoundOn = false;
        Data.SendReadPos = Data.SendWritePos = 0;
    }

    // The own concealed tiles from FirstConcealed on, as the deal lays them
    // out: standing pictures, images nextImage.. (walls are hidden).
    void Hand(std::initializer_list<int> tiles)
    {
        SeatState& seat = Data.SeatRec[0];
        Data.TileW[0] = ScaledX(48);
        Data.TileH[0] = ScaledY(78);
        int s = seat.FirstConcealed;
        for (int t : tiles) {
            TileEntry& e = seat.Hand[static_cast<size_t>(s)];
            e = {SlotConcealed, static_cast<std::int16_t>(t), static_cast<std::int16_t>(nextImage++)};
            Image& img = MainForm().MJ_Image(e.Img);
            img.SetBounds(static_cast<float>(seat.HandX + Data.TileW[0] * s), seat.HandY, Data.TileW[0],
                          Data.TileH[0]);
            SetTilePicture(e.Img, 144 + TileIndex(t));
            img.BringToFront();
            ++s;
        }
        seat.ConcealedCount = static_cast<std::int16_t>(tiles.size());
    }

    // A peng of tile in the next meld slots, shown as lying tiles.
    void PengMeld(int tile)
    {
        SeatState& seat = Data.SeatRec[0];
        for (int k = 0; k < 3; ++k) {
            TileEntry& e = seat.Hand[static_cast<size_t>(seat.MeldEnd - 2 + k)];
            e = {SlotPeng, static_cast<std::int16_t>(tile), static_cast<std::int16_t>(nextImage++)};
            Image& img = MainForm().MJ_Image(e.Img);
            img.SetBounds(static_cast<float>(seat.HandX + 36 * k), seat.HandY + 28, 36, 50);
            SetTilePicture(e.Img, TileIndex(tile));
        }
        seat.MeldEnd += 3;
        seat.FirstConcealed += 3;
    }

    // The claimable discard of another seat, lying in the centre.
    void Discarded(int tile)
    {
        Data.LastDiscardTile = static_cast<std::int16_t>(tile);
        Data.LastDiscardImage = static_cast<std::int16_t>(nextImage++);
        Data.LastDiscarder = 3;
        SetTilePicture(Data.LastDiscardImage, 3 * 36 + TileIndex(tile));
    }

    // A claim offer to the own seat, through the frame reader and the dispatcher.
    static void Offer(int mask) { Deliver(ServerFrame(MsgClaimOptions, 1, {mask, 0, 0, 0})); }

    std::vector<Sent> Frames() const { return SentFrames(); }

    static Image& TileImage(int slot) { return MainForm().MJ_Image(Data.SeatRec[0].Hand[static_cast<size_t>(slot)].Img); }

    int nextImage = 0;
};

} // namespace jc::test
