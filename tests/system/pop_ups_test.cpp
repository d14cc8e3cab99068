// The pop-up windows of the real client stay above its table, under openbox
// and with no window manager: the settlement board after a whole hand won in
// several seatings on both designed screens, and every pop-up after a click
// on the table and a raise of the main window. What counts is what the
// screen shows and the stacking order, read after the client has handled the
// click, never a guess at timing.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "client_harness.h"
#include "connection/message.h"

namespace jc::systemtest {
namespace {

// The level titles of the four players of seating.scn, alice (the client),
// bob, carol and dave, who sit in this order round the table.
const char* const kLevels[4] = {"麻将新手", "雀坛高手", "初出茅庐", "麻将大师"};

// Who sits where and who deals and wins; players by their index 0..3 above.
struct Seating {
    const char* name;
    int aliceSeat;  // alice's seat index 0..3 (seat bit 1 << index); the others follow her
    int dealer;
    int winner;  // wins on the dealer's first discard
};

int SeatBit(const Seating& s, int player) { return 1 << ((player + s.aliceSeat) % 4); }

// seating.scn with every seat moved round so that alice sits at her seat.
QString SeatedAt(const Seating& s)
{
    static const QRegularExpression seat(QStringLiteral("seat=([1248])\\b"));
    const QString text = SeatingScenario();
    QString moved;
    qsizetype from = 0;
    for (auto m = seat.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch at = m.next();
        const int player = qCountTrailingZeroBits(at.captured(1).toUInt());
        moved += text.mid(from, at.capturedStart() - from) + QStringLiteral("seat=%1").arg(SeatBit(s, player));
        from = at.capturedEnd();
    }
    return moved + text.mid(from);
}

// A short hand won on the dealer's first discard: the hand information and
// start, the pao result, the deal in the order of play from the dealer
// (only alice's tiles carry codes), the discard, the win, the settlement and
// its sixteen result items; then the ready that the continue click sends.
QString WholeHandToAWin(const Seating& s)
{
    const auto bit = [&](int player) { return SeatBit(s, player); };
    QString t = SeatedAt(s);
    t += QStringLiteral("send MsgHandInfo seat=%1 v0=5 v1=7 v2=0x26\n").arg(bit(s.dealer));
    t += QStringLiteral("send MsgHandStart seat=%1 v0=3 v1=4 v2=2 v3=5\nsend MsgPao v1=3\n").arg(bit(s.dealer));
    static const char* const aliceRounds[3] = {"v0=0x45 v1=0x11 v2=0x23 v3=0x81", "v0=0x15 v1=0x29 v2=0x47 v3=0x83",
                                               "v0=0x12 v1=0x26 v2=0x49 v3=0x88"};
    for (const char* aliceTiles : aliceRounds)
        for (int j = 0; j < 4; ++j) {
            const int p = (s.dealer + j) % 4;
            const QString tiles = p == 0 ? QStringLiteral(" ") + QLatin1String(aliceTiles) : QString();
            t += QStringLiteral("send MsgDeal seat=%1%2\n").arg(bit(p)).arg(tiles);
        }
    for (int j = 0; j <= 4; ++j) {
        const int p = (s.dealer + j) % 4;
        const QString tile = p != 0 ? QString() : j == 4 ? QStringLiteral(" v3=0x13") : QStringLiteral(" v3=0x17");
        t += QStringLiteral("send MsgDraw seat=%1%2\n").arg(bit(p)).arg(tile);
    }
    t += QStringLiteral("send MsgDiscard seat=%1 v3=%2\n").arg(bit(s.dealer)).arg(s.dealer == 0 ? "0x13" : "0x83");
    t += QStringLiteral("send MsgClaim seat=%1 v0=128\n").arg(bit(s.winner));
    QString settlement, items;

    // The winner takes 600 from the dealer, who threw the tile. Result items
    // are described in settlement.scn: item 1 the win kind, 2 the sign, 7 the
    // discarder of the winning tile, 15 the hand amount's sign.
    for (int i = 0; i < 4; ++i) {
        const int p = (i - s.aliceSeat + 4) % 4;
        const bool gains = p != s.dealer;
        const int amount = p == s.winner || p == s.dealer ? 600 : 0;
        const QString seat = QStringLiteral("send MsgResultItem seat=%1 bytes@8=").arg(1 << i);
        const QString sign = gains ? QStringLiteral("01") : QStringLiteral("00");
        settlement +=
            QStringLiteral("send MsgSettlement seat=%1 v1=%2 u64@16=%3\n").arg(1 << i).arg(gains ? 1 : 0).arg(amount);
        const QString winKind = p == s.winner ? QStringLiteral("02") : QStringLiteral("00");
        const QString discarder = p == s.dealer ? QStringLiteral("01") : QStringLiteral("00");
        items += seat + QStringLiteral("01") + winKind + QStringLiteral("02") + sign + QStringLiteral("03000400\n");
        items += seat + QStringLiteral("0500060007") + discarder + QStringLiteral("0800\n");
        items += seat + QStringLiteral("09000a000b000c00\n");
        items += seat + QStringLiteral("0d000e010f") + sign +
                 QStringLiteral("1000 u64@16=%1 text@24:16=\"%2\"paired be16@86=%3 be16@92=2\n")
                     .arg(amount)
                     .arg(QString::fromUtf8(kLevels[p]))
                     .arg(amount ? 3 : 0);
    }
    t += settlement + items;
    return t + QStringLiteral("expect MsgPlayerStatus seat=%1 v0=0 v3=1 timeout=60000\nhold\n").arg(bit(0));
}

// The share of pixels two pictures of one size have alike.
double Alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    int same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            same += std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 &&
                    std::abs(qBlue(p) - qBlue(q)) <= 8;
        }
    return static_cast<double>(same) / (a.width() * a.height());
}

