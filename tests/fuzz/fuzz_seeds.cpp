// fuzz-seeds: writes the fuzz target's seed inputs into a folder: every
// scenario of tools/scenarios/ as the byte stream its server sends, one
// valid frame of every catalogue code, the states one exact frame opens, and
// the SOCKS5 handshakes.
//   fuzz-seeds OUT_DIR [SCENARIO.scn...]
// Without scenario files it reads every *.scn of the source tree's
// tools/scenarios/.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <map>
#include <variant>

#include "connection/message.h"
#include "fuzz_input.h"
#include "game_server/scenario.h"

namespace jc::fuzz {
namespace {

// A phase with state bits: the state byte of a seed.
constexpr std::uint8_t operator|(Phase phase, StateBits bits)
{
    // The casts turn both operands into plain integers, so the inner | is the built-in one; on the
    // enum values themselves this operator would call itself without end. It has to be constexpr:
    // the Reach table puts InHand | AutoPlay | SecondSeat into a std::uint8_t inside braces, and
    // that narrowing from int is allowed only for a constant that fits, here 0x02 | 0x20 | 0x04 =
    // 0x26.
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(phase) | static_cast<std::uint8_t>(bits));
}

// One valid frame of each code, as the server would send it to a client
// seated at seat bit 1 while seat bit 1 deals.
QString SnapshotLine()
{
    // Thirteen concealed tiles and a peng lying open.
    QString pairs;
    // A tile becomes "10" and its two hex digits, so 0x21 gives "1021". Thirteen of these and the
    // three "2029" make 16 pairs, which is 64 hex digits or 32 bytes.
    const int hand[13] = {0x21, 0x22, 0x23, 0x44, 0x45, 0x46, 0x87, 0x88, 0x89, 0x11, 0x11, 0x16, 0x17};
    for (int t : hand)
        pairs += QStringLiteral("10%1").arg(t, 2, 16, QLatin1Char('0'));
    for (int k = 0; k < 3; ++k)
        pairs += QStringLiteral("2029");
    return QStringLiteral("send MsgSnapshot seat=1 b7=2 v1=53 v3=135 bytes@16=") + pairs;
}

// Scenario lines keyed by message code. CodeSeeds looks up the catalogue's codes here; a code with
// no entry still gets seeds, but only from a bare "send" line and with a warning, so a new message
// needs its line added here.
std::map<int, QString> ValidFrames()
{
    return {
        {MsgDeal, QStringLiteral("send MsgDeal seat=2 v0=0x21 v1=0x22 v2=0x23 v3=0x24")},
        {MsgDiscard, QStringLiteral("send MsgDiscard seat=2 v3=0x29")},
        {MsgSeatName, QStringLiteral("send MsgSeatName seat=2 text@16:16=\"bob\"latin1")},
        {MsgHandStart, QStringLiteral("send MsgHandStart seat=1 v0=3 v1=4 v2=2 v3=5")},
        {MsgDraw, QStringLiteral("send MsgDraw seat=1 v3=0x23")},
        {MsgClaimOptions, QStringLiteral("send MsgClaimOptions seat=1 v0=0x89")},
        {MsgClaim, QStringLiteral("send MsgClaim seat=2 v0=8 v1=0x23 v2=0x23 v3=0x23")},
        {MsgSettlement, QStringLiteral("send MsgSettlement seat=1 v1=1 u64@16=1200")},
        {MsgRevealHand, QStringLiteral("send MsgRevealHand seat=2 v0=0x11 v1=0x12 v2=0x13 v3=0x14")},
        {MsgPlayerStatus, QStringLiteral("send MsgPlayerStatus seat=2 v3=2")},
        {MsgResultItem, QStringLiteral("send MsgResultItem seat=1 u8@8=9 u8@9=0 u8@10=10 u8@11=0 u8@12=15 "
                                       "u8@13=1 u8@14=16 u8@15=0 u64@16=1200 text@24:16=\"麻将新手\"paired "
                                       "u8@40=2 be16@86=2 be16@92=5")},
        {MsgLogin, QStringLiteral("send MsgLogin v1=8 v3=1")},
        {MsgChat, QStringLiteral("send MsgChat seat=2 text@16:200=\"[贵宾]小红说道： 你好\"")},
        {MsgPlayerInfo, QStringLiteral("send MsgPlayerInfo seat=2 text@16:32=\"小红\" text@48:16=\"w2\"latin1 "
                                       "u8@64=0 text@72:8=\"上海\"paired u64@80=3200 u64@88=100 u64@96=52000 "
                                       "text@112:16=\"雀坛高手\"paired u32@152=40 u32@156=2 u32@160=22 "
                                       "u32@164=17 text@168:16=\"bob\"latin1 text@184:24=\"贵宾\"paired "
                                       "u8@208=1 text@210:8=\"00\"latin1 text@218:8=\"20\"latin1 u64@226=1002")},
        {MsgPlayerLeft, QStringLiteral("send MsgPlayerLeft text@16:16=\"bob\"latin1")},
        {MsgServerNotice, QStringLiteral("send MsgServerNotice text@16:200=\"服务器将在五分钟后维护\"")},
        {MsgPlayerReady, QStringLiteral("send MsgPlayerReady seat=2 text@16:16=\"bob\"latin1")},
        {MsgKeepAlive, QStringLiteral("send MsgKeepAlive seat=1")},
        {MsgPao, QStringLiteral("send MsgPao seat=1 v1=3 v2=2 v3=5")},
        {MsgSnapshot, SnapshotLine()},
        {MsgHandInfo, QStringLiteral("send MsgHandInfo seat=8 v0=7 v1=5 v2=0x45")},
    };
}

struct Stream {
    QByteArray bytes;
    int chunk = 0;  // the scenario's first split, 0 for none
};

// What the scenario's server writes on its first connection.
Stream ServerBytes(const peer::Scenario& scenario)
{
    // Write steps are joined in their order, and the other kinds of step add nothing, so pauses or
    // expected replies leave no trace in the stream.
    Stream out;
    int accepts = 0;
    for (const peer::Step& step : scenario.steps) {
        // The count goes up only on an accept step, because && stops early on the others. The
        // second accept ends the walk, which keeps a reconnecting scenario's later bytes out; a
        // scenario with no accept step is read to its end.
        if (std::holds_alternative<peer::AcceptStep>(step.action) && ++accepts > 1)
            break;
        if (const auto* write = std::get_if<peer::WriteStep>(&step.action)) {
            out.bytes += write->bytes;
            // The first split that isn't 0 wins: writes with chunks 0, 5 and 9 give 5.
            if (out.chunk == 0)
                out.chunk = write->chunk;
        }
    }
    return out;
}

// Counts the files for main's closing message; Write is the one place that raises it.
int written = 0;

// Puts the four header bytes before the stream in the order fuzz_input.h numbers them: state,
// options, chunk, ticks. A file of the same name is overwritten and still counted. If the file
// can't be opened the program ends here with status 1, without passing through main's catch.
void Write(const QDir& dir, const QString& name, std::uint8_t state, std::uint8_t options, std::uint8_t chunk,
           std::uint8_t ticks, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "fuzz-seeds: cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    const char header[HeaderSize] = {static_cast<char>(state), static_cast<char>(options), static_cast<char>(chunk),
                                     static_cast<char>(ticks)};
    f.write(header, HeaderSize);
    f.write(bytes);
    ++written;
}

