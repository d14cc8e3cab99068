#pragma once
// The shared state of the client: every flag, counter, cursor, record and
// small table that more than one module reads or writes, with its start
// value. Everything runs on the one user-interface thread, so there is no
// owner and no locking. Booleans that the wire or the lobby never see are
// plain bool; the rest keep the width the protocol gives them.
#include <QString>
#include <array>
#include <cstdint>

#include "connection/message.h"
#include "connection/player_info.h"
#include "table/seat_state.h"

namespace jc {

constexpr int RingSize = 128 * FrameSize;  // 34,816 bytes

struct PaoSeatRec {
    std::int16_t Accepted = 0;
    std::int16_t Bit = 0;
};

// Sections of GangTable.
enum GangSection { GangOfDiscard = 0, GangAdded = 1, GangConcealed = 2 };
// Four added kongs and the eight one-tile kongs (red dragons and wild tiles)
// that one seat can make in one hand.
constexpr int GangPairsPerSection = 12;
constexpr int GangSectionRows = 1 + 2 * GangPairsPerSection;
// Row r of a section: 0 the count, 2k - 1 and 2k the rank and suit bit of
// kong k (1-based).
constexpr int GangRow(int section, int r) { return section * GangSectionRows + r; }

struct TableData {
    // ---- Run, connection and seating ----
    bool Spectating = false;
    bool SpectatorLive = false;
    bool AutoPlay = false;
    std::int16_t TurnTime = 8;
    std::int16_t HandBegun = 0;
    bool InGame = false;
    std::int16_t RoundNo = -1;
    bool TablePrepared = false;
    bool FirstStart = true;
    std::int16_t SeatedCount = 0;
    std::array<QString, 4> SeatName;  // by server seat index
    std::int16_t ArrivalCount = 0;
    bool SeatDrawPending = false;
    bool LoginInProgress = false;
    std::uint32_t LobbyWnd = 0;

    // ---- Claim offer and reply ----
    std::int16_t ReplyState = 0;
    bool ReplySent = false;
    bool MayDiscard = false;
    std::array<std::int16_t, 5> OpState{};
    std::int16_t KongKinds = 0;
    std::array<std::int16_t, 6> ChiChoice{};
    std::array<std::int16_t, 10> GangChoice{};
    std::int16_t Countdown = 0;

    // ---- Walls, draws and discards ----
    std::int16_t WallFront = 0;
    std::int16_t WallBack = 0;
    bool DrawFromFront = true;
    std::int16_t SingleDraws = 0;
    // The deal is over: set at the fifth single tile of the hand, from then
    // on every single tile is a draw in play.
    bool DealDone = false;
    std::int16_t WildTile = 0;  // the wild tile's code from the hand information
    std::int16_t LastDiscardTile = 0;
    std::int16_t LastDiscardImage = -1;
    std::uint8_t LastDiscarder = 0;
    std::uint8_t DiscarderPos = 0;
    bool DiscardTaken = false;
    std::int16_t DiscardBlinkCount = 0;
    std::int16_t BlinkPrevImage = -1;
    // Position 3's river in the order placed; room for every tile of the wall.
    std::array<std::int16_t, 136> RightDiscardImg{};
    std::int16_t RightDiscardCount = 0;
    std::int16_t LastDiscardX = 0, LastDiscardY = 0;

    // ---- Hand results and pao ----
    std::int16_t WinnerPos = -1;
    bool DrawGame = false;
    std::int16_t ResultCount = 0;
    std::array<std::int16_t, 4> Dice{};
    std::int16_t DealerPos = 0;
    std::array<PaoSeatRec, 5> PaoSeat{};
    bool PaoChoiceOpen = false;
    std::array<std::array<std::int16_t, 17>, 4> ResultTable{};
    std::array<double, 4> RoundScore{};
    std::array<std::array<std::int16_t, 18>, 4> GangSource{};
    std::array<std::array<std::int16_t, 13>, 4> AddGangTable{};
    // The kongs of the hand by position, booked by the claim display: a
    // section per kind, each a count row and then (rank, suit bit) pairs in
    // the order made (GangRow).
    std::array<std::array<std::int16_t, 3 * GangSectionRows>, 4> GangTable{};
    std::array<std::array<std::int16_t, 18>, 3> RevealedTiles{};
    std::array<std::array<std::int16_t, 10>, 4> SeenCount{};  // by suit index, rank 1..9
    std::uint8_t DealerBit = 0;
    std::array<std::int16_t, 2> WallBreak{};