// The share of a place of the screen in the colour of the boards' lists.
double ListColoured(const QImage& shot, const QRect& place)
{
    const QImage part = shot.copy(place);
    QImage list(part.size(), QImage::Format_RGB32);
    list.fill(QColor(255, 192, 128));
    return Alike(part, list);
}

// The real client on a screen of its own, with or without a window manager.
class PopUpTest {
protected:
    bool Prepare(QSize screen, WindowManager manager)
    {
        if (!h.UseScreen(screen))
            return false;
        size = screen;
        scale = screen == QSize(1024, 768) ? 1.0 : 0.78125;
        underManager = manager != WindowManager::None;
        if (underManager)
            wm = StartWindowManager(manager, h.Environment());
        return !underManager || wm;
    }
    void Start(const QString& scenario)
    {
        h.StartLobby();
        ASSERT_GT(h.StartServer(QStringLiteral("ignore MsgKeepAlive\n") + scenario), 0);
        h.StartClient(h.DirectLine());
    }
    QString Xdotool(const QStringList& args) { return RunTool(QStringLiteral("xdotool"), args, h.Environment()); }
    QStringList Search(const QStringList& what)
    {
        return Xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                                   QString::number(h.Client().Pid())} +
                       what)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The main window: the client's window of its class with the program's
    // title (Qt's client leader has the title but no class).
    void FindMainWindow()
    {
        ASSERT_TRUE(WaitUntil([&] {
            for (const QString& id : Search({QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                             QStringLiteral("^jichuan-mahjong$")}))
                if (Xdotool({QStringLiteral("getwindowname"), id}) == QStringLiteral("霁川麻将"))
                    table = id;
            return !table.isEmpty();
        }, 10000));
    }
    // The client's shown window of this title other than the main window.
    QString PopUp(const QString& title)
    {
        for (const QString& id : Search({QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                         QLatin1Char('^') + title + QLatin1Char('$')}))
            if (id != table)
                return id;
        return QString();
    }
    QString WaitForPopUp(const QString& title)
    {
        QString id;
        WaitUntil([&] { return !(id = PopUp(title)).isEmpty(); }, 10000);
        return id;
    }
    // Its client area on the screen.
    QRect Geometry(const QString& id)
    {
        const QString info = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, h.Environment());
        const auto field = [&](const char* name) {
            const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
            return re.match(info).captured(1).toInt();
        };
        return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    }
    bool Above(const QString& popUp)
    {
        const std::vector<quint32> order = h.Stacking();
        const auto at = [&](const QString& id) {
            return std::find(order.begin(), order.end(), id.toUInt()) - order.begin();
        };
        return at(popUp) < static_cast<long>(order.size()) && at(popUp) > at(table);
    }
    // A point of the design table.
    QStringList At(double x, double y) const
    {
        return {QString::number(std::lround(x * scale)), QString::number(std::lround(y * scale))};
    }
    void MoveTo(double x, double y)
    {
        Xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), table} + At(x, y));
    }
    void Click(double x, double y)
    {
        MoveTo(x, y);
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    // The bare table left of every pop-up, below the compass and the clock.
    void ClickTheTable() { Click(30, 420); }
    // Returns once the client has handled every event the display sent it
    // before: two questions from the lobby, the second asked once the first
    // was answered.
    void SyncWithClient()
    {
        const auto answers = [&] {
            return h.Lobby().CountLines(QStringLiteral("recv 0x400 ")) +
                   h.Lobby().CountLines(QStringLiteral("recv 0x465 "));
        };
        for (int round = 0; round < 2; ++round) {
            const int before = answers();
            h.Lobby().Write(QStringLiteral("busy"));
            ASSERT_TRUE(WaitUntil([&] { return answers() > before; }, 10000));
        }
    }
    // The main window raised: by the window manager on its activation, or
    // with none by the client itself, which its resize handler does.
    void RaiseTheTable()
    {
        if (underManager) {
            Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), table});
        } else {
            const QString w = QString::number(size.width());
            Xdotool({QStringLiteral("windowsize"), table, w, QString::number(size.height() - 1)});
            Xdotool({QStringLiteral("windowsize"), table, w, QString::number(size.height())});
        }
        SyncWithClient();
    }

    ClientHarness h;
    std::unique_ptr<Peer> wm;
    QSize size;
    double scale = 1;
    bool underManager = false;
    QString table;
};