// Two ticks between pieces, 800 after the last: enough for every frame and
// the reply countdown.
constexpr std::uint8_t kTicks = 0x72;

// Makes four seeds of one scenario: playing and spectating, each with the stream whole and in
// pieces. The state is Started because the stream begins with the server's first byte, so the
// client has received nothing before it.
void ScenarioSeeds(const QDir& out, const QString& path)
{
    const Stream s = ServerBytes(peer::LoadScenario(path));
    const QString base = QStringLiteral("scenario-") + QFileInfo(path).completeBaseName();
    // The header's chunk byte means a plain byte count only from 1 to 239. A split of 7 is kept as
    // 7; no split, or one of 300, becomes 240, which ChunkSize turns into (240 - 239) * 272 = 272
    // bytes, one whole frame.
    const std::uint8_t split = s.chunk > 0 && s.chunk < 240 ? static_cast<std::uint8_t>(s.chunk) : 240;
    for (std::uint8_t spectating : {std::uint8_t(0), std::uint8_t(Spectating)}) {
        const QString who = spectating ? QStringLiteral("-spectating") : QStringLiteral("-playing");
        Write(out, base + who, Started | spectating, 0, 0, kTicks, s.bytes);
        Write(out, base + who + QStringLiteral("-pieces"), Started | spectating, 0, split, kTicks, s.bytes);
    }
}

