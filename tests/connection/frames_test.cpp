/*
 * Checks the byte layout of frames in both directions. Outgoing records pass through SendPacket
 * into the send ring in Data, where queuedFrame looks at them; incoming frames are built by
 * serverFrame, copied into the receive ring by receive, and decoded one for each ReadPacket call
 * into Data.InMsg, the seat names or the chat lists. Frames leave the ring in the order they went
 * in, so each receive is paired with a later ReadPacket. Login frames bypass both rings, as
 * BuildLoginFrame returns the bytes directly.
 */
#include <gtest/gtest.h>

#include "connection/frames.h"
#include "platform/code_page.h"
#include "platform/runtime_error.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "support/fakes.h"
#include "table/data.h"

namespace jc {
namespace {

using test::TableTest;

// The frame at the send ring's read position.
MsgFrame queuedFrame(int index = 0)
{
    // Frames are counted from the start of the ring and are not taken out, so index 0 is the first
    // frame sent since the write position was 0.
    MsgFrame f{};
    for (int i = 0; i < FrameSize; ++i)
        f[i] = Data.SendRing[static_cast<size_t>((index * FrameSize + i) % RingSize)];
    return f;
}

// Puts a server frame into the receive ring at the write position.
void receive(const MsgFrame& f)
{
    for (std::uint8_t b : f) {
        // Room is not checked: the unread frames together must stay below RingSize, or the oldest
        // bytes are overwritten.
        Data.RecvRing[static_cast<size_t>(Data.RecvWritePos)] = b;
        Data.RecvWritePos = (Data.RecvWritePos + 1) % RingSize;
    }
}

MsgFrame serverFrame(int code)
{
    MsgFrame f{};
    f[3] = static_cast<std::uint8_t>(code);
    return f;
}

class Frames : public TableTest {};

TEST_F(Frames, OutgoingFieldsAreBigEndianAndFlagged)
{
    MsgRec discard;
    discard.Code = MsgDiscard;
    discard.Seat = 4;
    // The flag sits in the high byte, so tile 0x15 goes out as 40 15. The claimed tiles below
    // carry theirs the same way, 0x23 going out as 20 23.
    discard.Value[3] = (0x15 & 0xFFF) | DiscardFlag;
    SendPacket(discard);

    MsgRec chi;
    chi.Code = MsgClaim;
    chi.Seat = 4;
    chi.Value = {ClaimChi, 0x23 | ClaimedFlag, 0x24 | ClaimedFlag, 0x25 | ClaimedFlag};
    SendPacket(chi);

    MsgRec big;
    big.Code = MsgPlayerStatus;
    // 300 is 0x012C, so both bytes of the value must go out, 01 before 2C.
    big.Value[3] = 300;
    SendPacket(big);

    const MsgFrame d = queuedFrame(0);
    EXPECT_EQ(d[3], 2);
    EXPECT_EQ(d[6], 4);
    const std::uint8_t values[8] = {0, 0, 0, 0, 0, 0, 0x40, 0x15};
    EXPECT_TRUE(std::equal(values, values + 8, d.begin() + 8));

    const MsgFrame c = queuedFrame(1);
    const std::uint8_t chiValues[8] = {0, 4, 0x20, 0x23, 0x20, 0x24, 0x20, 0x25};
    EXPECT_TRUE(std::equal(chiValues, chiValues + 8, c.begin() + 8));

    const MsgFrame b = queuedFrame(2);
    EXPECT_EQ(b[14], 0x01);
    EXPECT_EQ(b[15], 0x2C);
    EXPECT_EQ(Data.SendWritePos, 3 * FrameSize);
    EXPECT_TRUE(Data.SendPump);
    EXPECT_EQ(std::count(d.begin() + 16, d.end(), 0), FrameSize - 16);
}

TEST_F(Frames, ChatTextLengths)
{
    MsgRec chat;
    chat.Code = MsgChat;

    // Nothing to say: nothing queued, pump not armed.
    SendPacket(chat);
    EXPECT_EQ(Data.SendWritePos, 0);
    EXPECT_FALSE(Data.SendPump);

    // The cut is by characters, not bytes: 150 letters give 100 bytes here, while the 100 wide
    // characters below fill 200, bytes 16 to 215.
    Data.ChatOut = QString(150, QLatin1Char('a'));
    SendPacket(chat);
    const MsgFrame single = queuedFrame(0);
    EXPECT_EQ(std::count(single.begin() + 16, single.begin() + 116, 'a'), 100);
    EXPECT_EQ(single[116], 0);
    EXPECT_TRUE(Data.ChatOut.isEmpty());

    Data.ChatOut = QString(100, QChar(0x4E2D));  // 中
    SendPacket(chat);
    // Index 1, because the empty chat queued no frame.
    const MsgFrame wide = queuedFrame(1);
    const QByteArray zhong = CharBytes(QChar(0x4E2D));
    ASSERT_EQ(zhong.size(), 2);
    EXPECT_EQ(wide[16], static_cast<std::uint8_t>(zhong[0]));
    EXPECT_EQ(wide[215], static_cast<std::uint8_t>(zhong[1]));
    EXPECT_EQ(wide[216], 0);
}

TEST_F(Frames, ReceivedValuesKeepOnlyTheLowByteButResultItemsAreSigned)
{
    MsgFrame options = serverFrame(MsgClaimOptions);
    // Both frames carry 01 04 in their first value. The offer keeps only 04, giving 4; the result
    // item reads both bytes as signed 16 bits, giving 260, and its FF FE gives -2.
    options[8] = 0x01;
    options[9] = 0x04;
    options[6] = 0x38;  // the seat nibble
    receive(options);

    MsgFrame item = serverFrame(MsgResultItem);
    item[8] = 0x01;
    item[9] = 0x04;
    item[10] = 0xFF;
    item[11] = 0xFE;
    receive(item);

    ReadPacket();
    EXPECT_EQ(Data.InMsg.Code, MsgClaimOptions);
    EXPECT_EQ(Data.InMsg.Value[0], 4);
    EXPECT_EQ(Data.InMsg.Seat, 8);
    EXPECT_EQ(Data.RecvReadPos, FrameSize);

    ReadPacket();
    EXPECT_EQ(Data.InMsg.Value[0], 260);
    EXPECT_EQ(Data.InMsg.Value[1], -2);
    EXPECT_EQ(Data.InFrame[10], 0xFF);
}

TEST_F(Frames, SeatNamesAppendUpToTheFirstZero)
{
    Data.SeatName[2] = QStringLiteral("x");
    MsgFrame name = serverFrame(MsgSeatName);
    // Seat bit 4 is position 2, whose name already holds x; the letters are added to it and the z
    // bytes behind the zero are dropped.
    name[6] = 4;
    const char letters[] = {'b', 'o', 'b', 0, 'z', 'z'};
    std::copy(letters, letters + 6, name.begin() + 16);
    receive(name);
    ReadPacket();
    EXPECT_EQ(Data.SeatName[2], QStringLiteral("xbob"));

    // Sixteen letters with no zero: the whole field.
    MsgFrame full = serverFrame(MsgSeatName);
    full[6] = 1;
    std::fill(full.begin() + 16, full.begin() + 32, 'q');
    // The name field ends at byte 31, so this letter must not show up.
    full[32] = 'r';
    receive(full);
    ReadPacket();
    EXPECT_EQ(Data.SeatName[0], QString(16, QLatin1Char('q')));
}

TEST_F(Frames, LoginFrameLayout)
{
    const MsgFrame f = BuildLoginFrame(QStringLiteral("alice"), QStringLiteral("pw1"));
    EXPECT_EQ(f[3], 18);
    EXPECT_EQ(std::count(f.begin(), f.begin() + 16, 0), 15);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.data()) + 16, 5), QByteArray("alice"));
    EXPECT_EQ(f[21], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.data()) + 32, 3), QByteArray("pw1"));
    EXPECT_EQ(std::count(f.begin() + 35, f.end(), 0), FrameSize - 35);

    // A long name runs into the password area, where the password wins.
    const MsgFrame longName = BuildLoginFrame(QString(20, QLatin1Char('n')), QStringLiteral("pw"));
    // Twenty letters fill bytes 16 to 35. The password then goes over 32 and 33 without a closing
    // zero, so 34 and 35 keep the name's letters.
    EXPECT_EQ(longName[31], 'n');
    EXPECT_EQ(longName[32], 'p');
    EXPECT_EQ(longName[34], 'n');
    EXPECT_EQ(longName[36], 0);
}

