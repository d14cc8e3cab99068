// The fuzz target of the client's receive road. The input's first bytes set
// the client up the way the real program gets there (start-up from a command
// line, then the server's own seating and hand frames through the socket);
// the rest are bytes from the server, handed to the socket's data-arrival
// event in pieces, with main-loop ticks on the fake clock in between. Every
// timer of every form runs by the fake clock, so each handler that reads
// server bytes, or runs later because of them, is reached as it is built.
//
// Passing: the input returns, or the client ends through its own exit. A
// crash, a sanitizer report, any other exception, or a hang (-timeout) fails.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>
#include <vector>

#include "connection/main_loop.h"
#include "connection/proxy.h"
#include "connection/server_frames.h"
#include "connection/startup.h"
#include "fuzz_input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/ceremonies.h"
#include "table/data.h"

namespace jc::fuzz {
namespace {

constexpr int TickMs = 50;
const char* const kNames[4] = {"alice", "bob", "carol", "dave"};

// Where the receive ring's cursors stand when the bytes begin: at any frame
// a long session may have left them at, next to the wrap too. (Frames fill
// the ring whole, so the cursors start on a frame's first byte.)
constexpr int kRingStarts[8] = {0, 1, 64, 100, 120, 125, 126, 127};

test::ProfileFields Profile(int who, bool ready)
{
    test::ProfileFields p;
    static const char* const nick[4] = {"小明", "小红", "老张", "阿梅"};
    static const char* const face[4] = {"m1", "w2", "m3", "w4"};
    p.nickname = QString::fromUtf8(nick[who]);
    p.face = QString::fromLatin1(face[who]);
    p.sex = who % 2 == 0 ? 1 : 0;
    p.locality = QStringLiteral("杭州");
    p.points = 1500 + 100 * who;
    p.credit = 100;
    p.coins = 10000 * (who + 1);
    p.levelTitle = QStringLiteral("麻将新手");
    p.account = QString::fromLatin1(kNames[who]);
    p.badge = QStringLiteral("会员");
    p.ready = ready;
    p.voiceSet = QStringLiteral("00");
    p.voiceSub = QStringLiteral("10");
    p.userId = 1001 + who;
    return p;
}

QByteArray Bytes(const std::vector<MsgFrame>& frames)
{
    QByteArray out;
    for (const MsgFrame& f : frames)
        out += FrameBytes(f);
    return out;
}

// The server's frames of a login and a seating: alice at the own seat bit,
// the others at the rest in turn.
std::vector<MsgFrame> SeatingFrames(int ownSeat)
{
    std::vector<MsgFrame> out;
    out.push_back(test::ServerFrame(MsgLogin, 0, {0, 8, 0, 1}));
    out.push_back(test::ProfileFrame(15, Profile(0, false)));
    for (int who = 1; who < 4; ++who)
        out.push_back(test::ProfileFrame(0, Profile(who, true)));
    int atBit[4];
    for (int bit = 0, other = 1; bit < 4; ++bit)
        atBit[bit] = bit == ownSeat ? 0 : other++;
    for (int bit = 0; bit < 4; ++bit)
        out.push_back(test::NameFrame(MsgSeatName, 1 << bit, QString::fromLatin1(kNames[atBit[bit]])));
    for (int bit = 0; bit < 4; ++bit)
        out.push_back(test::ProfileFrame(1 << bit, Profile(atBit[bit], true)));
    return out;
}

// The 136 tiles in a fixed shuffled order.
std::vector<int> Tiles()
{
    std::vector<int> tiles;
    for (int suit : {1, 2, 4, 8})
        for (int rank = 1; rank <= (suit == 1 ? 7 : 9); ++rank)
            for (int k = 0; k < 4; ++k)
                tiles.push_back(suit * 16 + rank);
    std::uint32_t x = 20261219;
    for (size_t i = tiles.size() - 1; i > 0; --i) {
        x = x * 1103515245u + 12345u;
        std::swap(tiles[i], tiles[(x >> 8) % (i + 1)]);
    }
    return tiles;
}

// A hand as the server starts it, dealer seat bit 1: hand information, hand
// start, the pao result, then the deal: three rounds of four tiles a seat
// and five single tiles, or only the first round.
std::vector<MsgFrame> HandFrames(bool wholeDeal)
{
    std::vector<MsgFrame> out;
    out.push_back(test::ServerFrame(MsgHandInfo, 1, {7, 6, 0x45, 0}));
    out.push_back(test::ServerFrame(MsgHandStart, 1, {3, 4, 2, 5}));
    out.push_back(test::ServerFrame(MsgPao, 1, {0, 3, 0, 0}));
    const std::vector<int> tiles = Tiles();
    size_t next = 0;
    for (int round = 0; round < (wholeDeal ? 3 : 1); ++round)
        for (int bit = 0; bit < 4; ++bit) {
            out.push_back(test::ServerFrame(MsgDeal, 1 << bit,
                                            {tiles[next], tiles[next + 1], tiles[next + 2], tiles[next + 3]}));
            next += 4;
        }
    if (wholeDeal)
        for (int k = 0; k < 5; ++k)
            out.push_back(test::ServerFrame(MsgDraw, 1 << (k % 4), {0, 0, 0, tiles[next++]}));
    return out;
}

QString CommandLine(std::uint8_t state, std::uint8_t options)
{
    if (state & ProxyHandshake)
        return options & ProxyAuth ? QStringLiteral("alice$pw$127.0.0.1$9000$霁川一号桌$5$127.0.0.1$1080$user$secret$")
                                   : QStringLiteral("alice$pw$127.0.0.1$9000$霁川一号桌$5$127.0.0.1$1080$$$");
    if (state & Spectating)
        return QStringLiteral("eve$pw$127.0.0.1$9000$霁川一号桌$1001");
    return QStringLiteral("alice$pw$127.0.0.1$9000$霁川一号桌$0$$0$$$");
}

// One client for one input: the unit tests' fixture (fresh state, forms,
// fake clock, socket and lobby), started as the program starts.
class Client : public test::TableTest {
public:
    void TestBody() override {}