// Writes four seeds for each catalogue code: seated and in hand, both as player and as spectator.
// The line goes through the scenario parser, so these frames are built the same way as those of
// the scenario files.
void CodeSeeds(const QDir& out)
{
    const std::map<int, QString> valid = ValidFrames();
    for (const MessageSpec& m : MessageCatalogue) {
        auto it = valid.find(m.code);
        // Without a prepared line the code's number stands in for the message name.
        QString line = it != valid.end() ? it->second : QStringLiteral("send %1").arg(m.code);
        if (it == valid.end())
            std::fprintf(stderr, "fuzz-seeds: no valid frame written for %s; a bare header stands in\n",
                         std::string(m.name).c_str());
        const Stream s = ServerBytes(peer::ParseScenario(line));
        // The code is padded to two digits, so code 7 gives names such as
        // "code-07-in-hand-playing".
        const QString base = QStringLiteral("code-%1-").arg(m.code, 2, 10, QLatin1Char('0'));
        for (std::uint8_t phase : {std::uint8_t(Seated), std::uint8_t(InHand)})
            for (std::uint8_t spectating : {std::uint8_t(0), std::uint8_t(Spectating)})
                Write(out, base + (phase == Seated ? "seated" : "in-hand") + (spectating ? "-spectating" : "-playing"),
                      phase | spectating, 0, 0, kTicks, s.bytes);
    }
}

// States that one exact frame opens and mutation seldom finds: the computer
// player's time-out at a claim offer and at its own turn, and a player, or
// the own seat, leaving.
void ReachSeeds(const QDir& out)
{
    struct Reach {
        const char* name;
        std::uint8_t state;
        const char* lines;
    };
    // The state byte holds a shift count, not the seat bit: 1 << 2 sets bits 2-3 to 1, and the
    // client's seat is then seat bit 1 << 1 = 2. Entries without it leave the field 0, which is
    // seat bit 1, the dealer.
    constexpr std::uint8_t SecondSeat = 1 << OwnSeatShift;  // own seat bit 2; seat bit 1 deals
    // Lines separated by \n become one stream in that order, so a discard reaches the client
    // before the offer that refers to it.
    const Reach reaches[] = {
        {"autoplay-chi-peng-offer", InHand | AutoPlay | SecondSeat,
         "send MsgDiscard seat=1 v3=0x23\nsend MsgClaimOptions seat=2 v0=0x0D"},
        {"autoplay-kong-offer", InHand | AutoPlay | SecondSeat,
         "send MsgDiscard seat=1 v3=0x23\nsend MsgClaimOptions seat=2 v0=0x11"},
        {"autoplay-win-offer", InHand | AutoPlay | SecondSeat,
         "send MsgDiscard seat=1 v3=0x23\nsend MsgClaimOptions seat=2 v0=0x81"},
        {"autoplay-own-turn", InHand | AutoPlay | SecondSeat,
         "send MsgDiscard seat=1 v3=0x23\nsend MsgDraw seat=2 v3=0x45\nsend MsgClaimOptions seat=2 v0=0x01"},
        {"autoplay-own-kongs", InHand | AutoPlay,
         "send MsgClaimOptions seat=1 v0=0x61"},
        {"player-leaves-seated", Seated, "send MsgPlayerStatus seat=13 v3=1"},
        {"player-leaves-in-hand", InHand, "send MsgPlayerStatus seat=13 v3=1"},
        {"own-seat-leaves", InHand, "send MsgPlayerStatus seat=14 v3=1"},
        {"player-leaves-spectating", Seated | Spectating, "send MsgPlayerStatus seat=13 v3=1"},
    };
    for (const Reach& r : reaches) {
        const Stream s = ServerBytes(peer::ParseScenario(QString::fromLatin1(r.lines)));
        Write(out, QStringLiteral("reach-") + QLatin1String(r.name), r.state, 0, 0, kTicks, s.bytes);
    }
}

