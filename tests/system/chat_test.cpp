// Chat on the real client under Xvfb: a line typed with real key presses
// reaches the scripted server, a line from the server shows in the system
// list, and the chat history window opens over the table.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

QString chatScenario()
{
    QFile f(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/chat.scn"));
    f.open(QIODevice::ReadOnly);
    return SeatingScenario() + QString::fromUtf8(f.readAll());
}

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

TEST_F(ChatAtTheTable, ATypedLineGoesOutAndTheServersLinesShow)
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
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, QStringLiteral("420"), QStringLiteral("748"),
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("hello")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    // The scripted server matched the frame and sent the line back.
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": send MsgChat seat=1"), 15000));
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("chat\t你说道： hello")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));

    // A click on the table gives it the focus; Alt then C opens the history.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, QStringLiteral("512"), QStringLiteral("300"),
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt"), QStringLiteral("c")});
    EXPECT_TRUE(WaitUntil([&] { return !windowNamed(client.Pid(), QStringLiteral("聊天")).isEmpty(); }, 5000));
    const QString shots = qEnvironmentVariable("JICHUAN_SHOT_DIR");
    if (!shots.isEmpty()) {
        WaitUntil([] { return false; }, 500);  // the window's first paint
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     shots + QStringLiteral("/chat-history.png")});
    }
    // The small area beside the chat box toggles it away again.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, QStringLiteral("606"), QStringLiteral("710"),
             QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(WaitUntil([&] { return windowNamed(client.Pid(), QStringLiteral("聊天")).isEmpty(); }, 5000));
    EXPECT_TRUE(client.Running());
}

} // namespace
} // namespace jc::systemtest
