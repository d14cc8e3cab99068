// Received chat lines through the frame reader: the decoding, the own name,
// the filter, the history window, the two system lines and the button blink.
#include <gtest/gtest.h>

#include "connection/server_frames.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "support/fakes.h"

namespace jc {
namespace {

using test::Deliver;
using test::PutBytes;
using test::PutText;
using test::ServerFrame;

// Fixture for the chat tests: frames built by chat() go through Deliver, and the helpers read back
// what the history window and the two system lines then show.
class ReceivedChat : public test::TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // Makes seat 2 the own seat. A line opening with "[VIP]小明" is rewritten to "你" only when
        // it comes from this seat.
        Data.SeatRec[0].SeatBit = 2;
        Data.Player[0].Badge = QStringLiteral("VIP");
        Data.Player[0].Nickname = QStringLiteral("小明");
    }
    static MsgFrame chat(int seat, const QString& text)
    {
        MsgFrame f = ServerFrame(MsgChat, seat);
        // The text starts at byte 16 of the frame; the tests below that write raw bytes count from
        // there.
        PutText(f, 16, text);
        return f;
    }
    static QStringList history() { return Talk().Text1->Items(); }
    static QString sysmsg(int i)
    {
        ListBox& l = MainForm().Sysmsg(i);
        // An empty list reads as an empty string, so a test can check a line that has not been
        // filled yet.
        return l.ListCount() ? l.List(0) : QString();
    }
    // The history lines joined again, each continuation's blank taken off.
    static QString unwrapped()
    {
        // Lets a long text be compared whole, without depending on where the history breaks it.
        QString s;
        const QStringList lines = history();
        for (qsizetype i = 0; i < lines.size(); ++i)
            s += i == 0 ? lines[i] : lines[i].mid(1);
        return s;
    }
};

TEST_F(ReceivedChat, OwnLineReadsYouAndBlinksNothing)
{
    Deliver(chat(2, QStringLiteral("[VIP]小明说道： 你好")));
    EXPECT_EQ(sysmsg(0), QStringLiteral("你说道： 你好"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("你说道： 你好")});
    EXPECT_EQ(Data.ChatBlinkCount, 0);

    // Another seat's line with the same words is left as it stands, and the
    // button blinks afresh even while it was counting.
    Data.ChatBlinkCount = 3;
    Deliver(chat(4, QStringLiteral("[VIP]小明说道： 你好")));
    EXPECT_EQ(sysmsg(1), QStringLiteral("[VIP]小明说道： 你好"));
    EXPECT_EQ(Data.ChatBlinkCount, 8);

    // An empty badge is a pair of brackets with nothing between.
    Data.Player[0].Badge.clear();
    // The third message has moved the lines up, so the newest one is again in list 1.
    Deliver(chat(2, QStringLiteral("[]小明说道： 再见")));
    EXPECT_EQ(sysmsg(1), QStringLiteral("你说道： 再见"));
}

TEST_F(ReceivedChat, TwoSystemLinesMoveUp)
{
    Deliver(chat(4, QStringLiteral("one")));
    EXPECT_EQ(sysmsg(0), QStringLiteral("one"));
    EXPECT_EQ(sysmsg(1), QString());
    Deliver(chat(4, QStringLiteral("two")));
    EXPECT_EQ(sysmsg(0), QStringLiteral("one"));
    EXPECT_EQ(sysmsg(1), QStringLiteral("two"));
    Deliver(chat(4, QStringLiteral("three")));
    EXPECT_EQ(sysmsg(0), QStringLiteral("two"));
    EXPECT_EQ(sysmsg(1), QStringLiteral("three"));
    // A system line replaces its item instead of adding to it, while the history keeps all three
    // messages.
    EXPECT_EQ(MainForm().Sysmsg(0).ListCount(), 1);
    EXPECT_EQ(MainForm().Sysmsg(1).ListCount(), 1);
    EXPECT_EQ(history().size(), 3);
}

TEST_F(ReceivedChat, FilteredBeforeItIsShown)
{
    // The filter has to look again after a removal: taking out the inner word joins 婊 and 子 into
    // another filtered word, and only the mark may remain.
    Deliver(chat(4, QStringLiteral("婊他妈的子shit!")));
    EXPECT_EQ(sysmsg(0), QStringLiteral("!"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("!")});
}