    void Run(const std::uint8_t* data, size_t size)
    {
        const std::uint8_t state = size > 0 ? data[0] : 0;
        const std::uint8_t options = size > 1 ? data[1] : 0;
        const std::size_t chunk = ChunkSize(size > 2 ? data[2] : 0);
        const std::uint8_t ticks = size > 3 ? data[3] : 0;
        const std::size_t skip = std::min(size, HeaderSize);
        const QByteArray server(reinterpret_cast<const char*>(data + skip), static_cast<qsizetype>(size - skip));

        SetUp();
        SetRandomSeedForTest(3);
        ResetProxyBuffer();
        // Start-up lays the table out itself: begin from a window as it opens.
        UnloadMainForm();
        auto fake = std::make_unique<test::FakeSocket>();
        socket = fake.get();
        MainForm().SetSocket(std::move(fake));
        SetScreenSizeForTest(state & SmallScreen ? QSize(800, 600) : QSize(1024, 768));
        SetCommandLineForTest(CommandLine(state, options));
        Data.RecvReadPos = Data.RecvWritePos = kRingStarts[(options >> RingStartShift) & 7] * FrameSize;

        try {
            Reach(state);
            if (describe)
                Describe(state);
            if (options & LobbyGone)
                lobby.present = false;
            Deliver(server, chunk, TicksBetween(ticks), options & ArriveInWaits);
            if (options & ServerCloses) {
                socket->state = GameSocket::Closed;
                if (socket->onClose)
                    socket->onClose();
            }
            Ticks(TicksAfter(ticks));
        } catch (const ProgramEnded&) {
            // The client's own exit.
        }
        clock.onPump = nullptr;
        TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static inline bool describe = false;

private:
    // What the set-up reached, to check by hand that each state is what it
    // says (JICHUAN_FUZZ_DESCRIBE=1 with the inputs as files).
    void Describe(std::uint8_t state)
    {
        std::fprintf(stderr,
                     "fuzz-client: state 0x%02X: seat bit %d, spectating %d, in game %d, hand begun %d, "
                     "own concealed tiles %d, autoplay %d, turn time %d, proxy done %d step %d\n",
                     state, Data.SeatRec[0].SeatBit, Data.Spectating, Data.InGame, Data.HandBegun,
                     Data.SeatRec[0].ConcealedCount, Data.AutoPlay, Data.TurnTime, Data.ProxyDone, Data.ProxyStep);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.now += TickMs / 1000.0;
            Timer::AdvanceAllForTest(TickMs);
        }
    }

