// Chat on the real client under Xvfb: a line typed with real key presses
// reaches the scripted server, a line from the server shows in the system
// list, the chat history window opens over the table, and lines of the
// history's full width show whole in it, and a short history shows all its
// lines.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <cmath>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

QString chatScenario() { return SeatingScenario() + ScenarioText(QStringLiteral("chat.scn")); }

// Runs xdotool with the arguments; its standard output, trimmed.
QString xdotool(const QStringList& args) { return RunTool(QStringLiteral("xdotool"), args); }

// The client's visible top-level window whose title starts with the given
// one, or empty.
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

// The history list's place in its window and its colours.
const QRect kHistoryList(8, 16, 305, 158);
bool IsText(QRgb pixel) { return qGreen(pixel) > 100; }  // light text on the dark brown panel

// The left and right ends of the text in each band of rows that holds text.
std::vector<std::pair<int, int>> TextLines(const QImage& list)
{
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = 0; y < list.height(); ++y) {
        int left = list.width(), right = -1;
        for (int x = 0; x < list.width(); ++x)
            if (IsText(list.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine)
            lines.emplace_back(left, right);
        inLine = true;
        lines.back().first = std::min(lines.back().first, left);
        lines.back().second = std::max(lines.back().second, right);
    }
    return lines;
}

TEST_F(ChatAtTheTable, LinesOfFortyFiveColumnsShowWholeInTheHistory)
{
    // Each as one line of the history: the wrap starts a new one only after the 45th column.
    const QString lines[] = {
        QString(45, QLatin1Char('W')),
        QStringLiteral("012345678901234567890123456789012345678901234"),
        QStringLiteral("Mahjong at nine? MMMM mmmm WWWW, bring coins!"),
    };
    QString scenario = SeatingScenario();
    for (const QString& line : lines) {
        ASSERT_EQ(line.size(), 45);
        scenario += QStringLiteral("send MsgChat seat=2 text@16=\"%1\"\n").arg(line);
    }
    h.StartLobby();
    ASSERT_GT(h.StartServer(scenario + QStringLiteral("hold\n")), 0);
    Peer& client = h.StartClient(h.DirectLine());
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("window\tmaximized"), 15000));
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("chat\t") + lines[2], 20000));

    QString table;
    ASSERT_TRUE(WaitUntil([&] { return !(table = windowNamed(client.Pid(), QStringLiteral("霁川麻将"))).isEmpty(); }, 10000));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), table});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), table, at(512, 300)[0], at(512, 300)[1],
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt"), QStringLiteral("c")});
    QString talk;
    ASSERT_TRUE(WaitUntil([&] { return !(talk = windowNamed(client.Pid(), QStringLiteral("聊天"))).isEmpty(); }, 5000));
    int x = -1, y = -1;
    for (const QString& l : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), talk}).split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("X=")))
            x = l.mid(2).toInt();
        else if (l.startsWith(QLatin1String("Y=")))
            y = l.mid(2).toInt();
    }
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);

    // The history shows its last line at the top; two turns of the wheel up bring
    // the other two into view.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), talk, QStringLiteral("100"), QStringLiteral("80"),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("4")});
    // Once the window has painted its three lines.
    QImage list;
    std::vector<std::pair<int, int>> shown;
    WaitUntil([&] {
        list = QGuiApplication::primaryScreen()
                   ->grabWindow(0, x + kHistoryList.x(), y + kHistoryList.y(), kHistoryList.width(), kHistoryList.height())
                   .toImage();
        shown = TextLines(list);
        return shown.size() == 3;
    }, 5000);
    const QString shots = qEnvironmentVariable("JICHUAN_SHOT_DIR");
    if (!shots.isEmpty())
        list.save(shots + QStringLiteral("/chat-history-columns.png"));
    ASSERT_EQ(shown.size(), 3u);
    // Every line is as wide as the others, and ends well inside the list:
    // two columns and more to spare before its right edge.
    const int column = (shown[0].second - shown[0].first) / 45;
    for (const auto& [left, right] : shown) {
        EXPECT_LE(left, 4);
        EXPECT_NEAR(right - left, shown[0].second - shown[0].first, column);
        EXPECT_LT(right + 2 * column, kHistoryList.width()) << right;
    }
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
