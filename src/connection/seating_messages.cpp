// The seating and connection messages: the login reply, the profiles and
// ready marks of waiting players, the seat names, departures and notices.
#include <QTime>
#include <optional>

#include "connection/dispatcher.h"
#include "connection/lobby.h"
#include "connection/profile.h"
#include "platform/code_page.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "platform/system.h"
#include "play/boards.h"
#include "shell/buttons.h"
#include "shell/main_form.h"
#include "spectator/side_seating.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

// Keeps the four screen positions in step with the server; the handlers take a MsgRec and read
// longer fields straight from Data.InFrame. Position 0 is the own player, and SeatedCount counts
// the others at 1 to 3. Waiting players fill vacant positions until the third arrives and the
// table is prepared. Four seat names then fix the seat bits, and the four profiles after them
// start the wind draw and the choice of voices. ArrivalCount counts first those names, then those
// profiles, so the names must come first. A departure vacates its position again.
const char* const OperatorSite = "http://www.xiuheshanzhuang.com";

namespace {

const char* const kSpectatingEnds = "有用户退出，旁观结束！";

// The single-byte text of a 16-byte account field.
QString accountAt(int offset) { return DecodeSingleByteText(Data.InFrame.data() + offset, 16); }

// The local time as hour:minute:second without leading zeros.
QString timeText()
{
    // One reading of the clock supplies all three parts, so they cannot straddle a change of
    // second. Three seconds past five past nine shows as 9:5:3.
    const QTime now = QTime::currentTime();
    return QStringLiteral("%1:%2:%3").arg(now.hour()).arg(now.minute()).arg(now.second());
}

void setSystemLine(const QString& text)
{
    ListBox& line = MainForm().Sysmsg(0);
    line.Clear();
    line.AddItem(text);
}

void showReadyMark(int p)
{
    Image& mark = MainForm().OK(p);
    mark.SetVisible(true);
    mark.BringToFront();
}

// A position counts as taken while its name caption has text, so vacateSeat frees it for
// waitingPlayerPosition by emptying that caption.
bool seatShown(int p) { return !MainForm().Nid(p).Caption().isEmpty(); }

// Position k is vacant again: off the window, out of the records and the
// count, and the table is no longer prepared.
void vacateSeat(int k)
{
    // With the flag down, OnPlayerInfo prepares the table again once a new arrival brings
    // SeatedCount back to 3.
    Data.TablePrepared = false;
    --Data.SeatedCount;
    MainFormWindow& f = MainForm();
    f.OK(k).SetVisible(false);
    f.Tou(k).ClearPicture();
    f.Nid(k).SetCaption(QString());
    f.Cash(k).SetCaption(QString());
    f.Level(k).SetCaption(QString());
    Data.SeatRec[static_cast<size_t>(k)].Account.clear();
    ClearPlayerRecord(Data.Player[static_cast<size_t>(k)]);
}

void lockStartButton()
{
    // Picture and flag change together. OnPlayerInfo takes the flag back when a profile comes with
    // seat 15.
    LoadResourcePicture(MainForm().AnNiu(2), ButtonPics[6]);
    Data.AnNiuLocked[2] = true;
}

void prepareTable()
{
    ClearActionState();
    ResetTable();
    ResetRound();
    Data.TablePrepared = true;
}

// After the first hand, the table is reset as soon as the three others are
// ready, so that the own click finds it prepared.
void prepareTableEarly()
{
    MainFormWindow& f = MainForm();
    // While HandBegun is 0 nothing happens here; the first preparation is left to OnPlayerInfo,
    // when the third player arrives.
    if (Data.HandBegun > 0 && f.OK(1).Visible() && f.OK(2).Visible() && f.OK(3).Visible()) {
        lockStartButton();
        prepareTable();
    }
}

void endIfSpectating()
{
    if (Data.Spectating) {
        MsgBox(QString::fromUtf8(kSpectatingEnds));
        EndProgram();
    }
}

// The own player has gone: the lobby comes back, then the program ends.
void endOwnDeparture()
{
    RestoreLobbyWindow();
    EndProgram();
}

// Seat field 0: another player waiting before seating. The position it
// takes, or nothing when it is to be ignored.
std::optional<int> waitingPlayerPosition(const QString& account)
{
    // The first waiting player takes position 1 without a search, as nobody else is counted yet.
    int p = 1;
    if (Data.SeatedCount > 0) {
        for (int k = 1; k <= 3; ++k)
            if (Data.SeatRec[static_cast<size_t>(k)].Account == account && seatShown(k))
                return std::nullopt;  // already shown
        int vacant = 0;
        for (int k = 1; k <= 3 && vacant == 0; ++k)
            if (!seatShown(k))
                vacant = k;
        // All three taken: the own position is never given away.
        if (vacant == 0)
            return std::nullopt;
        p = vacant;
    }
    // The count rises before the profile is shown, so the caller must go on to fill the returned
    // position. At 3 the table is full and the game window takes the place of the lobby.
    ++Data.SeatedCount;
    if (Data.SeatedCount == 3) {
        MainFormWindow& f = MainForm();
        f.Maximize();
        MinimizeLobbyWindow();
        f.SetFocus();
    }
    return p;
}

// Copies a spectator's profile frame into the buffer; true when it was the
// fourth, after the four have been seated.
bool bufferSpectatorProfile()
{
    // A non-zero byte 3 marks a row as in use, so the first row with 0 there is the next free one.
    auto& rows = Data.ProfileBlocks;
    size_t s = 0;
    while (s < rows.size() && rows[s][3] != 0)
        ++s;
    if (s == rows.size())
        throw RuntimeError("profile buffer full");
    rows[s] = Data.InFrame;
    // s is the row just filled: 0, 1 and 2 mean that more profiles are awaited, 3 is the fourth.
    if (s < 3)
        return false;
    SideSeatPlayers();
    // The next series of four seats the table afresh.
    for (auto& row : rows)
        row[3] = 0;
    return true;
}

} // namespace

