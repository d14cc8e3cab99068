// The real client started as a spectator watches a scripted hand from its
// start and joins another in the middle, and answers nothing for the watched
// player, under Xvfb.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

#include "client_harness.h"

namespace jc::systemtest {
namespace {


// Five fields, then the user id of the watched player, with no final "$".
QString spectatorLine(int port)
{
    return QStringLiteral("alice$pw123$127.0.0.1$%1$霁川一号桌$1003").arg(port);
}

// A short silent WAV file.
void writeWave(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 samples = 800, rate = 8000;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + 2 * samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(2 * rate) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(2 * samples);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

// The client in a program folder of its own beside the sound folders an
// installation brings: the six effects and every Mandarin voice, each voice
// code for a woman (sex 0, kind 2) and for a man (sex 1, kind 3). Returns
// the program's path.
QString installWithVoices(const QTemporaryDir& dir)
{
    QDir root(dir.path());
    root.mkpath(QStringLiteral("bin"));
    root.mkpath(QStringLiteral("common/music"));
    root.mkpath(QStringLiteral("common/mj"));
    for (const char* name : {"jichuan-mahjong", "jichuan-hei.ttf"}) {
        const QString from = BinaryPath(QLatin1String(name)), to = root.filePath(QStringLiteral("bin/") + QLatin1String(name));
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            QFile::copy(from, to);
    }
    for (const char* effect : {"majiang", "dapai", "qupai", "xipai", "zhise", "tishi"})
        writeWave(root.filePath(QStringLiteral("common/music/%1.wav").arg(QLatin1String(effect))));
    QStringList numbers;
    for (int n = 1; n <= 9; ++n)
        numbers << QStringLiteral("0%1").arg(n);
    for (int suit : {1, 2, 4, 8})
        for (int rank = 1; rank <= (suit == 1 ? 7 : 9); ++rank)
            numbers << QStringLiteral("%1%2").arg(suit).arg(rank);
    for (const char* code : {"10", "20", "30"})
        for (const char* sexKind : {"02", "13"})
            for (const QString& n : numbers)
                writeWave(root.filePath(QStringLiteral("common/mj/v00%1%2%3.wav")
                                            .arg(QLatin1String(code), QLatin1String(sexKind), n)));
    return root.filePath(QStringLiteral("bin/jichuan-mahjong"));
}

// The voice files the trace says were played, in order.
QStringList voicesHeard(const QStringList& trace)
{
    QStringList heard;
    static const QRegularExpression voice(QStringLiteral("^sound\\tplays .*/(v[0-9]+\\.wav)$"));
    for (const QString& l : trace)
        if (const auto m = voice.match(l); m.hasMatch())
            heard << m.captured(1);
    return heard;
}

// The large standing face of a tile, as the reveal shows the watched hand.
QImage revealedFace(int code)
{
    const int suitIndex = (code >> 4) == 8 ? 3 : (code >> 4) == 4 ? 2 : (code >> 4) == 2 ? 1 : 0;
    return QImage(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/gif/%1.gif").arg(345 + suitIndex * 9 + (code & 15) - 1));
}

struct Watch {
    const char* scenario;
    int discards;
    std::vector<std::pair<int, int>> counts;  // message code, times dispatched
    // The voices of the discards and of the other seats' claims, in order:
    // w for a woman, m for a man, then the voice number.
    std::vector<const char*> voices;
    // The watched hand once revealed, from its first slot on (none: no reveal).
    int firstSlot = 0;
    std::vector<int> revealed = {};
};

void PrintTo(const Watch& w, std::ostream* os) { *os << w.scenario; }

class Spectating : public ::testing::TestWithParam<Watch> {};

TEST_P(Spectating, TheWholeScriptIsShownAndTheClientStays)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    const Watch w = GetParam();
    ClientHarness h;
    ASSERT_TRUE(h.UseScreen(QSize(1024, 768)));
    Peer& lobby = h.StartLobby();
    const int port = h.StartServer(ScenarioText(QLatin1String(w.scenario)));
    ASSERT_GT(port, 0);
    QTemporaryDir install;
    Peer& client = h.StartClientAt(installWithVoices(install), spectatorLine(port));
    // Each discard holds the view a second, each other seat's claim two.
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), 2) == w.discards; }, 60000));
    if (!w.revealed.empty()) {
        // The hand shows as the player holds it, sorted, 48 apart from the
        // hand's origin (19, 564) at the large standing size.
        const auto shown = [&] {
            const QImage screen = h.GrabScreen();
            for (size_t k = 0; k < w.revealed.size(); ++k) {
                const QRect place(19 + 48 * (w.firstSlot + static_cast<int>(k)), 564, 48, 60);
                if (Shown(screen, revealedFace(w.revealed[k]), place, true) < 0.9)
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), 15) == 10; }, 20000));
        EXPECT_TRUE(WaitUntil(shown, 5000)) << "the revealed watched hand";
    }
    const QStringList trace = h.Trace();
    for (auto [code, n] : w.counts)
        EXPECT_EQ(Dispatched(trace, code), n) << "code " << code;
    // Every seat speaks in its voice: Mandarin, a code, and sex and kind together.
    const QStringList heard = voicesHeard(trace);
    ASSERT_EQ(heard.size(), static_cast<qsizetype>(w.voices.size())) << heard.join(QLatin1Char(' ')).toStdString();
    for (size_t k = 0; k < w.voices.size(); ++k) {
        const QString want = QStringLiteral("^v00(10|20|30)%1%2\\.wav$")
                                 .arg(w.voices[k][0] == 'm' ? QLatin1String("13") : QLatin1String("02"))
                                 .arg(QLatin1String(w.voices[k] + 1));
        EXPECT_TRUE(QRegularExpression(want).match(heard[static_cast<qsizetype>(k)]).hasMatch())
            << k << ": " << heard[static_cast<qsizetype>(k)].toStdString() << " for " << w.voices[k];
    }
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running()) << "no error path was taken";
    EXPECT_TRUE(lobby.Running());
}