    // ---- Spectator snapshot ----
    std::array<std::int16_t, 4> SnapshotDiscards{};
    std::int16_t SnapshotDrawn = 0;
    std::int16_t SnapshotTaken = 0;
    // The smallest back-of-wall position of the series (135: none taken).
    std::int16_t SnapshotBackPos = 0;
    std::array<std::array<std::uint8_t, FrameSize>, 4> ProfileBlocks{};

    // ---- Display ----
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    std::array<std::int16_t, 4> TileW{};
    std::array<std::int16_t, 4> TileH{};
    std::array<bool, 9> AnNiuLocked{};
    std::array<bool, 9> AnNiuHover{};
    bool BossKeyActive = false;  // from F1 until the main window is restored
    std::int16_t ChatBlinkCount = 0;
    bool ChatReady = true;
    // The Alt-then-C sequence of the table and the chat history: Alt seen, C seen.
    std::array<bool, 2> ChatKeySeq{};
    bool CoinAnim = false;
    bool BannerFailed = false;
    bool BannerStarted = false;  // once in a run: a reconnection leaves it as it is
    std::int16_t BubbleIndex = 0;
    QString BannerUrl;
    // Images of the tiles each position set aside: 0..3 red dragons, 4..7
    // wild tiles, in the order set aside.
    std::array<std::array<std::int16_t, 8>, 4> SpecialKongImg{};

    // ---- Records ----
    std::array<SeatState, 4> SeatRec{};
    std::array<PlayerInfo, 4> Player{};
    std::array<QString, 4> VoiceSubCopy;
    std::array<std::int16_t, 6> MaleVoiceUsed{};
    std::array<std::int16_t, 6> FemaleVoiceUsed{};

    // ---- Frames and rings ----
    MsgRec InMsg{};
    MsgFrame InFrame{};
    QString ChatOut;
    std::array<std::uint8_t, RingSize> SendRing{};
    std::int32_t SendReadPos = 0, SendWritePos = 0;
    std::array<std::uint8_t, RingSize> RecvRing{};
    std::int32_t RecvReadPos = 0, RecvWritePos = 0;
    MsgFrame LoginFrame{};

    // ---- Main-loop sub-timers: flag and tick counter ----
    bool SendPump = false;
    int SendTicks = 0;
    bool RecvPump = false;
    int RecvTicks = 0;
    bool LoginPending = false;
    int LoginTicks = 0;
    bool LoginWait = false;  // the login frame is out and its reply not yet in
    int LoginWaitTicks = 0;
    bool BlinkPump = false;
    int BlinkTicks = 0;
    bool ReplyWait = false;
    int ReplyTicks = 0;
    bool ContinueWait = false;
    int ContinueTicks = 0;
    bool ConnCheck = false;
    int ConnTicks = 0;
    bool BubbleShown = false;
    int BubbleTicks = 0;
    std::int32_t RecvIdleRuns = 0;

    // ---- Command-line settings ----
    QString ServerHost;
    int ServerPort = 0;
    int ProxyKind = 0;
    QString ProxyHost;
    int ProxyPort = 0;
    QString ProxyUser;
    QString ProxyPassword;
    std::uint8_t ProxyUserLen = 0;
    std::uint8_t ProxyPasswordLen = 0;

    // ---- SOCKS5 handshake ----
    bool ProxyDone = true;
    std::uint8_t ProxyStep = 0;
    std::array<std::uint8_t, 1024> ProxyBuf{};
    int ProxyWritePos = 0;
    std::int32_t ProxyReadPos = 0;

    // ---- Sound options ----
    bool MusicOn = true;
    bool SystemSoundOn = true;
    bool ActionSoundOn = true;
};

// The one instance.
extern TableData& Data;

// Gives every item its start value again (tests; the program starts with them).
void ResetData();

} // namespace jc
