// The hand-flow messages: the hand information and the hand start, the pao
// negotiation, deals and draws, discards, claim offers, claims and the hand
// reveal. The server decides every rule; these cases only show and record.
#include <QString>

#include "connection/dispatcher.h"
#include "connection/lobby.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "play/claim_display.h"
#include "play/claim_sends.h"
#include "play/deal.h"
#include "play/discard_display.h"
#include "play/paopai_form.h"
#include "play/reveal.h"
#include "shell/exit_form.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "spectator/side_view.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// The winds by seat bit index, as the captions name them.
const QString kWinds = QStringLiteral("北西南东北西南");

void effectSound(int effect)
{
    if (!Data.ActionSoundOn)
        return;
    PlaySoundFile(EffectFile[static_cast<size_t>(effect)], false);
    SetSoundVolume(3000);
}

QString windOf(std::uint8_t seatBit) { return kWinds.mid(BitIndex(seatBit), 1); }

// One more tile of this code seen on the table (only the computer player
// reads the counts). A rank outside 1..9 is a protocol error.
void countSeen(std::int16_t tile, int n)
{
    const int suit = BitIndex(static_cast<std::uint8_t>((tile >> 4) & 15));
    const int rank = tile & 15;
    CheckIndex(rank, 1, 9, "seen tile rank");
    Data.SeenCount[static_cast<size_t>(suit)][static_cast<size_t>(rank)] += static_cast<std::int16_t>(n);
}

void prepareTable()
{
    ClearActionState();
    ResetTable();
    ResetRound();
    Data.TablePrepared = true;
}

void showPaoDialog(bool dealerChooses, const QString& prompt)
{
    PaopaiForm& pao = Paopai();
    Data.PaoChoiceOpen = dealerChooses;
    for (int i = 0; i < 12; ++i)
        pao.Img_pao(i).SetVisible(dealerChooses);
    pao.Ima_g(0).SetVisible(!dealerChooses);
    pao.Ima_g(1).SetVisible(!dealerChooses);
    pao.lb_paopai->SetCaption(prompt);
    pao.Show();
    pao.pp->SetCaption(QStringLiteral("5"));
    pao.PP_time.SetEnabled(true);
}

// The pao line: each seat's wind, "家", the count it took (0 when it did not
// accept) and " 跑   ".
QString paoLine()
{
    QString line;
    for (size_t k = 1; k <= 4; ++k) {
        const PaoSeatRec& s = Data.PaoSeat[k];
        line += windOf(static_cast<std::uint8_t>(s.Bit)) + QStringLiteral("家");
        line += s.Accepted != 0 ? QString::number(Data.PaoSeat[0].Accepted) : QStringLiteral("0");
        line += QStringLiteral(" 跑   ");
    }
    return line;
}

// The claim button each option bit shows: -1 for bit 1, which has none.
constexpr int kOptionButton[8] = {4, -1, 0, 1, 2, 2, 2, 3};

} // namespace

void OnDeal(const MsgRec& msg)
{
    Data.DiscardTaken = false;
    effectSound(3);
    if (Data.Spectating)
        SideAddTiles(msg.Seat, 4, msg.Value);
    else
        DealTiles(msg.Seat, 4, msg.Value);
}

void OnDraw(const MsgRec& msg)
{
    if (Data.Spectating)
        SideAddTiles(msg.Seat, 1, msg.Value);
    else
        DealTiles(msg.Seat, 1, msg.Value);
}

void OnDiscard(const MsgRec& msg)
{
    effectSound(2);
    if (Data.Spectating) {
        SideShowDiscard(msg.Seat, msg.Value[3], Data.LastDiscardImage);
        return;
    }
    ShowDiscard(msg.Seat, msg.Value[3], Data.LastDiscardImage);
    countSeen(msg.Value[3], 1);
}

void OnClaim(const MsgRec& msg)
{
    const std::array<std::int16_t, 3> tiles = {msg.Value[1], msg.Value[2], msg.Value[3]};
    const std::int16_t kind = msg.Value[0];
    if (Data.Spectating) {
        SideShowMeld(kind, msg.Seat, tiles);
        return;
    }
    switch (kind) {
    case ClaimChi:
    case ClaimPeng:
        countSeen(tiles[0], 1);
        countSeen(tiles[1], 1);
        break;
    case ClaimMingGang: countSeen(tiles[2], 3); break;
    case ClaimAddGang: countSeen(tiles[2], 1); break;
    default: break;  // a concealed kong shows nothing; a win counts nothing
    }
    ShowClaimAction(kind, msg.Seat, tiles);
}

void OnRevealHand(const MsgRec& msg) { RevealHand(msg.Seat, msg.Value); }

