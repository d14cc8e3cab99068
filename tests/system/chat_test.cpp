// Chat on the real client under Xvfb: a line typed with real key presses
// reaches the scripted server, a line from the server shows in the system
// list, and the chat history window opens over the table with its lines.
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

QString chatScenario() { return SeatingScenario() + ScenarioText(QStringLiteral("chat.scn")); }

// Runs xdotool with the arguments; its standard output, trimmed.
QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The client's visible top-level window whose title starts with the given
// one (Qt adds the program's name after a pop-up's caption), or empty.
QString windowNamed(qint64 pid, const QString& title)
{
    const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                     QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids)
        if (xdotool({QStringLiteral("getwindowname"), id}).startsWith(title))
            return id;
    return QString();
}

// A design point of the table on this screen: the client lays out at 1024x768
// only on a screen of that size, else at 0.78125.
QStringList at(int x, int y)
{
    const bool design = xdotool({QStringLiteral("getdisplaygeometry")}) == QLatin1String("1024 768");
    const double s = design ? 1.0 : 0.78125;
    return {QString::number(std::lround(x * s)), QString::number(std::lround(y * s))};
}

class ChatAtTheTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
        ASSERT_FALSE(xdotool({QStringLiteral("version")}).isEmpty()) << "xdotool is missing (scripts/deps)";
    }
    ClientHarness h;
};

TEST_F(ChatAtTheTable, TypedAndReceivedLinesAndTheHistoryWindow)
{
    h.StartLobby();
    ASSERT_GT(h.StartServer(chatScenario()), 0);
    Peer& client = h.StartClient(h.DirectLine());
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("window\tmaximized"), 15000));

    // bob's line in the system list.
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("chat\t[贵宾]小红说道： 大家好"), 20000));

    QString table;
    ASSERT_TRUE(WaitUntil([&] { return !(table = windowNamed(client.Pid(), QStringLiteral("霁川麻将"))).isEmpty(); }, 10000));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), table});
    // Into the chat box at the bottom of the table, then real key presses.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, at(420, 748)[0], at(420, 748)[1],
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("hello")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    // The scripted server matched the frame and sent the line back.
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": send MsgChat seat=1"), 15000));
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("chat\t你说道： hello")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));

    // A click on the table gives it the focus; Alt then C opens the history.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, at(512, 300)[0], at(512, 300)[1],
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt"), QStringLiteral("c")});
    EXPECT_TRUE(WaitUntil([&] { return !windowNamed(client.Pid(), QStringLiteral("聊天")).isEmpty(); }, 5000));
    const QString shots = qEnvironmentVariable("JICHUAN_SHOT_DIR");
    if (!shots.isEmpty()) {
        WaitUntil([] { return false; }, 500);  // the window's first paint
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     shots + QStringLiteral("/chat-history.png")});
    }
    // Alt then C in its list hides it again.
    const QString talk = windowNamed(client.Pid(), QStringLiteral("聊天"));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), talk});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), talk, QStringLiteral("100"), QStringLiteral("80"),
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt"), QStringLiteral("c")});
    EXPECT_TRUE(WaitUntil([&] { return windowNamed(client.Pid(), QStringLiteral("聊天")).isEmpty(); }, 5000));

    // The small area beside the chat box shows it again.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, at(606, 710)[0], at(606, 710)[1],
             QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(WaitUntil([&] { return !windowNamed(client.Pid(), QStringLiteral("聊天")).isEmpty(); }, 5000));
    EXPECT_TRUE(client.Running());
}

TEST_F(ChatAtTheTable, TheHistoryOpensWithEveryLineOfAShortHistory)
{
    const QStringList lines = {QStringLiteral("[贵宾]小红说道： 大家好"), QStringLiteral("[元老]阿梅说道： 你好"),
                               QStringLiteral("[新人]老张说道： 开始吧")};
    QString scenario = SeatingScenario();
    for (int i = 0; i < 3; ++i)
        scenario += QStringLiteral("send MsgChat seat=%1 text@16=\"%2\"\n").arg(2 << i).arg(lines[i]);
    h.StartLobby();
    ASSERT_GT(h.StartServer(scenario + QStringLiteral("hold\n")), 0);
    Peer& client = h.StartClient(h.DirectLine());
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("chat\t") + lines[2], 20000));

    // The area beside the chat box opens the history.
    QString table;
    ASSERT_TRUE(WaitUntil([&] { return !(table = windowNamed(client.Pid(), QStringLiteral("霁川麻将"))).isEmpty(); }, 10000));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, at(606, 710)[0], at(606, 710)[1],
             QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("chat window\tshown"), 5000));
    QString shown;
    for (const QString& l : h.Trace())
        if (l.startsWith(QLatin1String("chat window\tshown")))
            shown = l;
    // Three lines are less than a page: all of them, the oldest at the top.
    EXPECT_EQ(shown.toStdString(), (QStringLiteral("chat window\tshown\t") + lines.join(QLatin1Char('\t'))).toStdString());
}

} // namespace
} // namespace jc::systemtest
