// The lobby's window messages to the real client, from the lobby stand-in,
// with the scripted game server on the other side.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

// The exact login frame of "alice" with the password "pw123".
const QString kLoginFrame = QStringLiteral(
    "expect MsgLogin zeros@0=3 u8@3=18 zeros@4=12 text@16:5=\"alice\"latin1 zeros@21=11 "
    "text@32:5=\"pw123\"latin1 zeros@37=235\n");
const QString kAccept = QStringLiteral("send MsgLogin v1=8 v3=1\n");

class LobbyMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    }
    // Starts the lobby, the server with the scenario, and the client.
    Peer& Start(const QString& scenario)
    {
        h.StartLobby();
        EXPECT_GT(h.StartServer(QStringLiteral("ignore MsgKeepAlive\n") + scenario), 0);
        return h.StartClient(h.DirectLine());
    }
    // Waits until the table is seated and the seat-wind draw is over.
    void WaitSeated()
    {
        ASSERT_TRUE(h.WaitForTrace(QStringLiteral("window\tmaximized"), 15000));
        ASSERT_TRUE(h.Lobby().WaitForLine(QStringLiteral("minimized")));
        // Four waiting profiles and four seated ones, the seat-wind draw after the last.
        ASSERT_TRUE(WaitUntil([&] { return h.Trace().count(QStringLiteral("dispatched\t20")) == 8; }, 15000));
    }
    ClientHarness h;
};

TEST_F(LobbyMessages, AskBusyAtASeatedTableIsAnsweredFree)
{
    Start(SeatingScenario() + QStringLiteral("hold\n"));
    WaitSeated();
    h.Lobby().Write(QStringLiteral("busy"));
    EXPECT_TRUE(h.Lobby().WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
}

TEST_F(LobbyMessages, AskLeaveDuringTheLoginIsRefusedWithConnecting)
{
    Peer& client = Start(QStringLiteral("accept\n") + kLoginFrame + QStringLiteral("hold\n"));
    ASSERT_TRUE(h.Server().WaitForLine(QStringLiteral("recv MsgLogin")));
    h.Lobby().Write(QStringLiteral("leave"));
    EXPECT_TRUE(h.Lobby().WaitForLine(QStringLiteral("recv 0x466 0x0 0x0")));
    EXPECT_TRUE(client.Running());
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("connection closed")));
}

TEST_F(LobbyMessages, AskLeaveBetweenHandsLeavesAndEnterLogsInAgain)
{
    Start(SeatingScenario() + QStringLiteral("expect MsgPlayerStatus seat=1 v0=0 v3=0\nwait-close\naccept\n") +
          kLoginFrame + kAccept + QStringLiteral("hold\n"));
    WaitSeated();
    h.Lobby().Write(QStringLiteral("leave"));
    ASSERT_TRUE(h.Lobby().WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("window\tminimized")));
    ASSERT_TRUE(h.Server().WaitForLine(QStringLiteral("wait-close")));

    h.Lobby().Write(QStringLiteral("enter"));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral("connection 2")));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": hold")));
    EXPECT_TRUE(WaitUntil([&] { return h.Lobby().CountLines(QStringLiteral("recv 0x303")) == 2; }, 10000));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
}

TEST_F(LobbyMessages, EnterAfterAHandAndALostConnectionLogsInAfresh)
{
    Start(ScenarioText(QStringLiteral("relogin.scn")));
    Peer& lobby = h.Lobby();
    // The hand's offer counts down from the first login's 8 seconds: a second
    // reply of 12 on the same connection changed nothing.
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("countdown\t8"), 60000));
    EXPECT_EQ(lobby.CountLines(QStringLiteral("recv 0x303")), 1);
    // The server hangs up after the time-out's discard; the client hands the
    // user back to the lobby (start-up restored it once before).
    const QString restore = QStringLiteral("recv 0x112 0xF120");
    ASSERT_TRUE(WaitUntil([&] { return lobby.CountLines(restore) == 2; }, 30000));

    lobby.Write(QStringLiteral("enter"));
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("countdown\t12"), 20000));
    EXPECT_EQ(lobby.CountLines(QStringLiteral("recv 0x303")), 2);
    QStringList countdowns = h.Trace().filter(QRegularExpression(QStringLiteral("^countdown\t")));
    EXPECT_EQ(countdowns, (QStringList{QStringLiteral("countdown\t8"), QStringLiteral("countdown\t12")}));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
}

