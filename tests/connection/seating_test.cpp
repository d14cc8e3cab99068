/*
 * Sends server frames into the dispatcher and checks what they leave in the global Data, on the
 * table, score and hero forms, and in the lobby and socket fakes. The tests follow a table through
 * its life: login reply, seating, departures and notices, ready marks, then a spectator's view.
 * Server seat index i is sent as the bit 1 << i, and a screen position counts from the own seat,
 * so most checks turn one into the other. Seating needs its frames in order: the own account must
 * be known before the four seat names, and the names must come before the seated profiles. Tests
 * whose frame may end the program wrap the delivery in Ends, which reports whether it did.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <set>

#include "connection/dispatcher.h"
#include "connection/lobby.h"
#include "connection/profile.h"
#include "connection/server_frames.h"
#include "generator/compass_layout.h"
#include "platform/message_box.h"
#include "play/boards.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/tile_pictures.h"

namespace jc {
namespace {

using test::Deliver;
using test::NameFrame;
using test::ProfileFields;
using test::ProfileFrame;
using test::ServerFrame;

// The index into these arrays is the server seat index, so entry 2 belongs to seat bit 1 << 2 = 4.
const QString kNames[4] = {QStringLiteral("acc0"), QStringLiteral("acc1"), QStringLiteral("acc2"),
                           QStringLiteral("acc3")};
// Runs parallel to kPortraits, which holds the expected index into PortraitPics. An m code maps to
// its number less one and a w code to its number plus nine: m3 gives 2, m10 gives 9, w2 gives 11
// and w10 gives 19.
const char* const kFaces[4] = {"m3", "w10", "m10", "w2"};
const int kPortraits[4] = {2, 19, 9, 11};
// Badges and titles are all double-byte characters.
const QString kTags[4] = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};

// The picture tables hold their ids as text while the forms report numbers, so an entry has to be
// converted before the two can be compared.
int pictureId(const QString& tableEntry) { return tableEntry.toInt(); }

// The player of server seat index idx.
ProfileFields player(int idx)
{
    // Each field depends on idx, so a value shown at the wrong position fails a check. For idx 2
    // that means face m10, sex 0, 3000 coins and user id 102.
    ProfileFields p;
    p.nickname = QStringLiteral("玩家%1").arg(idx);
    p.face = QString::fromLatin1(kFaces[idx]);
    // Alternating sexes give two players of each whichever seat is the own one; the voice counts
    // in the seating test rely on this.
    p.sex = static_cast<std::uint8_t>(idx % 2);
    p.coins = 1000ULL * static_cast<unsigned>(idx + 1);
    p.levelTitle = QStringLiteral("级别") + kTags[idx];
    p.account = kNames[idx];
    p.badge = QStringLiteral("会员") + kTags[idx];
    p.userId = 100 + static_cast<unsigned>(idx);
    return p;
}

// Builds the name line the table shows for player(idx): the badge in brackets, then the nickname.
// For idx 2 it is [会员丙] 玩家2.
QString caption(int idx) { return QStringLiteral("[会员%1] 玩家%2").arg(kTags[idx]).arg(idx); }

// Base of the tests here. It fixes the random seed, so that draws and voice choices repeat, and
// offers one call that seats a whole table and another that checks the table was left.
class Seating : public test::TableTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the seed and the own account are then set on top of the
        // state it prepares.
        TableTest::SetUp();
        SetRandomSeedForTest(7);
        Data.SeatRec[0].Account = QStringLiteral("me");
    }
    void TearDown() override
    {
        // The seed is not a member of the fixture, so it has to be taken back from 7 by hand
        // before the base fixture is torn down.
        SetRandomSeedForTest(-1);
        TableTest::TearDown();
    }

    // Waiting own profile, the four seat names and the four seated profiles,
    // the own account being the name of seat index own.
    void seatTable(int own)
    {
        // Must precede the seat names: the own seat is found by comparing each name with this
        // account, and names that do not contain it leave the seats as they were.
        Data.SeatRec[0].Account = kNames[own];
        ProfileFields self = player(own);
        // A nickname that differs from player(own) shows later which profile position 0 displays:
        // this one, sent with seat field 15, or the one sent with the own seat bit.
        self.nickname = QStringLiteral("我自己");
        Deliver(ProfileFrame(15, self));
        // The names give each position its seat bit, which the profiles below need to find their
        // place. The fourth of those profiles sets off the seat-wind draw.
        for (int idx = 0; idx < 4; ++idx)
            Deliver(NameFrame(MsgSeatName, 1 << idx, kNames[idx]));
        for (int idx = 0; idx < 4; ++idx)
            Deliver(ProfileFrame(1 << idx, player(idx)));
    }
    // Screen position of server seat index idx when the own index is own.
    static int position(int own, int idx) { return (own - idx + 4) % 4; }

    // What the table looked like when the last message box came up.
    struct AtBox {
        // Whether the two boards were up while the box was open. Leaving the table hides them
        // afterwards, so a check after the delivery would come too late.
        bool hero = false, score = false;
        // Total seconds slept on the fake clock up to the box, including the one second of an
        // earlier seat-wind draw.
        double slept = 0;
        int closes = 0;
        QString line0;
    };
    // Replaces the fixture's box handler, so it has to append to messageBoxes itself. Each box
    // overwrites atBox, which therefore describes the last one. Call it before the frame that
    // raises the box is delivered.
    void recordAtBoxes()
    {
        SetMessageBoxHandler([this](const QString& text, const QString&) {
            messageBoxes << text;
            atBox.hero = Hero().Visible();
            atBox.score = Score().Visible();
            atBox.slept = clock.slept;
            atBox.closes = socket->closes;
            // The list may still be empty when a box appears, so the first line is read only if
            // there is one.
            atBox.line0 = MainForm().Sysmsg(0).ListCount() ? MainForm().Sysmsg(0).List(0) : QString();
        });
    }
    // LeaveTable ran and the lobby came back.
    void expectLeftTable()
    {
        // Call this after the delivery has returned: it checks the final state, with the window
        // minimised, the keep-alive off, the socket closed, nobody seated and the four name
        // captions empty.
        MainFormWindow& f = MainForm();
        EXPECT_TRUE(f.IsMinimized());
        EXPECT_GE(lobby.SysCommands(SC_RESTORE), 1);
        EXPECT_FALSE(f.TimerKeepAlive.Enabled());
        EXPECT_EQ(socket->state, GameSocket::Closed);
        EXPECT_EQ(Data.SeatedCount, 0);
        EXPECT_FALSE(Data.TablePrepared);
        for (int p = 0; p < 4; ++p)
            EXPECT_TRUE(f.Nid(p).Caption().isEmpty());
        EXPECT_FALSE(Hero().Visible());
    }

    AtBox atBox;
};

// ---- Login reply ----

struct LoginCase {
    // Sent as the fourth payload byte of the login frame; ends, posted and line0 are what that
    // value must lead to.
    int result;
    bool ends;
    int posted;
    const char* line0;
};

// Joins the seating fixture with a LoginCase, so each reply value runs against a freshly set up
// client.
class LoginReply : public Seating, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginReply, ResultDecidesTheWay)
{
    const LoginCase c = GetParam();
    // Set beforehand so that the later check proves the reply cleared it, in the failing cases as
    // well as the good one.
    Data.LoginInProgress = true;
    EXPECT_EQ(Ends([&] { Deliver(ServerFrame(MsgLogin, 0, {0, 0x1C, 0, c.result})); }), c.ends);
    MainFormWindow& f = MainForm();
    // The checks up to the first message line hold for every result: the timer runs and one
    // message is posted to the lobby even when the program is about to end.
    EXPECT_TRUE(f.TimerKeepAlive.Enabled());
    EXPECT_FALSE(Data.LoginInProgress);
    EXPECT_EQ(lobby.Posted(), std::vector<int>{c.posted});
    ASSERT_EQ(f.Sysmsg(0).ListCount(), 1);
    EXPECT_EQ(f.Sysmsg(0).List(0), QString::fromUtf8(c.line0));
    // A refused login brings the lobby window back once before ending; an accepted one leaves it
    // alone.
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), c.ends ? 1 : 0);
    if (!c.ends) {
        EXPECT_EQ(Data.TurnTime, 12);
        EXPECT_EQ(f.Sysmsg(1).List(0), QStringLiteral("欢迎进入霁川麻将 ") + QString::fromUtf8(OperatorSite));
    } else {
        // The welcome line belongs to a successful login, so the second list stays empty here.
        EXPECT_EQ(f.Sysmsg(1).ListCount(), 0);
    }
}

// Result 1 goes on and 2 has its own text. 0 and 3 lie on either side of these and share the
// verification text, which shows that it is the fallback and not tied to one value.
INSTANTIATE_TEST_SUITE_P(Results, LoginReply,
                         ::testing::Values(LoginCase{1, false, ClientOnline, "连接服务器成功！"},
                                           LoginCase{2, true, ClientLoginNotice,
                                                     "启动游戏失败，请重新在大厅就座后进入游戏！"},
                                           LoginCase{0, true, ClientLoginNotice, "验证错误，请重新登陆游戏！"},
                                           LoginCase{3, true, ClientLoginNotice, "验证错误，请重新登陆游戏！"}));

TEST_F(Seating, LoginBannerOfAHundredCharactersLoadsOutOfSight)
{
    const QString head = QStringLiteral("http://banner.example.com/");
    // The head has 26 characters, so 74 times the letter a brings the address to exactly 100.
    const QString url = head + QString(100 - head.size(), QLatin1Char('a'));
    MsgFrame f = NameFrame(MsgLogin, 0, url, {0, 8, 0, 1});
    // The text starts at byte 16, so its 100 characters fill bytes 16 to 115. Without this letter,
    // a reader that ran one byte too far would go unnoticed.
    f[116] = 'Z';  // beyond the field
    Deliver(f);
    EXPECT_EQ(Data.BannerUrl, url);
    WebView& web = *MainForm().WebBrowser1;
    EXPECT_EQ(web.LocationUrl(), url);
    EXPECT_TRUE(web.Visible());
    EXPECT_EQ(web.Left(), 1024);
    EXPECT_EQ(web.Top(), 768);
}

TEST_F(Seating, LoginBannerThatIsNoWebAddressIsNotLoaded)
{
    WebView& web = *MainForm().WebBrowser1;
    // Hidden first, so the last check can tell that the address did not bring the view up.
    web.SetVisible(false);
    Deliver(NameFrame(MsgLogin, 0, QStringLiteral("file:///etc/passwd"), {0, 8, 0, 1}));
    // The address is still stored as received; the refusal concerns loading it, as the empty
    // location shows.
    EXPECT_EQ(Data.BannerUrl, QStringLiteral("file:///etc/passwd"));
    EXPECT_TRUE(web.LocationUrl().isEmpty());
    EXPECT_FALSE(web.Visible());
}

TEST_F(Seating, LoginAfterTheFirstHandOnlyRestartsTheKeepAlive)
{
    // With a hand already begun, the reply is a reconnect in the middle of play: no message is
    // posted, no line is added, and the banner address in the frame is ignored.
    Data.HandBegun = 1;
    Data.LoginInProgress = true;
    Deliver(NameFrame(MsgLogin, 0, QStringLiteral("http://x.example.com/"), {0, 0x1C, 0, 1}));
    EXPECT_TRUE(MainForm().TimerKeepAlive.Enabled());
    EXPECT_FALSE(Data.LoginInProgress);
    // Stays at 8, while the same payload before the first hand gives 12, or 2 in auto play.
    EXPECT_EQ(Data.TurnTime, 8);
    EXPECT_TRUE(lobby.Posted().empty());
    EXPECT_EQ(MainForm().Sysmsg(0).ListCount(), 0);
    EXPECT_TRUE(Data.BannerUrl.isEmpty());
}

TEST_F(Seating, LoginInAutoPlayGivesTwoSeconds)
{
    // The payload is the one that gives a turn time of 12 in the login cases, so the 2 comes from
    // this flag alone.
    Data.AutoPlay = true;
    Deliver(ServerFrame(MsgLogin, 0, {0, 0x1C, 0, 1}));
    EXPECT_EQ(Data.TurnTime, 2);
}

// ---- Seating by seat names and seated profiles ----

class SeatedAt : public Seating, public ::testing::WithParamInterface<int> {};

TEST_P(SeatedAt, PositionsCaptionsAndTheSeatWindDraw)
{
    const int own = GetParam();
    seatTable(own);
    MainFormWindow& f = MainForm();
    for (int p = 0; p < 4; ++p) {
        // The inverse of position(), by the same formula. For own 1, screen positions 0 to 3 hold
        // indexes 1, 0, 3 and 2, so their seat bits are 2, 1, 8 and 4.
        const int idx = (own - p + 4) % 4;
        SCOPED_TRACE(p);
        EXPECT_EQ(Data.SeatRec[p].SeatBit, 1 << idx);
        EXPECT_EQ(Data.SeatRec[p].Account, kNames[idx]);
        const int portrait = pictureId(PortraitPics[static_cast<size_t>(kPortraits[idx])]);
        // One profile has to reach three forms: the table, the score board and the hero board.
        EXPECT_EQ(f.Tou(p).PictureId(), portrait);
        EXPECT_EQ(Score().Tou(p).PictureId(), portrait);
        EXPECT_EQ(Hero().Tou(p).PictureId(), portrait);
        EXPECT_EQ(f.Cash(p).Caption(), QStringLiteral("%1金币").arg(1000 * (idx + 1)));
        EXPECT_EQ(f.Level(p).Caption(), QStringLiteral("级别") + kTags[idx]);
        if (p == 0) {
            // The profile with the own seat bit changes nothing shown.
            EXPECT_EQ(f.Nid(0).Caption(), QStringLiteral("[会员%1] 我自己").arg(kTags[own]));
            // Still the nickname of the first profile: the later one with the own seat bit carried
            // 玩家 and the index, and must not replace it.
            EXPECT_EQ(Hero().ID(0).Caption(), QStringLiteral("我自己"));
        } else {
            EXPECT_EQ(f.Nid(p).Caption(), caption(idx));
            EXPECT_EQ(Score().ID(p).Caption(), QStringLiteral("玩家%1").arg(idx));
            EXPECT_EQ(Hero().ID(p).Caption(), QStringLiteral("玩家%1").arg(idx));
        }
    }
    EXPECT_TRUE(Data.AnNiuLocked[2]);
    EXPECT_EQ(f.AnNiu(2).PictureId(), pictureId(ButtonPics[6]));

    // The draw ran once, on the fourth seated profile.
    EXPECT_FALSE(Data.SeatDrawPending);
    EXPECT_EQ(Data.ArrivalCount, 5);
    // The fake clock adds up every sleep, so a second run of the draw would show here.
    EXPECT_DOUBLE_EQ(clock.slept, 1.0);
    EXPECT_TRUE(f.ZhiNan->Visible());
    EXPECT_EQ(f.ZhiNan->PictureId(), pictureId(CompassPics[static_cast<size_t>(own)]));
    // One of the four backs turned up as the own wind (147 北 .. 144 东).
    int winds = 0, backs = 0;
    // The images are hidden once the draw is over but keep their pictures, which is how its
    // outcome can still be read.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(f.MJ_Image(i).Visible());
        // Adds 1 for a match. Own index 0 expects entry 147 and own index 3 expects 144, so the
        // entries run against the seat indexes.
        winds += f.MJ_Image(i).PictureId() == pictureId(TilePics[static_cast<size_t>(147 - own)]);
        backs += f.MJ_Image(i).PictureId() == pictureId(TilePics[7]);
    }
    EXPECT_EQ(winds, 1);
    EXPECT_EQ(backs, 3);

    // Voices: Mandarin, by sex, each slot once.
    for (int p = 0; p < 4; ++p) {
        const PlayerInfo& pl = Data.Player[p];
        EXPECT_EQ(pl.VoiceSet, QStringLiteral("00"));
        EXPECT_TRUE(QStringList({"10", "20", "30"}).contains(pl.VoiceSub)) << pl.VoiceSub.toStdString();
        EXPECT_EQ(Data.VoiceSubCopy[p], pl.VoiceSub);
        // Sex 0 gives kind 2, any other value gives kind 3.
        EXPECT_EQ(pl.VoiceKind, pl.Sex != 0 ? 3 : 2);
    }
    // A taken voice slot is marked -1. Two players of each sex must use up two slots in each list,
    // which also shows that no slot was handed out twice.
    EXPECT_EQ(std::count(Data.FemaleVoiceUsed.begin(), Data.FemaleVoiceUsed.end(), -1), 2);
    EXPECT_EQ(std::count(Data.MaleVoiceUsed.begin(), Data.MaleVoiceUsed.end(), -1), 2);
}

// The screen position a compass disc stands for, by where it is drawn:
// 0 bottom, 1 left, 2 top, 3 right.
int compassSide(QPointF offset)
{
    // The longer axis decides the side. Screen y grows downwards, so a positive y is the bottom:
    // (3, 40) gives 0 and (-40, 3) gives 1. Equal lengths fall through to the left or right side.
    if (std::abs(offset.x()) < std::abs(offset.y()))
        return offset.y() > 0 ? 0 : 2;
    return offset.x() < 0 ? 1 : 3;
}

// Every disc of the compass the seating shows names the seat that sits on
// its side of the table, as the dealer plate names that seat.
TEST_P(SeatedAt, CompassShowsEachWindWhereItsSeatSits)
{
    seatTable(GetParam());
    MainFormWindow& f = MainForm();
    // The marks are looked up by the picture the form really shows, so a wrong choice of compass
    // fails here as well as a wrongly drawn one.
    const std::vector<pics::CompassMark> marks = pics::compassMarks(f.ZhiNan->PictureId());
    ASSERT_EQ(marks.size(), 4u);
    std::set<int> sides;
    for (const pics::CompassMark& m : marks) {
        const int side = compassSide(m.offset);
        SCOPED_TRACE(side);
        sides.insert(side);
        EXPECT_EQ(m.own, side == 0);
        const std::array<std::uint8_t, 4> bits{1, 2, 4, 8};
        // Asks the client's own mapping which seat bit sits on this side. It depends on the seats
        // that seatTable set up, so it cannot be replaced by a fixed table.
        const auto bit = std::find_if(bits.begin(), bits.end(), [&](std::uint8_t b) { return ScreenPosition(b) == side; });
        ASSERT_NE(bit, bits.end());
        // Naming this seat as dealer makes the client write the seat's wind on the dealer plate,
        // giving an independent source to compare the disc with.
        Deliver(ServerFrame(MsgPlayerStatus, *bit, {0, 0, 0, 2}));
        EXPECT_EQ(m.wind.toStdString(), f.Zhuang->Caption().toStdString());
    }
    // Guards against two discs on the same side, which the checks inside the loop would each
    // accept.
    EXPECT_EQ(sides.size(), 4u);
}

// Every own seat is tried, as both the rotation and the compass picture depend on it.
INSTANTIATE_TEST_SUITE_P(OwnSeatIndex, SeatedAt, ::testing::Values(0, 1, 2, 3));

TEST_F(Seating, SeatNamesCountAndClearTheBoards)
{
    HeroForm& hero = Hero();
    // Leftovers of an earlier game, put in by hand so that the checks below can see them being
    // removed.
    hero.Num->AddItem(QStringLiteral("1"));
    hero.Grade(2).AddItem(QStringLiteral("5"));
    MainForm().OK(1).SetVisible(true);
    MainForm().TimerKeepAlive.SetEnabled(true);
    Data.RoundNo = 3;
    // A single name is enough to clear the boards, and it need not be the own one: the own account
    // here is me.
    Deliver(NameFrame(MsgSeatName, 2, QStringLiteral("x")));
    EXPECT_EQ(Data.ArrivalCount, 1);
    EXPECT_TRUE(Data.SeatDrawPending);
    EXPECT_EQ(Data.RoundNo, 0);
    EXPECT_EQ(hero.Num->ListCount(), 0);
    EXPECT_EQ(hero.Grade(2).ListCount(), 0);
    EXPECT_FALSE(MainForm().OK(1).Visible());
    EXPECT_FALSE(MainForm().TimerKeepAlive.Enabled());
}

TEST_F(Seating, SeatNamesWithoutTheOwnAccountKeepTheSeatBits)
{
    for (int p = 0; p < 4; ++p) {
        // Gives the bits 8, 4, 2 and 1, a valid seating that differs from what the names below
        // would produce.
        Data.SeatRec[p].SeatBit = static_cast<std::uint8_t>(8 >> p);
        Data.SeatRec[p].Account = QStringLiteral("old%1").arg(p);
    }
    for (int idx = 0; idx < 4; ++idx)
        Deliver(NameFrame(MsgSeatName, 1 << idx, kNames[idx]));
    // After a full set of four names without the own account, the count is back at zero, so the
    // next set starts from the beginning.
    EXPECT_EQ(Data.ArrivalCount, 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Data.SeatRec[p].SeatBit, 8 >> p);
        EXPECT_EQ(Data.SeatRec[p].Account, QStringLiteral("old%1").arg(p));
    }
}

TEST_F(Seating, VoicesOfFourWomenAndOfAnUnknownSex)
{
    Data.SeatRec[0].Account = kNames[0];
    for (int idx = 0; idx < 4; ++idx)
        Deliver(NameFrame(MsgSeatName, 1 << idx, kNames[idx]));
    for (int idx = 0; idx < 4; ++idx) {
        ProfileFields p = player(idx);
        // Sex 2 is neither of the two known values and stands in for bad data from the server.
        p.sex = idx == 3 ? 2 : 0;
        p.voiceSet = QStringLiteral("27");
        p.voiceSub = QStringLiteral("10");
        Deliver(ProfileFrame(1 << idx, p));
    }
    // The own record keeps its earlier sex (0): positions 0..2 are women.
    const int other = position(0, 3);
    // Three women take three female slots. The player of unknown sex, at position (0 - 3 + 4) % 4
    // = 1, takes none from either list.
    EXPECT_EQ(std::count(Data.FemaleVoiceUsed.begin(), Data.FemaleVoiceUsed.end(), -1), 3);
    EXPECT_EQ(std::count(Data.MaleVoiceUsed.begin(), Data.MaleVoiceUsed.end(), -1), 0);
    // Without a slot to assign, the voice that came in the profile stays: set 27 and sub 10. The
    // kind is still 3, because the sex is not 0.
    EXPECT_EQ(Data.Player[other].VoiceSet, QStringLiteral("27"));
    EXPECT_EQ(Data.Player[other].VoiceSub, QStringLiteral("10"));
    EXPECT_EQ(Data.Player[other].VoiceKind, 3);
    EXPECT_EQ(Data.VoiceSubCopy[other], QStringLiteral("10"));
}

// ---- Waiting players ----

TEST_F(Seating, WaitingPlayersFillPositionsInOrderOfArrival)
{
    MainFormWindow& f = MainForm();
    f.Minimize();
    // Locked by hand, so that the own waiting profile can be seen to unlock it.
    Data.AnNiuLocked[2] = true;
    ProfileFields self = player(0);
    self.account = QStringLiteral("me");
    Deliver(ProfileFrame(15, self));
    EXPECT_FALSE(Data.AnNiuLocked[2]);
    EXPECT_EQ(f.Nid(0).Caption(), caption(0));

    ProfileFields w1 = player(1);
    w1.ready = true;
    // Seat field 0 marks another waiting player, 15 the own one. Others take positions 1, 2 and 3
    // in the order they arrive.
    Deliver(ProfileFrame(0, w1));
    Deliver(ProfileFrame(0, player(2)));
    EXPECT_EQ(Data.SeatedCount, 2);
    EXPECT_TRUE(f.OK(1).Visible());
    EXPECT_FALSE(f.OK(2).Visible());

    // The same player again is already shown.
    ProfileFields again = player(1);
    // The account decides whether a player is already seated; the new nickname is therefore not
    // taken over.
    again.nickname = QStringLiteral("changed");
    Deliver(ProfileFrame(0, again));
    EXPECT_EQ(Data.SeatedCount, 2);
    EXPECT_EQ(f.Nid(1).Caption(), caption(1));

    EXPECT_EQ(lobby.SysCommands(SC_MINIMIZE), 0);
    // The third other player fills the table. That brings the game window up, minimises the lobby
    // once and announces the start.
    Deliver(ProfileFrame(0, player(3)));
    EXPECT_EQ(Data.SeatedCount, 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(f.Nid(p).Caption(), caption(p));
        EXPECT_EQ(Data.SeatRec[p].Account, kNames[p]);
    }
    EXPECT_FALSE(f.IsMinimized());
    EXPECT_EQ(lobby.SysCommands(SC_MINIMIZE), 1);
    EXPECT_TRUE(Data.TablePrepared);
    EXPECT_EQ(f.Sysmsg(0).Items(), QStringList{QStringLiteral("游戏将在15秒内开始")});

    // A fourth other player finds no place and never takes the own one.
    ProfileFields intruder = player(3);
    // A new account is needed, or the profile would count as one already seated and the full table
    // would not be tested.
    intruder.account = QStringLiteral("intruder");
    intruder.nickname = QStringLiteral("intruder");
    Deliver(ProfileFrame(0, intruder));
    EXPECT_EQ(Data.SeatedCount, 3);
    EXPECT_EQ(Data.SeatRec[0].Account, QStringLiteral("me"));
    EXPECT_EQ(Data.Player[0].Nickname, QStringLiteral("玩家0"));
    EXPECT_EQ(f.Nid(0).Caption(), caption(0));
    EXPECT_EQ(lobby.SysCommands(SC_MINIMIZE), 1);
}

TEST_F(Seating, AnUnknownSeatFieldLandsOnTheOwnPosition)
{
    // 6 has two bits set and so names no single seat. It falls back to position 0 and replaces the
    // account there too.
    Deliver(ProfileFrame(6, player(2)));
    EXPECT_EQ(MainForm().Nid(0).Caption(), caption(2));
    EXPECT_EQ(Data.SeatRec[0].Account, kNames[2]);
}

TEST_F(Seating, ABadPortraitCodeTakesTheErrorExit)
{
    // A number below the first portrait, no number at all, and a digit followed by a letter. Each
    // must end the program, and Ends lets the loop go on to the next.
    for (const char* face : {"m0", "mx", "w1x"}) {
        ProfileFields p = player(1);
        p.face = QString::fromLatin1(face);
        EXPECT_TRUE(Ends([&] { Deliver(ProfileFrame(15, p)); })) << face;
    }
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 3);
}

TEST_F(Seating, PortraitCodesOfOtherLengthsShowTheFirstPortrait)
{
    ProfileFields p = player(1);
    // Five characters are not parsed as a portrait code, so this gives the first picture and not
    // the error exit of the short bad codes.
    p.face = QStringLiteral("m1234");
    Deliver(ProfileFrame(15, p));
    EXPECT_EQ(MainForm().Tou(0).PictureId(), pictureId(PortraitPics[0]));
}

// ---- Departures and notices ----

const QRegularExpression kClock(QStringLiteral("(0|[1-9]\\d?):(0|[1-9]\\d?):(0|[1-9]\\d?)$"));

TEST_F(Seating, AnotherPlayerLeavesCode21)
{
    seatTable(0);
    // Set by hand so that the drop to 2 and the two cleared flags can be seen.
    Data.SeatedCount = 3;
    Data.ContinueWait = true;
    Data.TablePrepared = true;
    MainFormWindow& f = MainForm();
    const int p = position(0, 2);
    f.OK(p).SetVisible(true);
    // A copy, not a reference: the departure changes the record in place, and the old values are
    // needed for comparison.
    const PlayerInfo before = Data.Player[p];

    EXPECT_FALSE(Ends([&] { Deliver(NameFrame(MsgPlayerLeft, 0, kNames[2])); }));
    EXPECT_TRUE(f.Nid(p).Caption().isEmpty());
    EXPECT_TRUE(f.Cash(p).Caption().isEmpty());
    EXPECT_TRUE(f.Level(p).Caption().isEmpty());
    EXPECT_FALSE(f.Tou(p).HasPicture());
    EXPECT_FALSE(f.OK(p).Visible());
    EXPECT_TRUE(Data.SeatRec[p].Account.isEmpty());
    const PlayerInfo& after = Data.Player[p];
    EXPECT_TRUE(after.Nickname.isEmpty());
    EXPECT_TRUE(after.Face.isEmpty());
    EXPECT_EQ(after.Coins, 0);
    // Account, badge, voices and user id stay with the record.
    EXPECT_EQ(after.Account, before.Account);
    EXPECT_EQ(after.Badge, before.Badge);
    EXPECT_EQ(after.VoiceSub, before.VoiceSub);
    EXPECT_EQ(after.UserId, before.UserId);
    EXPECT_EQ(Data.SeatedCount, 2);
    EXPECT_FALSE(Data.ContinueWait);
    EXPECT_FALSE(Data.TablePrepared);
    ASSERT_EQ(f.Sysmsg(0).ListCount(), 1);
    const QString line = f.Sysmsg(0).List(0);
    EXPECT_TRUE(line.startsWith(QStringLiteral("玩家2退出了游戏 "))) << line.toStdString();
    // The time has no leading zeros, so 9:5:0 matches while 09:05:00 does not.
    EXPECT_TRUE(kClock.match(line).hasMatch()) << line.toStdString();
    // The others stay.
    EXPECT_EQ(f.Nid(position(0, 1)).Caption(), caption(1));
    EXPECT_TRUE(messageBoxes.isEmpty());
}

TEST_F(Seating, AnEmptyAccountLeavingClearsNoEmptySeat)
{
    seatTable(0);
    // An empty account in the frame would equal this empty seat if the two were simply compared;
    // the caption left standing shows it is not treated as a match.
    Data.SeatRec[3].Account.clear();
    Deliver(NameFrame(MsgPlayerLeft, 0, QString()));
    EXPECT_FALSE(MainForm().Nid(3).Caption().isEmpty());
}

TEST_F(Seating, TheOwnDepartureRestoresTheLobbyAndEnds)
{
    seatTable(1);
    EXPECT_TRUE(Ends([&] { Deliver(NameFrame(MsgPlayerLeft, 0, kNames[1])); }));
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
}

TEST_F(Seating, ASpectatorsTableEndsWhenAnyoneLeaves)
{
    Data.Spectating = true;
    // The name belongs to nobody at the table: for a spectator any departure ends the program,
    // after a message box.
    EXPECT_TRUE(Ends([&] { Deliver(NameFrame(MsgPlayerLeft, 0, QStringLiteral("someone"))); }));
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral("有用户退出，旁观结束！")});
}

TEST_F(Seating, StatusZeroAndSeatFifteenChangeNothing)
{
    seatTable(0);
    for (int seat : {0, 7, 15})
        EXPECT_FALSE(Ends([&] { Deliver(ServerFrame(MsgPlayerStatus, seat, {0, 0, 0, 0})); }));
    // Status 1 with seat 15 must also do nothing. A departure sends 15 less the seat bit, so 15
    // would stand for bit 0, which is no seat.
    EXPECT_FALSE(Ends([&] { Deliver(ServerFrame(MsgPlayerStatus, 15, {0, 0, 0, 1})); }));
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(MainForm().Nid(p).Caption().isEmpty());
    EXPECT_TRUE(messageBoxes.isEmpty());
    EXPECT_EQ(socket->closes, 0);
}

TEST_F(Seating, StatusOneForTheOwnSeatClosesRestoresAndEnds)
{
    seatTable(2);  // own seat bit 4
    bool unloaded = false;
    // Shows that the form is unloaded on the way out and not merely skipped by the exit.
    MainForm().onUnload = [&] { unloaded = true; };
    socket->state = GameSocket::Connected;
    // Status 1 carries the seat as 15 less its bit, here 11 for the own bit 4.
    EXPECT_TRUE(Ends([&] { Deliver(ServerFrame(MsgPlayerStatus, 15 - 4, {0, 0, 0, 1})); }));
    EXPECT_EQ(socket->closes, 1);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
    EXPECT_TRUE(unloaded);
}

TEST_F(Seating, StatusOneForAnotherSeatEndsTheTable)
{
    seatTable(0);
    Data.SeatedCount = 3;
    recordAtBoxes();
    const int p = position(0, 3);  // seat bit 8
    // 15 - 8 = 7 names the player at screen position 1. The program goes on; it is the table that
    // ends.
    EXPECT_FALSE(Ends([&] { Deliver(ServerFrame(MsgPlayerStatus, 15 - 8, {0, 0, 0, 1})); }));
    // The doubled 玩家 is right: the first is part of the message, the second belongs to the
    // nickname. The list line has no such prefix.
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral("玩家玩家3退出了游戏！游戏结束！")});
    EXPECT_TRUE(atBox.hero);
    EXPECT_DOUBLE_EQ(atBox.slept, 1.0 + 2.0);  // after the seat-wind draw's second
    EXPECT_TRUE(atBox.line0.startsWith(QStringLiteral("玩家3退出了游戏！ "))) << atBox.line0.toStdString();
    EXPECT_TRUE(kClock.match(atBox.line0).hasMatch());
    EXPECT_TRUE(Data.SeatRec[p].Account.isEmpty());
    expectLeftTable();
}

TEST_F(Seating, StatusTwoNamesTheDealer)
{
    seatTable(0);
    // Status 2 carries the seat bit itself, unlike statuses 1 and 3, which send 15 less the bit.
    Deliver(ServerFrame(MsgPlayerStatus, 4, {0, 0, 0, 2}));
    EXPECT_EQ(MainForm().Zhuang->Caption(), QStringLiteral("南"));
    const int p = position(0, 2);
    // Exactly one position may carry the flag, here position 2 for seat bit 4.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Data.SeatRec[k].DealerFlag, k == p);
    Deliver(ServerFrame(MsgPlayerStatus, 8, {0, 0, 0, 2}));
    EXPECT_EQ(MainForm().Zhuang->Caption(), QStringLiteral("东"));
}

TEST_F(Seating, AnotherPlayerLacksCoins)
{
    seatTable(0);
    recordAtBoxes();
    Data.InGame = true;
    const int p = position(0, 1);  // seat bit 2
    // 15 - 2 = 13 names seat bit 2, at screen position 3.
    EXPECT_FALSE(Ends([&] { Deliver(ServerFrame(MsgPlayerStatus, 15 - 2, {0, 0, 0, 3})); }));
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral("玩家玩家1金币不够，退出游戏！游戏结束！")});
    EXPECT_EQ(atBox.line0, QStringLiteral("玩家玩家1金币不够，退出游戏！"));
    EXPECT_TRUE(atBox.score);
    // The socket is already closed while the box is open, unlike when the own player runs out of
    // coins.
    EXPECT_GE(atBox.closes, 1);
    // One second from the seat-wind draw plus two before the box, during which the score board can
    // be seen.
    EXPECT_DOUBLE_EQ(atBox.slept, 3.0);
    EXPECT_FALSE(Data.InGame);
    EXPECT_TRUE(Data.SeatRec[p].Account.isEmpty());
    expectLeftTable();
    EXPECT_FALSE(Score().Visible());
}

TEST_F(Seating, TheOwnPlayerLacksCoins)
{
    seatTable(0);
    recordAtBoxes();
    MainForm().Minimize();
    // Seat 14 is 15 less the own bit 1, and the status is 255 here where the other player's case
    // sends 3.
    EXPECT_FALSE(Ends([&] { Deliver(ServerFrame(MsgPlayerStatus, 15 - 1, {0, 0, 0, 255})); }));
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral("您的金币不够，请重新注册或充值后继续游戏！")});
    EXPECT_FALSE(atBox.score);  // minimised: the board stays hidden
    EXPECT_EQ(atBox.closes, 0);
    expectLeftTable();
}

TEST_F(Seating, ServerNoticeIsShownWholeAndEndsTheTable)
{
    seatTable(0);
    recordAtBoxes();
    // Shown beforehand so that the notice can be seen to hide it.
    MainForm().Gif2->SetVisible(true);
    const QString notice = QStringLiteral("服务器维护 at 22:00, 请稍后再来。");
    Deliver(NameFrame(MsgServerNotice, 0, notice));
    EXPECT_EQ(messageBoxes, QStringList{notice});
    EXPECT_TRUE(atBox.hero);
    EXPECT_DOUBLE_EQ(atBox.slept, 3.0);
    EXPECT_FALSE(MainForm().Gif2->Visible());
    expectLeftTable();
}

TEST_F(Seating, ANoticeWhoseLastByteIsALeadTakesTheByteAfter)
{
    // 199 single bytes put the two-byte character on bytes 200 and 201, so the field ends on its
    // first half. The second half must be read from beyond the field, or the last character is
    // lost.
    MsgFrame f = NameFrame(MsgServerNotice, 0, QString(199, QLatin1Char('a')) + QStringLiteral("张"));
    Deliver(f);
    ASSERT_EQ(messageBoxes.size(), 1);
    EXPECT_EQ(messageBoxes[0], QString(199, QLatin1Char('a')) + QStringLiteral("张"));
}

// ---- Ready marks ----

TEST_F(Seating, ReadyMarksTheShownPlayerOfThatAccount)
{
    seatTable(0);
    MainFormWindow& f = MainForm();
    const int p = position(0, 1);
    // The last payload byte is the ready flag: 0 marks nobody, even though the account is seated.
    Deliver(NameFrame(MsgPlayerReady, 0, kNames[1], {0, 0, 0, 0}));
    EXPECT_FALSE(f.OK(p).Visible());
    Deliver(NameFrame(MsgPlayerReady, 0, kNames[1], {0, 0, 0, 1}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.OK(k).Visible(), k == p);
    // A seat whose name caption is empty shows no mark.
    f.Nid(2).SetCaption(QString());
    Deliver(NameFrame(MsgPlayerReady, 0, Data.SeatRec[2].Account, {0, 0, 0, 1}));
    EXPECT_FALSE(f.OK(2).Visible());
    EXPECT_FALSE(Data.TablePrepared);  // no hand begun yet
}

TEST_F(Seating, AfterAHandTheThreeOthersReadyPrepareTheTable)
{
    seatTable(0);
    MainFormWindow& f = MainForm();
    Data.HandBegun = 1;
    // Seating the table locked this button; it is released here so that the new lock can be seen.
    Data.AnNiuLocked[2] = false;
    f.OK(1).SetVisible(true);
    f.OK(2).SetVisible(true);
    // Flag 0 does not take away a mark that already shows. With position 3 still unmarked, the
    // table is not prepared.
    Deliver(NameFrame(MsgPlayerReady, 0, Data.SeatRec[2].Account, {0, 0, 0, 0}));
    EXPECT_FALSE(Data.TablePrepared);
    Deliver(NameFrame(MsgPlayerReady, 0, Data.SeatRec[3].Account, {0, 0, 0, 1}));
    EXPECT_TRUE(Data.TablePrepared);
    EXPECT_TRUE(Data.AnNiuLocked[2]);
    EXPECT_EQ(f.AnNiu(2).PictureId(), pictureId(ButtonPics[6]));

    // A mark that is not a ready one still prepares once all three show.
    Data.TablePrepared = false;
    // The check for three marks runs on every ready frame once a hand has begun, whatever account
    // or flag it carries.
    Deliver(NameFrame(MsgPlayerReady, 0, QStringLiteral("nobody"), {0, 0, 0, 0}));
    EXPECT_TRUE(Data.TablePrepared);
}

// ---- Spectator ----

class Spectator : public Seating {
protected:
    void SetUp() override
    {
        // The seating fixture goes first, as it sets up the client that these values turn into a
        // spectator's.
        Seating::SetUp();
        Data.Spectating = true;
        Data.Player[0].UserId = 777;
        Data.DealerBit = 4;
        Data.WallBreak = {5, 7};
    }
    // Four profiles; the watched player (user id 777) sits at seat bit watchedBit.
    void series(int watchedBit, const QString& tag)
    {
        // A watchedBit that matches no seat, such as 0, leaves the user ids at 100 to 103 and so
        // yields a series without the watched player.
        for (int idx = 0; idx < 4; ++idx) {
            ProfileFields p = player(idx);
            p.nickname = tag + QString::number(idx);
            if ((1 << idx) == watchedBit)
                p.userId = 777;
            Deliver(ProfileFrame(1 << idx, p));
        }
    }
};

TEST_F(Spectator, FourProfilesSeatTheWatchedTable)
{
    MainFormWindow& f = MainForm();
    Data.Player[0].UserId = 101;  // the player of seat bit 2
    // The first three profiles are only held back. The watched seat decides every position, and it
    // may arrive last, so nothing is shown until the fourth.
    Deliver(ProfileFrame(1, player(0)));
    Deliver(ProfileFrame(2, player(1)));
    Deliver(ProfileFrame(4, player(2)));
    EXPECT_TRUE(f.Nid(0).Caption().isEmpty());
    EXPECT_TRUE(f.Nid(1).Caption().isEmpty());

    Deliver(ProfileFrame(8, player(3)));
    EXPECT_EQ(Data.SeatRec[0].SeatBit, 2);
    EXPECT_EQ(Data.SeatRec[0].Account, kNames[1]);
    EXPECT_EQ(Data.Player[0].Nickname, QStringLiteral("玩家1"));
    // Seen from seat bit 2: bit 1 left, bit 8 top, bit 4 right.
    const int bits[4] = {2, 1, 8, 4};
    for (int p = 0; p < 4; ++p) {
        // Turns the seat bit back into the index that player() and caption() use, so bit 8 gives
        // 3.
        const int idx = BitIndex(static_cast<std::uint8_t>(bits[p]));
        EXPECT_EQ(Data.SeatRec[p].SeatBit, bits[p]);
        EXPECT_EQ(f.Nid(p).Caption(), caption(idx));
        EXPECT_EQ(f.Tou(p).PictureId(), pictureId(PortraitPics[static_cast<size_t>(kPortraits[idx])]));
    }
    EXPECT_TRUE(Data.SeatRec[3].DealerFlag);  // dealer seat bit 4
    EXPECT_FALSE(Data.SeatRec[0].DealerFlag);
    // ((((3 + 13 - 5) mod 4) x 17 + 5 + 7) x 2) mod 136
    EXPECT_EQ(Data.WallFront, 126);
    // In steps: 11 mod 4 = 3, 3 x 17 = 51, 51 + 12 = 63, 63 x 2 = 126. The back end lies two below
    // the front.
    EXPECT_EQ(Data.WallBack, 124);
    EXPECT_TRUE(f.ZhiNan->Visible());
    EXPECT_EQ(f.ZhiNan->PictureId(), pictureId(CompassPics[1]));
    // The held profiles are cleared once used; otherwise the next one would not count as the first
    // of a new series.
    for (const auto& row : Data.ProfileBlocks)
        EXPECT_EQ(row[3], 0);
}

TEST_F(Spectator, EverySeriesOfFourSeatsTheTableAfresh)
{
    series(2, QStringLiteral("a"));
    EXPECT_EQ(Data.SeatRec[0].SeatBit, 2);
    // The fifth profile starts the next series instead of ending the program.
    EXPECT_FALSE(Ends([&] { series(8, QStringLiteral("b")); }));
    EXPECT_EQ(Data.SeatRec[0].SeatBit, 8);
    EXPECT_EQ(MainForm().Nid(0).Caption(), QStringLiteral("[会员丁] b3"));
    EXPECT_EQ(MainForm().Nid(1).Caption(), QStringLiteral("[会员丙] b2"));
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 0);
}

TEST_F(Spectator, ATableWithoutTheWatchedPlayerKeepsItsSeats)
{
    Data.Player[0].UserId = 5;
    Data.SeatRec[0].SeatBit = 4;
    EXPECT_FALSE(Ends([&] { series(0, QStringLiteral("x")); }));
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 0);
    EXPECT_EQ(Data.SeatRec[0].SeatBit, 4);
    EXPECT_EQ(Data.Player[0].UserId, 5);
    // The dealer flags are still worked out, from the seat bits that were kept.
    EXPECT_TRUE(Data.SeatRec[0].DealerFlag);  // the dealer's seat bit is 4
}

} // namespace
} // namespace jc