TEST_F(ReceivedChat, LongLinesWrapInTheHistoryAndAreCutInTheSystemList)
{
    const QString c44 = QString(44, QLatin1Char('a'));
    const QString zh = QStringLiteral("中");
    // The break is not a plain column maximum. 44 narrow characters and a wide one, or 23 wide
    // ones, fill 46 columns before it comes, yet 43 narrow and two wide, 47 columns, stay on one
    // line.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(50, QLatin1Char('x')), {QString(45, QLatin1Char('x')), QStringLiteral(" xxxxx")}},
        // A double-byte character counts two columns.
        {c44 + zh + zh, {c44 + zh, QStringLiteral(" 中")}},
        {QString(43, QLatin1Char('a')) + zh + zh, {QString(43, QLatin1Char('a')) + zh + zh}},
        {QString(30, QChar(0x4E2D)), {QString(23, QChar(0x4E2D)), QLatin1Char(' ') + QString(7, QChar(0x4E2D))}},
    };
    for (const auto& c : cases) {
        Talk().Text1->Clear();
        Deliver(chat(4, c.text));
        EXPECT_EQ(history(), c.lines) << c.text.toStdString();
        // The system line is cut at 45 characters, not columns, so thirty wide ones show whole.
        // Only the history is cleared between cases: the first text lands in list 0 and the later
        // ones in list 1.
        EXPECT_EQ(sysmsg(MainForm().Sysmsg(1).ListCount() ? 1 : 0), c.text.left(45)) << c.text.toStdString();
        EXPECT_EQ(Talk().Text1->TopIndex(), 0);  // a short history fills less than a page
    }
}

TEST_F(ReceivedChat, AHundredDoubleByteCharactersFillTheTextAndShowWhole)
{
    // 100 characters of two bytes make 200, which fills bytes 16..215 exactly.
    const QString text = QString(100, QChar(0x4E2D));
    MsgFrame f = chat(4, text);
    f[216] = 'Z';  // past the text: never read
    Deliver(f);
    EXPECT_EQ(unwrapped(), text);
    EXPECT_EQ(sysmsg(0), text.left(45));
}

TEST_F(ReceivedChat, ALeadByteAtTheLastTextByteTakesTheNextOne)
{
    MsgFrame f = chat(4, QString(199, QLatin1Char('a')));
    // The lead byte d6 is at 215, the last text byte, and its trail byte d0 at 216. The reader
    // must go one byte past the text to complete the pair, though it ignores 216 after a whole
    // character.
    PutBytes(f, 215, QByteArray::fromHex("d6d0"));  // 中
    Deliver(f);
    EXPECT_EQ(unwrapped(), QString(199, QLatin1Char('a')) + QStringLiteral("中"));
}

// Whatever the bytes, the line shows as far as it decodes and nothing fails.
TEST_F(ReceivedChat, BadFramesAreShownAsFarAsTheyDecode)
{
    const QChar bad(0xFFFD);
    // An invalid pair gives one replacement character and reading goes on behind it. In "8100" the
    // zero is consumed as the trail byte, so it does not end the text and the second "ok" still
    // shows.
    const struct {
        const char* name;
        QByteArray bytes;  // from byte 16
        int seat;
        QString shown;
    } cases[] = {
        {"no end byte", QByteArray(256, 'a'), 4, QString(200, QLatin1Char('a'))},
        {"lone lead byte at the end", QByteArray(199, 'a') + QByteArray::fromHex("b0"), 4,
         QString(199, QLatin1Char('a')) + bad},
        {"invalid double bytes", QByteArray("ok") + QByteArray::fromHex("ffff") + "ok", 4, QStringLiteral("ok") + bad + "ok"},
        {"lead byte before a zero", QByteArray("ok") + QByteArray::fromHex("8100") + "ok", 4, QStringLiteral("ok") + bad + "ok"},
        {"seat nibble 0", QByteArray("hi"), 0, QStringLiteral("hi")},
        {"seat nibble 3", QByteArray("hi"), 3, QStringLiteral("hi")},
        {"seat nibble 15 with a high nibble", QByteArray("hi"), 0xFF, QStringLiteral("hi")},
    };
    for (const auto& c : cases) {
        Talk().Text1->Clear();
        // Both system lines are emptied so that each case lands in list 0, whatever ran before it.
        MainForm().Sysmsg(0).Clear();
        MainForm().Sysmsg(1).Clear();
        MsgFrame f = ServerFrame(MsgChat, c.seat);
        PutBytes(f, 16, c.bytes);
        EXPECT_NO_THROW(Deliver(f)) << c.name;
        EXPECT_EQ(unwrapped(), c.shown) << c.name;
        EXPECT_EQ(sysmsg(0), c.shown.left(45)) << c.name;
        // The read position must stay on a frame boundary even after a bad text, or the next frame
        // would be read from its middle.
        EXPECT_EQ(Data.RecvReadPos % FrameSize, 0) << c.name;
    }
}

} // namespace
} // namespace jc