// The banner of the first login stays as it is: the new connection's reply
// names it again, and it is neither reloaded nor hidden.
TEST_F(LobbyMessages, ABannerShownBeforeALostConnectionStaysAfterTheReEnter)
{
    PageServer pages(QByteArrayLiteral("<html><body style=\"margin:0;background:#b01818\">霁川</body></html>"));
    const QString withBanner =
        QStringLiteral(" text@16=\"%1\"latin1").arg(pages.Url(QStringLiteral("/banner.html")));
    QString scenario = ScenarioText(QStringLiteral("relogin.scn"));
    scenario.replace(QStringLiteral("include \"" JICHUAN_SOURCE_DIR "/tools/scenarios/seating.scn\""),
                     SeatingScenario());
    for (const QString& reply : {QStringLiteral("send MsgLogin v1=8 v3=1"), QStringLiteral("send MsgLogin v1=12 v3=1")})
        scenario.replace(reply, reply + withBanner);
    Start(scenario);
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("banner\tshown"), 30000));
    const QString restore = QStringLiteral("recv 0x112 0xF120");
    ASSERT_TRUE(WaitUntil([&] { return h.Lobby().CountLines(restore) == 2; }, 60000));
    h.Lobby().Write(QStringLiteral("enter"));
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("countdown\t12"), 20000));
    EXPECT_EQ(h.Lobby().CountLines(QStringLiteral("recv 0x303")), 2) << "the reply was taken as a first one";
    // A reload would be asked for and shown again within this time.
    const auto shown = [&] { return h.Trace().filter(QRegularExpression(QStringLiteral("^banner\tshown"))).size(); };
    EXPECT_FALSE(WaitUntil([&] { return shown() > 1; }, 2000)) << h.Trace().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pages.requests.count(QStringLiteral("/banner.html")), 1);
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
}

TEST_F(LobbyMessages, OrderLeaveIsObeyed)
{
    Start(SeatingScenario() + QStringLiteral("expect MsgPlayerStatus seat=1 v3=0\nwait-close\nhold\n"));
    WaitSeated();
    h.Lobby().Write(QStringLiteral("order-leave"));
    EXPECT_TRUE(h.Lobby().WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral("wait-close")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
}

TEST_F(LobbyMessages, AMessageFromAnotherWindowIsIgnored)
{
    Start(SeatingScenario() + QStringLiteral("hold\n"));
    WaitSeated();
    h.Lobby().Write(QStringLiteral("post-from-other 0x400"));
    h.Lobby().Write(QStringLiteral("busy"));
    ASSERT_TRUE(h.Lobby().WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
    // The order from the other window came first and left nothing behind.
    EXPECT_EQ(h.Lobby().CountLines(QStringLiteral("recv 0x400")), 1);
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("recv MsgPlayerStatus")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("connection closed")));
}