// Spoken: bob and dave are women, alice and carol men. Carol is watched:
// her own claims are not announced.
INSTANTIATE_TEST_SUITE_P(
    , Spectating,
    ::testing::Values(Watch{"spectator-hand.scn",
                            7,
                            {{41, 1}, {20, 4}, {1, 12}, {5, 10}, {7, 6}, {15, 10}},
                            {"w17", "w02", "w41", "m05", "m29", "w06", "w23", "m11", "w44", "m24", "m09"},
                            10,
                            {0x83, 0x41, 0x42, 0x43, 0x45, 0x46, 0x15}},
                      Watch{"spectator-join.scn",
                            3,
                            {{41, 1}, {20, 4}, {40, 4}, {5, 2}, {7, 1}},
                            {"w16", "w02", "w48", "m89"}}),
    [](const auto& info) { return info.index == 0 ? "FromTheHandsStart" : "JoiningInTheMiddle"; });

// Offers for the watched seat, a pao request and a settlement: a player's
// client answers each by its countdown, the spectator's client never.
TEST(SpectatorAnswers, NothingForTheWatchedPlayer)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    ClientHarness h;
    h.StartLobby();
    const int port = h.StartServer(ScenarioText(QStringLiteral("spectator-offers.scn")));
    ASSERT_GT(port, 0);
    Peer& client = h.StartClient(spectatorLine(port));
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), 9) == 4; }, 60000));
    const auto answered = [&] {
        for (const char* code : {"MsgClaim", "MsgDiscard", "MsgPao", "MsgPlayerStatus"})
            if (h.Server().HasLine(QStringLiteral("recv %1 ").arg(QLatin1String(code))))
                return true;
        return false;
    };
    // Longer than the longest of the countdowns: 16 s to the ready.
    EXPECT_FALSE(WaitUntil(answered, 17000))
        << h.Server().Lines().filter(QStringLiteral("recv ")).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(h.Server().HasLine(QStringLiteral("recv MsgKeepAlive"))) << "the client did send";
    EXPECT_EQ(Dispatched(h.Trace(), 6), 2);
    EXPECT_EQ(Dispatched(h.Trace(), 26), 3);
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running());
}

} // namespace
} // namespace jc::systemtest
