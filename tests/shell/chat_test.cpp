// The outgoing chat typed into the real chat box and read back from the send
// ring, the throttle on the fake clock, the chat history window and the word
// filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "connection/frames.h"
#include "platform/code_page.h"
#include "shell/chat.h"
#include "shell/shell_events.h"
#include "shell/chat_filter.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "table/data.h"
#include "support/table_font.h"
#include "table/helpers.h"
#include "table/table_fixture.h"

namespace jc {
namespace {

// The notice a refused Enter leaves in the chat history in place of the line.
const QString kTooFast = QStringLiteral("（发送消息太快！）");

void sendKey(QWidget* w, int key, const QString& text = QString())
{
    // The press goes straight to the widget, so the tests need neither focus nor an active window.
    // No release follows.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

void click(Control& c)
{
    QWidget* w = c.Widget();
    const QPointF at(2, 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QCoreApplication::sendEvent(w, &up);
}

// Tests type through key, let time pass through after, and read the frames back by index from the
// start of the send ring.
class Chat : public test::LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        Connect();
    }
    // Kept apart from SetUp because the small layout is chosen later and then needs the handlers
    // and the own player's data once more.
    void Connect()
    {
        // As start-up does it: the chat, then the buttons that reach it.
        ConnectChat(MainForm());
        ConnectShell();
        Data.SeatRec[0].SeatBit = 1;
        Data.Player[0].Badge = QStringLiteral("VIP");
        Data.Player[0].Nickname = QStringLiteral("bob");
    }

    TextBox& box() { return *MainForm().Chat; }

    // Key presses into the chat box, noting when they arm the throttle.
    void key(int qtKey, const QString& text)
    {
        // Only the change from off to on sets armedAt. An Enter while the throttle already runs
        // leaves it alone, so the interval counts from the line that started it.
        const bool wasArmed = MainForm().TimerChat.Enabled();
        sendKey(box().Widget(), qtKey, text);
        if (!wasArmed && MainForm().TimerChat.Enabled())
            armedAt = clock.now;
    }
    void type(const QString& ascii)
    {
        // Qt's key codes for letters are those of the capitals, so 'a' is sent as Qt::Key_A with
        // the text "a".
        for (QChar c : ascii)
            key(c.toUpper().unicode(), QString(c));
    }
    void enter() { key(Qt::Key_Return, QStringLiteral("\r")); }
    void say(const QString& ascii)
    {
        type(ascii);
        enter();
    }

    // Time passes on the fake clock; the throttle timer fires when its
    // interval since arming has gone by, as the real timer would.
    void after(double seconds)
    {
        clock.now += seconds;
        Timer& t = MainForm().TimerChat;
        // The difference is rounded to whole milliseconds before comparing, because sums such as
        // 0.5 + 0.35 need not be exact in floating point and could fall just short.
        if (t.Enabled() && std::lround((clock.now - armedAt) * 1000) >= t.Interval())
            t.onTimer();
    }

    // Holds as long as nothing takes frames out or sets the write position back, so frame k starts
    // at k * FrameSize.
    int sentFrames() const { return Data.SendWritePos / FrameSize; }
    MsgFrame sent(int k) const
    {
        MsgFrame f{};
        std::copy_n(Data.SendRing.begin() + k * FrameSize, FrameSize, f.begin());
        return f;
    }
    QString sentText(int k) const
    {
        // The text begins at byte 16, right after the header.
        const MsgFrame f = sent(k);
        return DecodeMixedText(f.data() + 16, 256, true);
    }

    double armedAt = 0;
};

TEST_F(Chat, EnterSendsBadgeNicknameAndTextAsGbkBytes)
{
    say(QStringLiteral("hi"));
    ASSERT_EQ(sentFrames(), 1);
    const MsgFrame f = sent(0);
    MsgFrame header{};
    // Of the 16 header bytes only two are set: the code in byte 3 and the seat bit in byte 6.
    header[3] = 19;
    header[6] = 1;
    EXPECT_TRUE(std::equal(f.begin(), f.begin() + 16, header.begin()));
    // The three Chinese characters of the prefix take two bytes each, so the line has 5 + 3 + 6 +
    // 3 = 17 bytes.
    const QByteArray line = QByteArray("[VIP]bob") + QByteArray::fromHex("cbb5b5c0a3ba") + " hi";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.data()) + 16, static_cast<int>(line.size())), line);
    // The rest of the frame must be zero, which ends the text and leaves no remains of other data
    // in it.
    EXPECT_TRUE(std::all_of(f.begin() + 16 + line.size(), f.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(box().Text().isEmpty());
    EXPECT_TRUE(Data.ChatOut.isEmpty());

    // Chinese text set directly, as the input method leaves it.
    after(0.9);
    box().SetText(QStringLiteral("你好"));
    enter();
    ASSERT_EQ(sentFrames(), 2);
    const MsgFrame g = sent(1);
    // The text starts at 16 + 5 + 3 + 6 + 1 = 31: header, badge, nickname, the Chinese words and
    // the space. Two characters make four bytes, and the fifth is the closing zero.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(g.data()) + 31, 5), QByteArray::fromHex("c4e3bac300"));
}

TEST_F(Chat, ALineLongerThanAHundredCharactersIsCut)
{
    // 12 characters of prefix and 95 typed: 100 go out.
    say(QString(95, QLatin1Char('a')));
    ASSERT_EQ(sentFrames(), 1);
    // The limit counts characters, prefix included: 12 + 88 = 100. In bytes the line is longer, as
    // three of its characters take two.
    EXPECT_EQ(sentText(0), QStringLiteral("[VIP]bob说道： ") + QString(88, QLatin1Char('a')));
}

TEST_F(Chat, EnterHalfASecondAfterALineIsRefusedAndTheTextDropped)
{
    say(QStringLiteral("one"));
    after(0.5);
    say(QStringLiteral("two"));
    EXPECT_EQ(sentFrames(), 1);
    EXPECT_TRUE(box().Text().isEmpty());
    ListBox& history = *Talk().Text1;
    // The notice is written into the history even though its window is hidden, and nothing opens
    // the window.
    ASSERT_EQ(history.ListCount(), 1);
    EXPECT_EQ(history.List(0), kTooFast);
    EXPECT_EQ(history.TopIndex(), 0);
    EXPECT_FALSE(Talk().Visible());

    // The refused Enter did not restart the throttle: 850 ms after the first
    // line the third goes out.
    after(0.35);
    say(QStringLiteral("three"));
    ASSERT_EQ(sentFrames(), 2);
    EXPECT_EQ(sentText(1), QStringLiteral("[VIP]bob说道： three"));
}

TEST_F(Chat, EnterNineHundredMillisecondsApartSendsBoth)
{
    say(QStringLiteral("one"));
    after(0.9);
    say(QStringLiteral("two"));
    ASSERT_EQ(sentFrames(), 2);
    EXPECT_EQ(sentText(1), QStringLiteral("[VIP]bob说道： two"));
    EXPECT_EQ(Talk().Text1->ListCount(), 0);
}

TEST_F(Chat, AnEmptyEnterSendsNothingButStartsTheThrottle)
{
    enter();
    EXPECT_EQ(sentFrames(), 0);
    // ChatReady off and the timer on together make up the throttle. The timer's handler turns both
    // round again.
    EXPECT_FALSE(Data.ChatReady);
    EXPECT_TRUE(MainForm().TimerChat.Enabled());
    say(QStringLiteral("x"));
    EXPECT_EQ(sentFrames(), 0);
    EXPECT_EQ(Talk().Text1->List(0), kTooFast);
    // An empty Enter while throttled adds no notice.
    enter();
    // The notice tells of a line that was dropped. With no text there is nothing to report.
    EXPECT_EQ(Talk().Text1->ListCount(), 1);

    after(0.8);
    EXPECT_TRUE(Data.ChatReady);
    EXPECT_FALSE(MainForm().TimerChat.Enabled());
}

TEST_F(Chat, TheSendButtonIsNeverThrottledAndStartsNoThrottle)
{
    Image& send = MainForm().AnNiu(0);
    for (const char* text : {"a", "b", "c"}) {
        type(QString::fromLatin1(text));
        click(send);
    }
    // No time passes between the three clicks, so a throttle on the button would have held back
    // the second and third.
    EXPECT_EQ(sentFrames(), 3);
    EXPECT_TRUE(Data.ChatReady);
    EXPECT_FALSE(MainForm().TimerChat.Enabled());

    // Also while the Enter path is throttled.
    say(QStringLiteral("d"));
    type(QStringLiteral("e"));
    click(send);
    // Three lines by button, "d" by Enter and "e" by button. The last one goes out although Enter
    // is blocked at that moment.
    ASSERT_EQ(sentFrames(), 5);
    EXPECT_EQ(sentText(4), QStringLiteral("[VIP]bob说道： e"));

    click(send);  // an empty box sends nothing
    EXPECT_EQ(sentFrames(), 5);
}

TEST_F(Chat, ASpectatorsEnterDoesNothingButTheButtonSends)
{
    Data.Spectating = true;
    say(QStringLiteral("hi"));
    EXPECT_EQ(sentFrames(), 0);
    // The typed text stays in the box, unlike after a throttled Enter, so the button can still
    // send it below.
    EXPECT_EQ(box().Text(), QStringLiteral("hi"));
    EXPECT_TRUE(Data.ChatReady);
    EXPECT_FALSE(MainForm().TimerChat.Enabled());
    click(MainForm().AnNiu(0));
    ASSERT_EQ(sentFrames(), 1);
    EXPECT_EQ(sentText(0), QStringLiteral("[VIP]bob说道： hi"));
}

// The exact word sent by Enter is replaced by another line, sets the turn time to 9 and ends the
// automatic play. A leading space, a capital or the send button makes it ordinary text that goes
// out as typed.
TEST_F(Chat, TheHiddenCommandOnlyByEnterAndOnlyExact)
{
    const struct {
        const char* typed;
        bool byButton;
        QString goesOut;
        int turnTime;
        bool autoPlay;
    } cases[] = {
        {"vudorinkel", false, QStringLiteral("玩的真爽！"), 9, false},
        {" vudorinkel", false, QStringLiteral(" vudorinkel"), 8, true},
        {"Vudorinkel", false, QStringLiteral("Vudorinkel"), 8, true},
        {"vudorinkel", true, QStringLiteral("vudorinkel"), 8, true},
    };
    int k = 0;
    for (const auto& c : cases) {
        // Both values are set afresh for each case and differ from what the command leaves, so its
        // effect cannot carry over or go unseen.
        Data.TurnTime = 8;
        Data.AutoPlay = true;
        type(QString::fromLatin1(c.typed));
        if (c.byButton)
            click(MainForm().AnNiu(0));
        else
            enter();
        // Asserted, because sentText(k) would otherwise read a part of the ring that was not
        // written.
        ASSERT_EQ(sentFrames(), k + 1) << c.typed;
        EXPECT_EQ(sentText(k), QStringLiteral("[VIP]bob说道： ") + c.goesOut) << c.typed;
        EXPECT_EQ(Data.TurnTime, c.turnTime) << c.typed;
        EXPECT_EQ(Data.AutoPlay, c.autoPlay) << c.typed;
        // Lets the throttle run out, or the next case's Enter would be refused.
        after(1.0);
        ++k;
    }
}

TEST_F(Chat, AnyKeyInTheBoxEmptiesAHistoryOfMoreThanAHundredLines)
{
    // The limit is tried from both sides: 101 lines are emptied by a typed letter, by Backspace
    // and by Enter alike, while 100 stay.
    const struct {
        int lines;
        int qtKey;
        const char* text;
        int left;
    } cases[] = {
        {101, Qt::Key_Backspace, "\b", 0},
        {101, Qt::Key_Return, "\r", 0},
        {101, Qt::Key_X, "x", 0},
        {100, Qt::Key_X, "x", 100},
    };
    for (const auto& c : cases) {
        ListBox& history = *Talk().Text1;
        history.Clear();
        for (int i = 0; i < c.lines; ++i)
            history.AddItem(QStringLiteral("line"));
        Data.Spectating = true;  // keeps Enter from sending
        key(c.qtKey, QString::fromLatin1(c.text));
        EXPECT_EQ(history.ListCount(), c.left) << c.lines << " " << c.text;
    }
}

// The history in the window's font, with the table font installed as
// start-up installs it.
class ChatHistoryFont : public Chat {
protected:
    // As a member it is constructed before SetUp runs, so the font is there before the history is
    // first used.
    test::TableFontInstalled font;
};

TEST_F(ChatHistoryFont, EveryWrappedLineFitsTheListWithRoomToSpare)
{
    ASSERT_TRUE(font.Installed());
    ListBox& history = *Talk().Text1;
    const QFont listFont = history.Widget()->font();
    EXPECT_EQ(listFont.family(), QStringLiteral("宋体"));
    EXPECT_EQ(listFont.pointSizeF(), 9);
    const QFontMetricsF m(listFont);
    const QString latin = QStringLiteral("[VIP]bob说道： ") +
                          QStringLiteral("Who wants a game tonight? Mine was 1234567890 WWWWWMMMMM mmmmm ....");
    // Columns as the wrap counts them: a Chinese character takes two.
    const auto columns = [](const QString& line) {
        qsizetype n = 0;
        for (QChar c : line)
            n += c.unicode() < 0x80 ? 1 : 2;
        return n;
    };
    // The last two texts shift the Chinese characters by one column against each other, so that a
    // break between two-column characters is tried from an even and an odd start.
    const QString texts[] = {
        QString(100, QLatin1Char('W')),  // the widest letter
        QString(100, QLatin1Char('0')),
        latin,
        QString(30, QChar(0x91D1)) + QStringLiteral("W"),
        QStringLiteral("W") + QString(30, QChar(0x91D1)),
    };
    for (const QString& text : texts) {
        history.Clear();
        AddWrappedText(history, text, 44);
        ASSERT_GE(history.ListCount(), 2) << text.toStdString();
        // A wrap that broke too early would pass the width check easily. The first line must
        // therefore exceed the 44 columns asked for: W with 22 Chinese characters makes 45, while
        // Chinese characters alone reach 46.
        EXPECT_GE(columns(history.List(0)), 45) << history.List(0).toStdString();
        for (int i = 0; i < history.ListCount(); ++i) {
            // The list draws its lines 2 pixels in from its left edge.
            const qreal right = 2 + m.horizontalAdvance(history.List(i));
            EXPECT_LT(right, history.Width()) << history.List(i).toStdString();
        }
    }
}

// The chat history window at both scales, on a main window of the screen's
// size.
class TalkWindow : public Chat, public ::testing::WithParamInterface<float> {
protected:
    // The base sets up the large layout. For the small scale the layout is changed afterwards, and
    // the handlers and player data are put in place again.
    void SetUp() override
    {
        Chat::SetUp();
        if (small()) {
            UseSmallLayout();
            Connect();
            MainForm().Window()->resize(800, 600);
        }
    }
    bool small() const { return GetParam() < 1; }
    void tableKey(int qtKey) { sendKey(MainForm().Pic1->Widget(), qtKey); }
    void expectAt(double fx, double fy)
    {
        const int w = small() ? 800 : 1024;
        const int h = small() ? 600 : 768;
        // The place is a fraction of the screen, rounded: 0.30 * 1024 = 307.2 gives 307, and 0.27
        // * 800 gives 216.
        EXPECT_EQ(Talk().Left(), std::lround(fx * w));
        EXPECT_EQ(Talk().Top(), std::lround(fy * h));
    }
};

TEST_P(TalkWindow, ButtonAndLbchatToggleAtTheirPlace)
{
    // The casts give both openers one common type, which the braced list needs.
    for (Control* opener : {static_cast<Control*>(&MainForm().AnNiu(1)), static_cast<Control*>(MainForm().Lbchat.get())}) {
        click(*opener);
        ASSERT_TRUE(Talk().Visible());
        EXPECT_TRUE(Talk().Topmost());
        // The flag is checked on the Qt window too, since the form's own property alone would not
        // keep it above the table.
        EXPECT_TRUE(Talk().Window()->windowFlags() & Qt::WindowStaysOnTopHint);
        if (small())
            expectAt(0.27, 0.60);
        else
            expectAt(0.30, 0.66);
        click(*opener);
        EXPECT_FALSE(Talk().Visible());
    }
}

TEST_P(TalkWindow, AltThenCOnTheTableShowsItAtTheLargerLayoutsPlace)
{
    // Alt and C count in either order, and Escape or a repeated Alt between them does no harm. X
    // or F1 in between starts the sequence over, and C twice does not replace Alt.
    const struct {
        std::vector<int> keys;
        bool shown;
    } cases[] = {
        {{Qt::Key_Alt, Qt::Key_C}, true},
        {{Qt::Key_C, Qt::Key_Alt}, true},
        {{Qt::Key_Alt, Qt::Key_Escape, Qt::Key_C}, true},
        {{Qt::Key_Alt, Qt::Key_Alt, Qt::Key_C}, true},
        {{Qt::Key_Alt, Qt::Key_X, Qt::Key_C}, false},
        {{Qt::Key_Alt, Qt::Key_F1, Qt::Key_C}, false},
        {{Qt::Key_C, Qt::Key_C}, false},
    };
    for (const auto& c : cases) {
        Talk().Hide();
        // A case can end with half a sequence noted, as the one with X does after its C. Left
        // standing, that would complete the next case too early.
        Data.ChatKeySeq = {false, false};
        for (int k : c.keys)
            tableKey(k);
        EXPECT_EQ(Talk().Visible(), c.shown) << c.keys.size() << " keys ending " << c.keys.back();
    }
    // The keys use these fractions at the small scale as well, giving (240, 396) there, where a
    // click on the button gives (216, 360).
    expectAt(0.30, 0.66);
    // It never hides the window; the sequence starts afresh after firing.
    Data.ChatKeySeq = {false, false};
    // The first pair shows the window and the second meets it open. A toggle would have hidden it
    // at the end.
    tableKey(Qt::Key_Alt);
    tableKey(Qt::Key_C);
    tableKey(Qt::Key_Alt);
    tableKey(Qt::Key_C);
    EXPECT_TRUE(Talk().Visible());
    EXPECT_EQ(Data.ChatKeySeq, (std::array<bool, 2>{false, false}));
}

TEST_P(TalkWindow, AltThenCInTheHistoryOrAClickOnItsTopStripHidesIt)
{
    click(*MainForm().Lbchat);
    QWidget* list = Talk().Text1->Widget();
    // The keys go to the list in the history window, where the same pair hides the window instead
    // of showing it.
    sendKey(list, Qt::Key_C);
    sendKey(list, Qt::Key_Alt);
    EXPECT_FALSE(Talk().Visible());

    click(*MainForm().Lbchat);
    click(*Talk().Label1);
    EXPECT_FALSE(Talk().Visible());
    EXPECT_TRUE(Talk().Label1->HandCursor());
}

TEST_P(TalkWindow, AltThenCWithTheFocusInTheChatBoxDoesNothing)
{
    MainFormWindow& f = MainForm();
    f.Window()->show();
    // A widget gets the focus only in an active window, and not every platform grants that to a
    // test. The check below skips the test there.
    QApplication::setActiveWindow(f.Window());
    f.Chat->SetFocus();
    if (QApplication::focusWidget() != f.Chat->Widget())
        GTEST_SKIP() << "the platform gives no focus";
    sendKey(f.Chat->Widget(), Qt::Key_Alt);
    sendKey(f.Chat->Widget(), Qt::Key_C, QStringLiteral("c"));
    // This C goes to the table. Had the Alt in the chat box been noted for the shared sequence, it
    // would now open the window.
    tableKey(Qt::Key_C);
    EXPECT_FALSE(Talk().Visible());
}

INSTANTIATE_TEST_SUITE_P(Scales, TalkWindow, ::testing::Values(1.0f, test::kSmall), test::ScaleName);

TEST(FilterChatText, DeletesItsWordsInOrder)
{
    // Each word is deleted wherever it stands, with nothing put in its place, so "oh shit, shit"
    // keeps its comma and both spaces. Capitals matter, and a part of a longer entry is left
    // alone.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("你他妈的好"), QStringLiteral("你好")},
        {QStringLiteral("他妈"), QStringLiteral("他妈")},
        {QStringLiteral("oh shit, shit"), QStringLiteral("oh , ")},
        {QStringLiteral("Shit"), QStringLiteral("Shit")},
        {QStringLiteral("fuck色情黄色淫"), QString()},
        // Deleting entry 6 forms entry 10, deleted later.
        {QStringLiteral("婊他妈的子"), QString()},
        // Deleting entry 6 forms entry 5, which was applied before.
        {QStringLiteral("法轮他妈的功"), QStringLiteral("法轮功")},
        // Entry 9 goes before entry 10 can leave "养的" behind.
        {QStringLiteral("婊子养的"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterChatText(c.in), c.out) << c.in.toStdString();
}

TEST(FilterChatText, PersonsNamesAreASettingAppliedFirst)
{
    EXPECT_TRUE(std::all_of(FilteredNames.begin(), FilteredNames.end(), [](const QString& n) { return n.isEmpty(); }));
    // The names are a global setting, so they are saved here and put back at the end for the tests
    // that follow.
    const std::array<QString, 4> saved = FilteredNames;
    // Two entries stay empty: an unused place in the list must delete nothing.
    FilteredNames = {QStringLiteral("张三"), QString(), QStringLiteral("AB"), QString()};
    EXPECT_EQ(FilterChatText(QStringLiteral("张三说")), QStringLiteral("说"));
    // The names have already been applied when the word between A and B is deleted, so the "AB"
    // formed by that stays.
    EXPECT_EQ(FilterChatText(QStringLiteral("A法轮功B")), QStringLiteral("AB"));
    EXPECT_EQ(FilterChatText(QStringLiteral("xABy")), QStringLiteral("xy"));
    FilteredNames = saved;
}

} // namespace
} // namespace jc