void OnHandStart(const MsgRec& msg)
{
    MainFormWindow& f = MainForm();
    if (ExitDialogLoaded() && frmExit().Visible())
        UnloadExitDialog();
    if (Data.Spectating) {
        // The hand information just before named this hand's wild tile,
        // which the spectator's set-aside claims are told apart by.
        const std::int16_t wild = Data.WildTile;
        prepareTable();
        Data.WildTile = wild;
    }
    Data.BlinkPump = true;
    Data.BlinkTicks = 0;
    Data.HandBegun = 1;
    Data.InGame = true;
    for (int p = 0; p < 4; ++p)
        f.OK(p).SetVisible(false);
    ++Data.RoundNo;
    ResetTable();
    const LeaveWatch watch;
    BuildWallsAtDeal();
    // The lobby made the client leave while the walls went up: no dealer to
    // look for, and the client stays at the lobby's disposal.
    if (watch.TableLeft())
        return;

    bool found = false;
    for (int p = 0; p < 4 && !found; ++p) {
        SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
        if (seat.SeatBit != msg.Seat)
            continue;
        found = true;
        for (int k = 0; k < 4; ++k)
            CheckIndex(msg.Value[static_cast<size_t>(k)], 0, 16, "die");
        seat.DealerFlag = true;
        Data.DealerPos = static_cast<std::int16_t>(p);
        Data.Dice = msg.Value;
        const int front = WallStart(p, Data.Dice);
        CheckIndex(front, 0, 135, "wall start");
        Data.WallFront = static_cast<std::int16_t>(front);
        Data.WallBack = static_cast<std::int16_t>((front + 134) % 136);
    }
    if (!found) {
        MsgBox(QStringLiteral("有玩家退出，游戏结束！"));
        RestoreLobbyWindow();
        EndProgram();
    }

    f.ZhiNan->SetVisible(true);
    f.Host->SetVisible(true);
    f.Zhuang->SetVisible(true);
    f.Zhuang->BringToFront();
    for (auto& row : Data.SeenCount)
        row.fill(0);
    for (int i = 0; i < 5; ++i) {
        Image& op = f.Operation(i);
        op.SetVisible(false);
        op.SetEnabled(false);
        LoadResourcePicture(op, OperationPics[static_cast<size_t>(3 * i)]);
    }
}

void OnClaimOptions(const MsgRec& msg)
{
    // A spectator's own seat is the watched player's: it answers for nobody.
    if (Data.Spectating || ((Data.SeatRec[0].SeatBit ^ msg.Seat) & 15) != 0)
        return;
    MainFormWindow& f = MainForm();
    int mask = msg.Value[0];
    Data.ReplySent = false;
    Data.ReplyState = 0;
    Data.OpState.fill(0);
    for (int k = 0; k < 8; ++k) {
        const bool set = mask % 2 != 0;
        mask /= 2;
        const int button = kOptionButton[k];
        if (!set || button < 0)
            continue;
        if (button == 2)
            Data.KongKinds = msg.Value[0];
        Data.OpState[static_cast<size_t>(button)] = 2;
        Image& op = f.Operation(button);
        op.SetEnabled(true);
        LoadResourcePicture(op, OperationPics[static_cast<size_t>(3 * button + 1)]);
    }
    for (int i = 0; i < 5; ++i) {
        f.Operation(i).SetVisible(true);
        f.Operation(i).BringToFront();
    }
    if ((Data.SeatRec[0].ConcealedCount - 2) % 3 == 0)
        Data.MayDiscard = true;

    StartReplyCountdown(Data.TurnTime);
}

void OnPao(const MsgRec& msg)
{
    const int step = msg.Value[1];
    if (step == 1) {
        Data.SeatRec[static_cast<size_t>(ScreenPosition(msg.Seat))].DealerFlag = true;
        if (Data.SeatRec[0].DealerFlag)
            showPaoDialog(true, QStringLiteral("请选择跑牌数(默认为 0跑)："));
    }
    if (step == 0 && !Data.SeatRec[0].DealerFlag)
        showPaoDialog(false, QStringLiteral("庄家跑牌数为：") + QString::number(msg.Value[3])
                                 + QStringLiteral(" ") + QStringLiteral("(默认为同意)"));
    if (step == 3) {
        Data.PaoSeat[0].Bit = msg.Value[2];
        Data.PaoSeat[0].Accepted = msg.Value[2];
        SetPaoFlags(msg.Value[3]);
        for (int k = 1; k <= 4; ++k)
            Data.PaoSeat[static_cast<size_t>(k)].Bit = BitValue(static_cast<std::uint8_t>(k - 1));
        if (Data.PaoSeat[0].Bit != 0 && Data.PaoSeat[0].Accepted != 0) {
            Label& label = *MainForm().Label_paopai;
            label.BringToFront();
            label.SetCaption(paoLine());
        }
        ThrowDice(Data.Dice);
    }
}

void OnHandInfo(const MsgRec& msg)
{
    MainFormWindow& f = MainForm();
    for (int i = 0; i < 3; ++i)
        Data.AnNiuLocked[static_cast<size_t>(i)] = true;
    prepareTable();
    for (int i = 0; i < 3; ++i) {
        f.AnNiu(i).SetEnabled(false);
        LoadResourcePicture(f.AnNiu(i), ButtonPics[static_cast<size_t>(2 * i + 1)]);
    }
    f.Zhuang->SetCaption(windOf(msg.Seat));
    f.Host->SetVisible(true);
    f.Zhuang->SetVisible(true);
    f.Zhuang->BringToFront();
    Data.DealerBit = msg.Seat;
    Data.WildTile = msg.Value[2];
    Data.WallBreak[0] = msg.Value[0];
    Data.WallBreak[1] = msg.Value[1];
}

} // namespace jc