void OnLoginReply(const MsgRec& msg)
{
    MainFormWindow& f = MainForm();
    f.TimerKeepAlive.SetEnabled(true);
    Data.LoginInProgress = false;
    Data.LoginWait = false;
    const int result = msg.Value[3];
    if (result == 1) {
        if (Data.HandBegun != 0)
            return;
        PostToLobby(ClientOnline);
        f.Sysmsg(0).Clear();
        f.Sysmsg(1).Clear();
        f.Sysmsg(0).AddItem(QStringLiteral("连接服务器成功！"));
        f.Sysmsg(1).AddItem(QStringLiteral("欢迎进入霁川麻将 ") + QString::fromUtf8(OperatorSite));
        Data.TurnTime = static_cast<std::int16_t>(msg.Value[1] & 15);
        if (Data.AutoPlay)
            Data.TurnTime = 2;
        Data.BannerUrl = DecodeSingleByteText(Data.InFrame.data() + 16, 100);
        // Once in a run: a reload after a re-enter would hide the banner, for good if it failed.
        if (!Data.BannerStarted && !Data.BannerUrl.isEmpty() && f.WebBrowser1->Navigate(Data.BannerUrl)) {
            Data.BannerStarted = true;
            // Out of sight until the page is complete.
            const QSize screen = ScreenSize();
            f.WebBrowser1->Move(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
            f.WebBrowser1->BringToFront();
            f.WebBrowser1->SetVisible(true);
        }
        return;
    }
    PostToLobby(ClientLoginNotice);
    f.Sysmsg(0).Clear();
    f.Sysmsg(1).Clear();
    f.Sysmsg(0).AddItem(result == 2 ? QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")
                                    : QStringLiteral("验证错误，请重新登陆游戏！"));
    RestoreLobbyWindow();
    EndProgram();
}

void OnSeatName(const MsgRec&)
{
    MainFormWindow& f = MainForm();
    // A spectator's keep-alive timer goes on running; a player's stops when seat names arrive.
    if (!Data.Spectating)
        f.TimerKeepAlive.SetEnabled(false);
    HeroForm& hero = Hero();
    hero.Num->Clear();
    for (int p = 0; p < 4; ++p) {
        f.OK(p).SetVisible(false);
        hero.Grade(p).Clear();
    }
    Data.RoundNo = 0;
    ++Data.ArrivalCount;
    Data.SeatDrawPending = true;
    if (Data.ArrivalCount != 4)
        return;

    // Back to 0 so that OnPlayerInfo, with SeatDrawPending set, can count the four profiles in
    // turn.
    Data.ArrivalCount = 0;
    lockStartButton();
    // Looks for the own account among the four names; if none matches, the seat records stay
    // unchanged.
    for (int i = 3; i >= 0; --i) {
        if (Data.SeatName[static_cast<size_t>(i)] != Data.SeatRec[0].Account)
            continue;
        // Server seats run 1, 2, 4, 8; the left neighbour has the seat below.
        for (int p = 0; p < 4; ++p) {
            // Adding 4 keeps the remainder from going negative. With the own name at i = 1,
            // positions 0 to 3 take the names 1, 0, 3 and 2.
            const int index = (i - p + 4) % 4;
            SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
            seat.SeatBit = BitValue(static_cast<std::uint8_t>(index));
            seat.Account = Data.SeatName[static_cast<size_t>(index)];
        }
        break;
    }
}

namespace {

void playerLeftStatus(const MsgRec& msg)
{
    // 15 would leave seat 0, which is nobody, and larger values would go below zero.
    if (msg.Seat >= 15)
        return;
    // The message carries the complement of the leaver's seat bit: 14 stands for seat 1, 13 for 2,
    // 11 for 4 and 7 for 8.
    const int p = ScreenPosition(static_cast<std::uint8_t>(15 - msg.Seat));
    Data.ContinueWait = false;
    Data.InGame = false;
    MainFormWindow& f = MainForm();
    if (p == 0) {
        f.Winsock1().Close();
        RestoreLobbyWindow();
        if (f.onUnload)
            f.onUnload();
        EndProgram();
    }
    // Copied first because vacateSeat clears the player's record, and both texts below still need
    // the name.
    const QString nickname = Data.Player[static_cast<size_t>(p)].Nickname;
    vacateSeat(p);
    setSystemLine(nickname + QStringLiteral("退出了游戏！ ") + timeText());
    Hero().Show();
    SleepSeconds(2);
    MsgBox(QStringLiteral("玩家") + nickname + QStringLiteral("退出了游戏！游戏结束！"));
    LeaveForLobby();
    endIfSpectating();
}

void dealerStatus(const MsgRec& msg)
{
    // The bit index picks one wind character: 0 gives 北, 1 西, 2 南 and 3 东.
    MainForm().Zhuang->SetCaption(QStringLiteral("北西南东北西南").mid(BitIndex(msg.Seat), 1));
    for (SeatState& seat : Data.SeatRec)
        if (seat.SeatBit == msg.Seat) {
            seat.DealerFlag = true;
            break;
        }
}

void lacksCoinsStatus(const MsgRec& msg)
{
    const int p = ScreenPosition(static_cast<std::uint8_t>(15 - msg.Seat));
    const QString nickname = Data.Player[static_cast<size_t>(p)].Nickname;
    setSystemLine(QStringLiteral("玩家") + nickname + QStringLiteral("金币不够，退出游戏！"));
    Data.ContinueWait = false;
    Data.InGame = false;
    MainFormWindow& f = MainForm();
    QString text;
    // Another player's position is vacated and the connection closed; for the own player just the
    // text differs. Both ways then lead to the lobby.
    if (p != 0) {
        vacateSeat(p);
        f.Winsock1().Close();
        text = QStringLiteral("玩家") + nickname + QStringLiteral("金币不够，退出游戏！游戏结束！");
    } else {
        text = QStringLiteral("您的金币不够，请重新注册或充值后继续游戏！");
    }
    if (!f.IsMinimized())
        Score().Show();
    SleepSeconds(2);
    MsgBox(text);
    LeaveForLobby();
    endIfSpectating();
}

} // namespace

void OnPlayerStatus(const MsgRec& msg)
{
    // Any value other than 0, 1 and 2 is handled as a lack of coins.
    switch (msg.Value[3]) {
    case 0: break;
    case 1: playerLeftStatus(msg); break;
    case 2: dealerStatus(msg); break;
    default: lacksCoinsStatus(msg); break;
    }
}

void OnChat(const MsgRec&)
{
    // The frame reader has shown the line already.
}

void OnPlayerInfo(const MsgRec& msg)
{
    if (Data.Spectating && !bufferSpectatorProfile())
        return;
    const QString account = accountAt(168);
    if (Data.SeatDrawPending)
        ++Data.ArrivalCount;

    std::optional<int> position;
    switch (msg.Seat) {
    case 15:
        position = 0;
        Data.AnNiuLocked[2] = false;
        ReleaseHandButtons();
        break;
    case 1:
    case 2:
    case 4:
    case 8:
        // The own seat's profile changes nothing shown, but it counts.
        if (msg.Seat != Data.SeatRec[0].SeatBit)
            position = ScreenPosition(msg.Seat);
        break;
    case 0:
        position = waitingPlayerPosition(account);
        if (!position)
            return;
        break;
    default:
        position = 0;
        break;
    }

    if (position) {
        const int p = *position;
        CheckIndex(p, 0, 3, "screen position");
        Data.SeatRec[static_cast<size_t>(p)].Account = account;
        if (Data.InFrame[208] == 1)
            showReadyMark(p);
        DecodePlayerProfile(Data.Player[static_cast<size_t>(p)], Data.InFrame);
        prepareTableEarly();
        ShowPlayerProfile(p);
        if (Data.SeatedCount == 3 && !Data.TablePrepared) {
            prepareTable();
            setSystemLine(QStringLiteral("游戏将在15秒内开始"));
        }
    }

    if (Data.SeatDrawPending && Data.ArrivalCount == 4) {
        Data.SeatDrawPending = false;
        Data.ArrivalCount = 5;
        ShowSeatWindDraw(BitIndex(Data.SeatRec[0].SeatBit));
        ShowZhiNan();
        AssignVoices();
    }
}

void OnPlayerLeft(const MsgRec&)
{
    const QString account = accountAt(16);
    if (account == Data.SeatRec[0].Account)
        endOwnDeparture();
    Data.ContinueWait = false;
    for (int k = 1; k <= 3; ++k) {
        // Vacant positions have an empty account, so an empty name would match them and lower
        // SeatedCount wrongly.
        if (account.isEmpty() || Data.SeatRec[static_cast<size_t>(k)].Account != account)
            continue;
        const QString nickname = Data.Player[static_cast<size_t>(k)].Nickname;
        vacateSeat(k);
        setSystemLine(nickname + QStringLiteral("退出了游戏 ") + timeText());
    }
    endIfSpectating();
}

void OnServerNotice(const MsgRec&)
{
    MainFormWindow& f = MainForm();
    Hero().Show();
    SleepSeconds(2);
    f.Gif2->SetVisible(false);
    // A lead byte at the last place takes the byte after the field.
    const QString text = DecodeMixedText(Data.InFrame.data() + 16, 200, false);
    MsgBox(text);
    LeaveForLobby();
}

void OnPlayerReady(const MsgRec& msg)
{
    const QString account = accountAt(16);
    // Other values set no mark, but the check for an early preparation still runs.
    if (msg.Value[3] == 1)
        for (int k = 0; k < 4; ++k)
            if (Data.SeatRec[static_cast<size_t>(k)].Account == account && seatShown(k))
                showReadyMark(k);
    prepareTableEarly();
}

} // namespace jc