// ---- The settlement board after a whole hand ----

struct HandCase {
    WindowManager wm;
    QSize screen;
    Seating seating;
};

class BoardAfterAHand : public PopUpTest, public ::testing::TestWithParam<HandCase> {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingWindowManagerTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " not installed (scripts/deps)";
        ASSERT_TRUE(Prepare(GetParam().screen, GetParam().wm));
    }
};

TEST_P(BoardAfterAHand, StaysOnTheScreenAndContinueSendsTheReady)
{
    const Seating& seating = GetParam().seating;
    Start(WholeHandToAWin(seating));
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), MsgResultItem) == 16; }, 60000))
        << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
    FindMainWindow();
    const QString board = WaitForPopUp(QStringLiteral("战绩板"));
    ASSERT_FALSE(board.isEmpty());

    // Its client area centred over the table, whatever the window manager.
    const QRect place(qRound((size.width() - 647) / 2.0f), qRound((size.height() - 471) / 2.0f), 647, 471);
    EXPECT_EQ(Geometry(board), place);
    // Below the last breakdown line of each of the four lists.
    const int listLeft[4] = {4, 162, 326, 486};
    const auto boardSeen = [&] {
        const QImage shot = h.GrabScreen();
        for (int left : listLeft)
            if (ListColoured(shot, QRect(place.topLeft() + QPoint(left + 8, 360), QSize(130, 36))) < 0.95)
                return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil(boardSeen, 5000)) << "the board is not on the screen";
    EXPECT_TRUE(Above(board));

    // 继续 is clear of the board, and takes its click while the board shows.
    Click(718 + 30, 699 + 15);
    EXPECT_TRUE(h.Server().WaitForLine(
        QStringLiteral("recv MsgPlayerStatus seat=%1 b5=0 b7=0 v=[0,0,0,1]").arg(SeatBit(seating, 0)), 2000))
        << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": hold"), 2000));

    ClickTheTable();
    SyncWithClient();
    EXPECT_TRUE(Above(board)) << "the click raised the table over the board";
    EXPECT_TRUE(boardSeen()) << "the board is gone from the screen after a click on the table";
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(h.Client().Running());
}

// Own seat, dealer and winner all varied: the dealer at the top, the
// bottom, the left and the right, the winner beside, across or below.
const Seating kSeatings[] = {
    {"Seat1CarolDealsBobWins", 0, 2, 1},
    {"Seat2AliceDealsDaveWins", 1, 0, 3},
    {"Seat4DaveDealsAliceWins", 2, 3, 0},
    {"Seat8BobDealsCarolWins", 3, 1, 2},
};

// Every seating on both screens under openbox; with no window manager, which
// neither frames nor restacks a window, each seating on one of them.
std::vector<HandCase> HandCases()
{
    std::vector<HandCase> cases;
    const QSize screens[2] = {QSize(800, 600), QSize(1024, 768)};
    for (const QSize& screen : screens)
        for (const Seating& s : kSeatings)
            cases.push_back({WindowManager::Openbox, screen, s});
    for (int i = 0; i < 4; ++i)
        cases.push_back({WindowManager::None, screens[i % 2], kSeatings[i]});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, BoardAfterAHand, ::testing::ValuesIn(HandCases()),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                             const QSize& screen = info.param.screen;
                             return WindowManagerName(info.param.wm) + "At" + std::to_string(screen.width()) + "x" +
                                    std::to_string(screen.height()) + info.param.seating.name;
                         });

// ---- Every pop-up ----