// The login stream follows the handshake so that the client goes on to game frames. In the
// domain-name seed the proxy's bytes number 2 + 4 + 12 = 18; in pieces of 7 the third piece
// carries their last 4 bytes and the first 3 of the login stream.
void ProxySeeds(const QDir& out, const QByteArray& login)
{
    // A SOCKS5 success reply: version 5, status 0, a reserved 0, address type 1 for IPv4, then
    // four address bytes and the port, 0x2328 = 9000.
    const QByteArray connected = QByteArray::fromHex("05000001" "7f000001" "2328");
    Write(out, QStringLiteral("proxy-no-auth"), ProxyHandshake, 0, 0, kTicks,
          QByteArray::fromHex("0500") + connected + login);
    // Here the proxy picks method 2, user name and password, and 01 00 accepts them. ProxyAuth
    // must be set with it, as it gives the client the name and password to send.
    Write(out, QStringLiteral("proxy-auth"), ProxyHandshake, ProxyAuth, 0, kTicks,
          QByteArray::fromHex("0502") + QByteArray::fromHex("0100") + connected + login);
    // A domain-name reply whose tail comes with the first frame.
    Write(out, QStringLiteral("proxy-domain-reply"), ProxyHandshake, 0, 7, kTicks,
          QByteArray::fromHex("0500") + QByteArray::fromHex("05000003") + QByteArray("\x09localhost\x23\x28", 12) + login);
}

} // namespace
} // namespace jc::fuzz

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: fuzz-seeds OUT_DIR [SCENARIO.scn...]\n");
        return 2;
    }
    QDir out(args[0]);
    // Making "." creates the output folder itself with any missing parents, and succeeds if it is
    // already there.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "fuzz-seeds: cannot make %s\n", qPrintable(args[0]));
        return 1;
    }
    QStringList scenarios = args.mid(1);
    if (scenarios.isEmpty()) {
        const QDir dir(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios"));
        for (const QString& name : dir.entryList({QStringLiteral("*.scn")}, QDir::Files, QDir::Name))
            scenarios << dir.filePath(name);
    }
    try {
        // Stays empty unless a scenario with the base name "login" is in the list; the proxy seeds
        // then hold the handshake alone.
        QByteArray login;
        for (const QString& path : scenarios) {
            jc::fuzz::ScenarioSeeds(out, path);
            if (QFileInfo(path).completeBaseName() == QLatin1String("login"))
                login = jc::fuzz::ServerBytes(jc::peer::LoadScenario(path)).bytes;
        }
        jc::fuzz::CodeSeeds(out);
        jc::fuzz::ReachSeeds(out);
        jc::fuzz::ProxySeeds(out, login);
    } catch (const std::exception& e) {
        // A scenario that fails to load or parse with an exception stops the run here. Seeds
        // written before it stay in the folder.
        std::fprintf(stderr, "fuzz-seeds: %s\n", e.what());
        return 1;
    }
    std::printf("fuzz-seeds: %d seeds from %lld scenarios in %s\n", jc::fuzz::written,
                static_cast<long long>(scenarios.size()), qPrintable(out.path()));
    return 0;
}