TEST_F(Frames, LoginFrameRefusesWhatDoesNotFit)
{
    // Two Chinese characters would fit the room, so it is not their length that is refused. The
    // length limits both end at byte 272: 16 + 256 for the name and 32 + 240 for the password.
    EXPECT_THROW(BuildLoginFrame(QStringLiteral("小明"), QStringLiteral("pw")), RuntimeError);
    EXPECT_THROW(BuildLoginFrame(QStringLiteral("a"), QStringLiteral("密码")), RuntimeError);
    EXPECT_THROW(BuildLoginFrame(QString(257, QLatin1Char('a')), QString()), RuntimeError);
    EXPECT_THROW(BuildLoginFrame(QStringLiteral("a"), QString(241, QLatin1Char('p'))), RuntimeError);
    EXPECT_NO_THROW(BuildLoginFrame(QString(256, QLatin1Char('a')), QString(240, QLatin1Char('p'))));
}

TEST_F(Frames, ChatLineIsShownWithTheOwnNameReplaced)
{
    Data.SeatRec[0].SeatBit = 2;
    Data.Player[0].Badge = QStringLiteral("VIP");
    Data.Player[0].Nickname = QStringLiteral("小明");
    const QByteArray own = EncodeText(QStringLiteral("[VIP]小明说道： 你好"), 100);
    MsgFrame f = serverFrame(MsgChat);
    f[6] = 2;
    std::copy(own.begin(), own.end(), f.begin() + 16);
    receive(f);
    ReadPacket();
    EXPECT_EQ(MainForm().Sysmsg(0).List(0), QStringLiteral("你说道： 你好"));
    EXPECT_EQ(Data.ChatBlinkCount, 0);

    f[6] = 4;  // another seat: the chat button blinks
    receive(f);
    ReadPacket();
    EXPECT_EQ(MainForm().Sysmsg(1).List(0), QStringLiteral("[VIP]小明说道： 你好"));
    EXPECT_EQ(Data.ChatBlinkCount, 8);
    EXPECT_EQ(Talk().Text1->ListCount(), 2);

    // A third line moves the second up.
    receive(f);
    ReadPacket();
    EXPECT_EQ(MainForm().Sysmsg(0).List(0), QStringLiteral("[VIP]小明说道： 你好"));
}

} // namespace
} // namespace jc