    // Frames the server sends to reach a state, read as any others are.
    void Feed(const std::vector<MsgFrame>& frames, std::uint8_t state)
    {
        try {
            socket->Arrive(Bytes(frames));
            Ticks(2 * static_cast<int>(frames.size()) + 4);
        } catch (const ProgramEnded&) {
            // A valid seating or deal should not end the client: say so once,
            // as every input of this state then starts from an ended client.
            static std::set<int> told;
            if (told.insert(state).second)
                std::fprintf(stderr, "fuzz-client: the frames that set up state 0x%02X ended the program\n", state);
            throw;
        }
    }

    void Reach(std::uint8_t state)
    {
        MainForm_Form_Load();
        if (state & AutoPlay)
            Data.AutoPlay = true;
        // The login step sends the login frame.
        Ticks(5);
        if (state & ProxyHandshake)
            return;
        const int phase = state & PhaseMask;
        if (phase >= Seated)
            Feed(SeatingFrames((state >> OwnSeatShift) & 3), state);
        if (phase >= InHand)
            Feed(HandFrames(phase == InHand), state);
    }

    // The bytes in pieces, each one to the data-arrival event; pieces left
    // when a handler waits may arrive during its wait.
    void Deliver(const QByteArray& bytes, std::size_t chunk, int ticksBetween, bool inWaits)
    {
        if (chunk == 0)
            pieces_.push_back(bytes);
        else
            for (qsizetype at = 0; at < bytes.size(); at += static_cast<qsizetype>(chunk))
                pieces_.push_back(bytes.mid(at, static_cast<qsizetype>(chunk)));
        if (inWaits)
            clock.onPump = [this] {
                if (next_ < pieces_.size())
                    socket->Arrive(pieces_[next_++]);
            };
        while (next_ < pieces_.size()) {
            socket->Arrive(pieces_[next_++]);
            Ticks(ticksBetween);
        }
    }

    std::vector<QByteArray> pieces_;
    size_t next_ = 0;
};

} // namespace
} // namespace jc::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A runtime folder of this process's own (the instance lock lives there),
    // so that parallel workers each start as the only instance.
    static QTemporaryDir runtimeDir;
    static QTemporaryDir programDir;
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()).constData(), 1);
    // Qt's warnings (the offscreen platform cannot raise a window) would
    // drown the fuzzer's own lines; JICHUAN_FUZZ_QT_LOG keeps them.
    if (qEnvironmentVariableIsEmpty("JICHUAN_FUZZ_QT_LOG"))
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QApplication app(*argc, *argv);
    jc::SetProgramDirForTest(programDir.path());
    jc::SetEndHook([](int) {});
    jc::fuzz::Client::describe = !qEnvironmentVariableIsEmpty("JICHUAN_FUZZ_DESCRIBE");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    try {
        jc::fuzz::Client().Run(data, size);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz-client: an exception escaped the client: %s\n", e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "fuzz-client: an exception escaped the client\n");
        std::abort();
    }
    return 0;
}