class PopUpsOverTheTable : public PopUpTest, public ::testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingWindowManagerTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " not installed (scripts/deps)";
        ASSERT_TRUE(Prepare(QSize(800, 600), GetParam()));
        // The box stays until the test ends.
        h.SetBoxOpenTime(60000);
    }
    // The pop-up is on the screen above the table, and stays there, looking
    // the same, after a click on the table and a raise of the main window,
    // each unless told otherwise.
    void StaysAbove(const QString& name, const QString& id, const QImage& bare, bool clicked = true, bool raised = true)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(id.isEmpty());
        const QRect place = Geometry(id);
        QImage shown;
        // Drawn: its place on the screen no longer shows the bare table.
        ASSERT_TRUE(WaitUntil([&] {
            shown = h.GrabScreen().copy(place);
            return Above(id) && Alike(shown, bare.copy(place)) < 0.5;
        }, 5000));
        if (clicked) {
            ClickTheTable();
            SyncWithClient();
            EXPECT_TRUE(Above(id)) << "after a click on the table";
            EXPECT_GT(Alike(h.GrabScreen().copy(place), shown), 0.95) << "after a click on the table";
        }
        if (!raised)
            return;
        RaiseTheTable();
        EXPECT_TRUE(Above(id)) << "after a raise of the table";
        EXPECT_GT(Alike(h.GrabScreen().copy(place), shown), 0.95) << "after a raise of the table";
    }
    // A button of the table, by index, clicked.
    void Button(int k)
    {
        static const QPoint at[9] = {{573, 730}, {648, 699}, {718, 699}, {788, 699}, {858, 699},
                                     {648, 731}, {718, 731}, {788, 731}, {858, 731}};
        Click(at[k].x() + 27, at[k].y() + 15);
    }
    // A line typed into the chat box and sent.
    void SendChat()
    {
        Click(420, 748);
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("hi")});
        Button(0);
    }
    void WaitHidden(const QString& title)
    {
        EXPECT_TRUE(WaitUntil([&] { return PopUp(title).isEmpty(); }, 5000)) << title.toStdString();
    }
};

TEST_P(PopUpsOverTheTable, EachStaysAboveTheMainWindow)
{
    // A chat line has the server open the pao negotiation, a second one
    // end the table with a notice.
    Start(SeatingScenario() + QStringLiteral("expect MsgChat timeout=60000\n"
                                             "send MsgPao seat=2 v1=0 v3=2\n"
                                             "expect MsgPao seat=1 v1=2 v3=1 timeout=20000\n"
                                             "expect MsgChat timeout=60000\n"
                                             "send MsgServerNotice text@16=\"本桌游戏已结束，欢迎再来！\"\n"
                                             "hold\n"));
    ASSERT_TRUE(WaitUntil([&] { return h.Trace().count(QStringLiteral("dispatched\t20")) >= 8; }, 15000));
    FindMainWindow();
    SyncWithClient();
    const QImage bare = h.GrabScreen();

    const struct {
        const char* title;
        int button;
    } toggled[] = {{"战绩板", 5}, {"英雄榜", 6}, {"退出", 8}, {"音效设置", 3}, {"聊天", 1}};
    for (const auto& t : toggled) {
        const QString title = QString::fromUtf8(t.title);
        Button(t.button);
        StaysAbove(title, WaitForPopUp(title), bare);
        // Still in sight, so one press hides it.
        Button(t.button);
        WaitHidden(title);
    }

    // The player card goes when the pointer leaves the portrait for the
    // table, so the table is only raised under it.
    MoveTo(7 + 35, 15 + 31);
    StaysAbove(QStringLiteral("player card"), WaitForPopUp(QStringLiteral("玩家信息")), bare, false);
    MoveTo(500, 300);
    WaitHidden(QStringLiteral("玩家信息"));

    SendChat();
    const QString pao = WaitForPopUp(QStringLiteral("跑牌"));
    StaysAbove(QStringLiteral("pao dialog"), pao, bare);
    // 同意 answers it before its countdown does.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), pao, QStringLiteral("102"), QStringLiteral("108"),
             QStringLiteral("click"), QStringLiteral("1")});
    WaitHidden(QStringLiteral("跑牌"));

    // The notice shows the hand-history board, then a message box over it.
    SendChat();
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("msgbox\t"), 15000));
    // A window manager hands an activation of its owner to a modal box.
    StaysAbove(QStringLiteral("message box"), WaitForPopUp(QStringLiteral("霁川麻将")), bare, true, !underManager);
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": hold"), 2000));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")))
        << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, PopUpsOverTheTable, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return WindowManagerName(info.param);
                         });

} // namespace
} // namespace jc::systemtest