// A lobby that finds one of the client's pop-ups first, which carry the same
// pid and class as the main window, reaches the table through it: each of
// the four messages, posted to the settlement board.
TEST_F(LobbyMessages, EachMessageToABoardReachesTheTable)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool (scripts/deps)";
    Start(SeatingScenario() + QStringLiteral("expect MsgPlayerStatus seat=1 v0=0 v3=0\nwait-close\naccept\n") +
          kLoginFrame + kAccept + QStringLiteral("expect MsgPlayerStatus v0=0 v3=0\nwait-close\nhold\n"));
    WaitSeated();
    const auto xdotool = [&](const QStringList& args) {
        return RunTool(QStringLiteral("xdotool"), args, h.Environment());
    };
    const QString pid = QString::number(h.Client().Pid());
    QString table;
    // By class and title: Qt's client leader has the title but no class.
    for (const QString& id : xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"), pid,
                                      QStringLiteral("--class"), QStringLiteral("^jichuan-mahjong$")})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (xdotool({QStringLiteral("getwindowname"), id}) == QStringLiteral("霁川麻将"))
            table = id;
    ASSERT_FALSE(table.isEmpty());
    // 战绩 shows the board.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, QStringLiteral("675"),
             QStringLiteral("746"), QStringLiteral("click"), QStringLiteral("1")});
    QString board;
    ASSERT_TRUE(WaitUntil([&] {
        board = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), pid, QStringLiteral("--name"), QStringLiteral("^战绩板$")});
        return !board.isEmpty();
    }, 5000));
    const auto postToBoard = [&](int message) {
        h.Lobby().Write(QStringLiteral("post-to %1 0x%2").arg(board).arg(message, 0, 16));
    };
    const auto lobbyGot = [&](const char* line, int count) {
        return WaitUntil([&] { return h.Lobby().CountLines(QString::fromLatin1(line)) == count; }, 10000);
    };

    postToBoard(0x465);  // busy?
    EXPECT_TRUE(lobbyGot("recv 0x400 0x0 0x0", 1)) << "free";
    postToBoard(0x303);  // leave, please
    EXPECT_TRUE(lobbyGot("recv 0x400 0x0 0x0", 2));
    ASSERT_TRUE(h.Server().WaitForLine(QStringLiteral(": wait-close")));
    postToBoard(0x16);  // enter
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral("connection 2")));
    EXPECT_TRUE(lobbyGot("recv 0x303", 2)) << "online again";
    postToBoard(0x400);  // leave now
    EXPECT_TRUE(lobbyGot("recv 0x400 0x0 0x0", 3));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": hold")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")))
        << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(h.Client().HasLine(QStringLiteral("Unhandled client message")));
}

// Open descriptors and resident memory of a process.
int openFiles(qint64 pid) { return static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).count()) - 2; }

// The descriptors a process keeps once a socket it just closed is gone: the
// fewest seen over half a second (a closing socket holds one for a moment).
int settledOpenFiles(qint64 pid)
{
    int fewest = openFiles(pid);
    QElapsedTimer t;
    t.start();
    WaitUntil([&] {
        fewest = std::min(fewest, openFiles(pid));
        return t.elapsed() > 500;
    }, 1000);
    return fewest;
}

long residentKiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

TEST_F(LobbyMessages, TwoHundredEntriesAndLeavesLeakNothing)
{
    constexpr int kCycles = 200;
    QString scenario;
    for (int i = 0; i < kCycles; ++i)
        scenario += QStringLiteral("accept\n") + kLoginFrame + kAccept +
                    QStringLiteral("expect MsgPlayerStatus v3=0\nwait-close\n");
    Peer& client = Start(scenario + QStringLiteral("hold\n"));
    int filesAtTen = 0;
    long memoryAtTen = 0;
    for (int i = 1; i <= kCycles; ++i) {
        ASSERT_TRUE(WaitUntil([&] { return h.Lobby().CountLines(QStringLiteral("recv 0x303")) == i; }, 10000))
            << "cycle " << i << " did not log in";
        h.Lobby().Write(QStringLiteral("order-leave"));
        ASSERT_TRUE(WaitUntil([&] { return h.Lobby().CountLines(QStringLiteral("recv 0x400")) == i; }, 10000))
            << "cycle " << i << " did not leave";
        if (i == 10) {
            filesAtTen = settledOpenFiles(client.Pid());
            memoryAtTen = residentKiB(client.Pid());
        }
        if (i < kCycles)
            h.Lobby().Write(QStringLiteral("enter"));
    }
    const int files = settledOpenFiles(client.Pid());
    const long memory = residentKiB(client.Pid());
    std::printf("soak: open files %d after 10 cycles, %d after %d; resident %ld KiB after 10, %ld KiB after %d\n",
                filesAtTen, files, kCycles, memoryAtTen, memory, kCycles);
    // A leak per cycle would show 190 more; one or two descriptors that Qt or
    // the sound library open on first need under load are not one.
    EXPECT_LE(files, filesAtTen + 2);
    EXPECT_LE(memory, memoryAtTen + 2048);
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
}

} // namespace
} // namespace jc::systemtest
