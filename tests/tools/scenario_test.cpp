// The scripted game server: scenario parsing, frame building byte for byte,
// the report, and the runner against a real client socket on loopback.
#include "game_server/frame_fields.h"
#include "game_server/frame_report.h"
#include "game_server/scenario.h"
#include "game_server/scenario_runner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using jc::MsgFrame;
using namespace jc::peer;

// Copies the frame out as FrameSize chars, so tests can slice it with left() and mid() and print
// it as hex.
QByteArray bytesOf(const MsgFrame& f) { return QByteArray(reinterpret_cast<const char*>(f.data()), jc::FrameSize); }

// The inverse of bytesOf. The count is fixed and the length of b is not looked at, so b must hold
// at least FrameSize bytes.
MsgFrame frameOf(const QByteArray& b)
{
    MsgFrame f{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(b.constData()), jc::FrameSize, f.begin());
    return f;
}

// The bytes the one send line of a scenario writes.
QByteArray sentBytes(const QString& sendLine)
{
    const Scenario s = ParseScenario(sendLine);
    // A failed EXPECT does not stop the function. With no step at all the at(0) below throws, and
    // with a step of another kind std::get throws, so a wrong line fails the test instead of
    // yielding bytes.
    EXPECT_EQ(s.steps.size(), 1u);
    return std::get<WriteStep>(s.steps.at(0).action).bytes;
}

// A frame as the client writes it: code in bytes 2..3, then the patches.
QByteArray clientFrame(int code, std::initializer_list<std::pair<int, QByteArray>> patches = {})
{
    // Starts from all zeros, so any byte that no patch names is 0. A code such as 0x0120 is stored
    // high byte first, as 01 20.
    QByteArray f(jc::FrameSize, '\0');
    f[2] = static_cast<char>(code >> 8);
    f[3] = static_cast<char>(code & 0xFF);
    // Patches go in by list order, so a later one wins where two overlap. Each must lie inside the
    // frame: replace() past the end would lengthen the array. A plain literal stops at its first 0
    // byte, so bytes that include a zero need an explicit length.
    for (const auto& [offset, bytes] : patches)
        f.replace(offset, bytes.size(), bytes);
    return f;
}

// The account has 16 bytes, 16 to 31, before the password starts at 32. A longer account would be
// partly overwritten, since the password patch is applied second.
QByteArray loginFrame(const QByteArray& account, const QByteArray& password)
{
    return clientFrame(jc::MsgLogin, {{16, account}, {32, password}});
}

// Lets the event loop run until done() holds or ms pass; sleeps only while
// no event is due.
bool waitUntil(const std::function<bool()>& done, int ms = 5000)
{
    // The timer does two jobs: it marks the deadline by going inactive, and its firing is an event
    // that wakes the loop below. Without it a wait on a silent socket would block for good.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(ms);
    QEventLoop loop;
    // done() is asked before the deadline, so a condition that already holds returns true without
    // running the loop, and one that comes true in the same pass as the timeout still counts as
    // met.
    while (!done()) {
        if (!deadline.isActive())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

TEST(ScenarioParse, ReadsEveryCommand)
{
    const Scenario s = ParseScenario(QStringLiteral(
        "# a comment\n"
        "\n"
        "timeout 2500\n"
        "accept\n"
        "ignore MsgKeepAlive   # trailing comment\n"
        "expect-login account=\"alice\" password=\"pw\" timeout=700\n"
        "send MsgLogin v1=8 \\\n"
        "     v3=1\n"
        "split 100 gap=5\n"
        "join {\n"
        "  send 3 seat=1\n"
        "  raw 00 01\n"
        "}\n"
        "skip 24\n"
        "expect MsgDiscard seat=4 v3=0x4015\n"
        "expect-any-of MsgClaim MsgDiscard\n"
        "unignore MsgKeepAlive\n"
        "pause 20\n"
        "close timeout=30\n"
        "wait-close\n"
        "hold\n"));
    // The comment, the blank line and timeout yield no step, and split, join and its body fold
    // into a single write, which leaves 13.
    ASSERT_EQ(s.steps.size(), 13u);

    // The 2500 comes from the timeout line above accept. wait-close further down gets the same
    // default, while expect-login and close carry their own 700 and 30.
    EXPECT_EQ(std::get<AcceptStep>(s.steps[0].action).timeoutMs, 2500);
    EXPECT_EQ(s.steps[0].line, 4);
    EXPECT_EQ(std::get<FilterStep>(s.steps[1].action).mode, FilterStep::Mode::Ignore);
    EXPECT_EQ(std::get<FilterStep>(s.steps[1].action).code, jc::MsgKeepAlive);

    const auto& login = std::get<ExpectStep>(s.steps[2].action);
    EXPECT_EQ(login.codes, std::vector<int>{jc::MsgLogin});
    EXPECT_EQ(login.timeoutMs, 700);
    // The kept source text is used in messages, so it must not hold the password value. The
    // keyword "password" does not contain "pw", so the search can hit nothing but the value.
    EXPECT_FALSE(s.steps[2].source.contains(QStringLiteral("pw"))) << s.steps[2].source.toStdString();

    const auto& reply = std::get<WriteStep>(s.steps[3].action);
    EXPECT_EQ(s.steps[3].line, 7);  // a continued command keeps its first line
    EXPECT_EQ(reply.bytes.size(), jc::FrameSize);
    // A chunk of 0 stands for a write that no split precedes.
    EXPECT_EQ(reply.chunk, 0);

    const auto& joined = std::get<WriteStep>(s.steps[4].action);
    // One frame of 272 bytes plus the two raw bytes make a single run of 274, to be cut by the
    // split in front of it. The step reports the line of join, not that of split.
    EXPECT_EQ(joined.bytes.size(), jc::FrameSize + 2);
    EXPECT_EQ(joined.chunk, 100);
    EXPECT_EQ(joined.gapMs, 5);
    EXPECT_EQ(s.steps[4].line, 10);

    // skip and ignore share one step type and differ by mode: SkipOnce for skip, Ignore for a
    // filter that lasts until unignore.
    EXPECT_EQ(std::get<FilterStep>(s.steps[5].action).mode, FilterStep::Mode::SkipOnce);
    EXPECT_EQ(std::get<ExpectStep>(s.steps[6].action).checks.size(), 2u);
    EXPECT_EQ(std::get<ExpectStep>(s.steps[7].action).codes, (std::vector<int>{jc::MsgClaim, jc::MsgDiscard}));
    EXPECT_EQ(std::get<FilterStep>(s.steps[8].action).mode, FilterStep::Mode::Unignore);
    EXPECT_EQ(std::get<PauseStep>(s.steps[9].action).ms, 20);
    EXPECT_EQ(std::get<CloseStep>(s.steps[10].action).timeoutMs, 30);
    EXPECT_EQ(std::get<WaitCloseStep>(s.steps[11].action).timeoutMs, 2500);
    EXPECT_TRUE(std::holds_alternative<HoldStep>(s.steps[12].action));
}

TEST(ScenarioParse, ErrorsNameTheLine)
{
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // The values sit just past a limit where there is one: 256 for one byte, -32769 for two, and
    // u64@265, whose 8 bytes would end at 273 in a 272-byte frame. "小明x" is 2 + 2 + 1 = 5 bytes in
    // GBK, one more than its field of 4. A split followed by the wrong command is reported at that
    // command, but a split at the end of the text at its own line, and an unclosed join at the
    // line that opened it.
    const Case cases[] = {
        {"accept\nsned MsgLogin\n", 2, "unknown command 'sned'"},
        {"send MsgNothing\n", 1, "'MsgNothing' is neither"},
        {"send 70000\n", 1, "neither a message name"},
        {"\n\nsend MsgLogin v4=1\n", 3, "unknown field 'v4'"},
        {"send MsgLogin b5=256\n", 1, "does not fit 1 bytes"},
        {"send MsgLogin v0=-32769\n", 1, "does not fit 2 bytes"},
        {"send MsgLogin u64@265=1\n", 1, "run past the end"},
        {"send MsgLogin bytes@16=0g\n", 1, "not hex"},
        {"send MsgLogin text@16=\"abc\n", 1, "no closing quote"},
        {"send MsgLogin text@16=\"小\"latin1\n", 1, "cannot be written as latin1"},
        {"send MsgLogin text@112:16=\"a小\"paired\n", 1, "cannot be written as paired"},
        {"send MsgLogin text@16:4=\"小明x\"\n", 1, "more than its field"},
        {"send MsgLogin text@16=\"x\"utf8\n", 1, "unknown encoding"},
        {"split 10\npause 5\n", 2, "must be followed by send"},
        {"accept\nsplit 10\n", 2, "not followed by send"},
        {"join {\n send MsgLogin\n", 1, "join { is not closed"},
        {"join {\n pause 3\n}\n", 2, "only send and raw"},
        {"}\n", 1, "} without join"},
        {"raw 0\n", 1, "raw needs hex bytes"},
        {"pause soon\n", 1, "is not a whole number"},
        {"expect-login password=\"x\"\n", 1, "needs account="},
        {"accept later\n", 1, "unexpected 'later'"},
    };
    for (const Case& c : cases) {
        try {
            // The table holds Chinese text, so the bytes are decoded as UTF-8.
            ParseScenario(QString::fromUtf8(c.text));
            // ADD_FAILURE records the failure and goes on, so one text that parses by mistake does
            // not hide the cases after it.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            const std::string what = e.what();
            // rfind with start position 0 can match at the very beginning and nowhere else, so
            // this is a starts-with test for the "line N: " prefix.
            EXPECT_EQ(what.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.text << " -> " << what;
        }
    }
}

TEST(ScenarioParse, BadPasswordNeverShowsInTheError)
{
    try {
        // The last character has no single-byte form, so the value is refused. The plain part
        // before it is what a message quoting the token would give away.
        ParseScenario(QStringLiteral("expect-login account=\"a\" password=\"s3cr小\"\n"));
        FAIL() << "a password that is not single-byte text parsed";
    } catch (const ScenarioError& e) {
        // Looks for the ASCII part of the password, which would turn up however the message
        // rendered the last character.
        EXPECT_EQ(std::string(e.what()).find("s3cr"), std::string::npos) << e.what();
    }
}

TEST(FrameBuilding, LoginReplyIsByteExact)
{
    const QByteArray f = sentBytes(QStringLiteral("send MsgLogin v1=0x1C v3=1 text@16=\"http://x.cn/b\""));
    // The expected frame is built by hand rather than with clientFrame, so every byte that is not
    // set here is also checked to be zero.
    QByteArray want(jc::FrameSize, '\0');
    want[3] = 18;
    // v1 covers bytes 10 and 11 and v3 bytes 14 and 15, high byte first. Small values therefore
    // show in the second byte of each pair.
    want[11] = 0x1C;
    want[15] = 1;
    want.replace(16, 13, "http://x.cn/b");
    // Comparing hex strings makes a failure readable, since raw frames are mostly zero bytes.
    EXPECT_EQ(f.toHex().toStdString(), want.toHex().toStdString());
}

TEST(FrameBuilding, FieldsLandAtTheirOffsets)
{
    // Mixes both byte orders on purpose: the v fields and be16 are big-endian, the u16, u32 and
    // u64 fields little-endian. Two fields also overlap at byte 86 to pin down the order of
    // writing.
    const QByteArray f = sentBytes(QStringLiteral(
        "send 0x0120 b5=7 seat=0x38 b7=255 v0=300 v2=-2 "
        "u8@64=1 u16@66=0x0102 u32@152=0x01020304 u64@80=10000 be16@86=3 u64@88=-1 "
        "bytes@200=cafe text@16:32=\"小明a\" text@72:8=\"杭州\"paired text@168=\"\xE9\"latin1"));
    const auto at = [&](int off, int len) { return f.mid(off, len).toHex().toStdString(); };
    // Read in pairs: code 01 20, byte 4 zero, b5 07, seat 38, b7 ff, then v0 = 300 as 012c, v1
    // unset, v2 = -2 as fffe in two's complement, and v3 unset.
    EXPECT_EQ(at(0, 16), "00000120000738ff012c0000fffe0000");  // code high byte in 2, values big-endian
    EXPECT_EQ(at(16, 6), "d0a1c3f76100");                      // GBK 小明 then ASCII
    // u8@64 gives 01, byte 65 stays 00, and 0x0102 at 66 is stored low byte first as 02 01.
    EXPECT_EQ(at(64, 4), "01000201");
    EXPECT_EQ(at(72, 5), "babcd6dd00");
    // 10000 is 0x2710, so the u64 starts with 10 27 and its upper bytes are zero. The big-endian 3
    // then replaces bytes 86 and 87 with 00 03.
    EXPECT_EQ(at(80, 8), "1027000000000003");  // be16@86 comes later and wins
    EXPECT_EQ(at(88, 8), "ffffffffffffffff");
    EXPECT_EQ(at(152, 4), "04030201");
    // The character is one byte in latin1. The 00 after it shows that no second byte was written.
    EXPECT_EQ(at(168, 2), "e900");
    EXPECT_EQ(at(200, 3), "cafe00");
}

TEST(FrameChecks, TextsWantTheirEndAndFieldsTheirBytes)
{
    const MsgFrame f = frameOf(clientFrame(jc::MsgDiscard, {{6, "\x04"}, {14, QByteArray("\x40\x15", 2)},
                                                           {16, "alicex"}}));
    // Runs one token through the same parser that expect uses and returns nullopt on a match,
    // which is what the EXPECT_FALSE lines below test for.
    const auto mismatch = [&](const char* token) { return FindMismatch(f, {ParseField(QString::fromUtf8(token))}); };
    EXPECT_FALSE(mismatch("seat=4"));
    EXPECT_FALSE(mismatch("v3=0x4015"));
    EXPECT_FALSE(mismatch("text@16=\"alicex\""));
    // With width 5 the text fills the field, so the byte after it belongs to something else and is
    // not compared, although the frame goes on with an x there.
    EXPECT_FALSE(mismatch("text@16:5=\"alice\""));  // fills its field: no end needed
    // Without a width the terminator is part of the comparison, so six bytes are shown on each
    // side: 78 is the x where 00 was wanted. value_or turns an unexpected match into an empty
    // string, which fails with a readable message.
    EXPECT_EQ(mismatch("text@16=\"alice\"").value_or(QString()).toStdString(),
              "text@16 is 616c69636578, expected 616c69636500");
    EXPECT_EQ(mismatch("v3=0x4016").value_or(QString()).toStdString(), "v3 is 4015, expected 4016");
}

TEST(FrameReport, DescribesAFrameAndHidesThePassword)
{
    const MsgFrame discard = frameOf(clientFrame(jc::MsgDiscard, {{6, "\x04"}, {14, QByteArray("\x40\x15", 2)}}));
    // 0x4015 prints in hex because it is not below 256, and the payload is empty because bytes 16
    // and up are all zero.
    EXPECT_EQ(DescribeFrame(discard).toStdString(), "recv MsgDiscard seat=4 b5=0 b7=0 v=[0,0,0,0x4015] payload=");

    // A code without a catalogue name prints as its number. Byte 9 is the low half of v0, hence 5.
    // The payload keeps the four zero bytes 16 to 19 in front of 01 02 and drops the zeros after
    // them, so offsets can still be counted from the start.
    const MsgFrame odd = frameOf(clientFrame(77, {{0, "\x09"}, {9, "\x05"}, {20, "\x01\x02"}}));
    EXPECT_EQ(DescribeFrame(odd).toStdString(), "recv 77 seat=0 b5=0 b7=0 v=[5,0,0,0] payload=000000000102 b0=9");

    const MsgFrame login = frameOf(loginFrame("alice", "hunter2"));
    const std::string line = DescribeFrame(login).toStdString();
    // The payload shows bytes 16 to 31 in full, 5 of account and 11 of zero, and one ** for
    // everything from byte 32. The zeros are kept here because the masked part follows.
    EXPECT_EQ(line, "recv MsgLogin seat=0 b5=0 b7=0 v=[0,0,0,0] payload=616c6963650000000000000000000000**");

    // The two passwords share "hunter" and differ in the last letter, so a message that printed
    // either the received or the expected bytes would contain the hex searched for below.
    const auto pw = ParseField(QStringLiteral("text@32=\"hunter3\"latin1"));
    const std::string why = FindMismatch(login, {pw}).value_or(QString()).toStdString();
    EXPECT_EQ(why.find(QByteArray("hunter").toHex().toStdString()), std::string::npos) << why;
    // Requires the mask itself, so that an empty message, as from a wrongful match, does not pass
    // the check above unnoticed.
    EXPECT_NE(why.find("**"), std::string::npos) << why;
}

// The runner against a client socket of the test, both in this thread's
// event loop.
class RunnerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Sockets and timers need an application object, and a process may have just one, so it is
        // created when none exists yet. QCoreApplication keeps using argc and argv for its whole
        // life, which is why they are static.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_tools";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    RunnerTest()
    {
        // Collects whatever arrives, in order. A frame may come in several pieces, so tests wait
        // on the total size and not on the number of signals.
        QObject::connect(&client, &QTcpSocket::readyRead, [this] { clientGot += client.readAll(); });
    }

    // Starts a runner on the scenario and connects the client to it.
    void start(const QString& text, bool connectClient = true, bool holdAtEnd = false)
    {
        // A second call replaces the runner but does not reset finished, finishedOk, clientGot or
        // traced. A test that starts several runs clears what it relies on first.
        runner = std::make_unique<ScenarioRunner>(ParseScenario(text));
        runner->SetHoldAtEnd(holdAtEnd);
        runner->SetTrace([this](const QString& line) { traced << line; });
        QString error;
        // Port 0 lets the system pick a free port, so runs side by side do not collide; Port()
        // then tells the client where to go. A failed ASSERT leaves start() alone, not the test
        // that called it.
        ASSERT_TRUE(runner->Listen(0, &error)) << error.toStdString();
        ASSERT_NE(runner->Port(), 0);
        // Connected before Start(), so that the end of a very short run is not missed.
        QObject::connect(runner.get(), &ScenarioRunner::finished, [this](bool ok) {
            finished = true;
            finishedOk = ok;
        });
        runner->Start();
        if (connectClient) {
            client.connectToHost(QHostAddress::LocalHost, runner->Port());
            // Both ends live in this thread, so nothing moves until the event loop runs. The wait
            // completes the client's connection and gives the runner its turns as well.
            ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
        }
    }

    void send(const QByteArray& bytes)
    {
        // flush() hands over what the socket will take at once instead of leaving it for the next
        // pass of the event loop. An empty array sends nothing, which the timeout cases rely on.
        client.write(bytes);
        client.flush();
    }

    bool waitFinished(int ms = 5000) { return waitUntil([&] { return finished; }, ms); }

    std::string report() const { return runner->Report().toStdString(); }

    QTcpSocket client;
    QByteArray clientGot;
    std::unique_ptr<ScenarioRunner> runner;
    bool finished = false;
    bool finishedOk = false;
    QStringList traced;
};

TEST_F(RunnerTest, SplitAndJoinDeliverTheSameBytes)
{
    // Covers an unsplit write, a split over joined frames and a split over raw bytes. The trailing
    // wait-close keeps the run open until the client has checked what it got.
    start(QStringLiteral("accept\n"
                         "send MsgLogin v3=1\n"
                         "split 100\n"
                         "join {\n"
                         "  send MsgSeatName seat=1 text@16=\"bob\"\n"
                         "  send MsgDraw seat=2 v3=0x15\n"
                         "}\n"
                         "split 7 gap=1\n"
                         "raw 00 01 02 03 04 05 06 07 08 09\n"
                         "wait-close\n"));
    QByteArray want = sentBytes(QStringLiteral("send MsgLogin v3=1"));
    want += sentBytes(QStringLiteral("send MsgSeatName seat=1 text@16=\"bob\""));
    want += sentBytes(QStringLiteral("send MsgDraw seat=2 v3=0x15"));
    want += QByteArray::fromHex("00010203040506070809");

    // Waits for at least the wanted size, so surplus bytes that came along show up in the
    // comparison that follows.
    ASSERT_TRUE(waitUntil([&] { return clientGot.size() >= want.size(); })) << clientGot.size();
    EXPECT_EQ(clientGot.toHex().toStdString(), want.toHex().toStdString());
    // The first send goes out whole as 272. The joined pair is 544 bytes, five chunks of 100 and a
    // rest of 44, so a chunk may span the border between two frames. The 10 raw bytes become 7 and
    // 3.
    EXPECT_EQ(runner->WriteSizes(), (std::vector<int>{272, 100, 100, 100, 100, 100, 44, 7, 3}));

    client.disconnectFromHost();
    ASSERT_TRUE(waitFinished());
    EXPECT_TRUE(finishedOk) << report();
    // The client sent nothing, so the report holds the verdict and no recv line.
    EXPECT_EQ(report(), "ok\n");
}

TEST_F(RunnerTest, ExpectationsPassAndTheReportListsEveryFrame)
{
    start(QStringLiteral("ignore MsgKeepAlive\n"
                         "accept\n"
                         "expect-login account=\"alice\" password=\"hunter2\"\n"
                         "send MsgLogin v1=8 v3=1\n"
                         "expect MsgDiscard seat=4 v3=0x4015\n"
                         "expect-any-of MsgClaim MsgPlayerStatus\n"
                         "wait-close\n"));
    send(loginFrame("alice", "hunter2"));
    // The reply comes after expect-login in the scenario, so its arrival shows that the login was
    // matched before more frames are sent.
    ASSERT_TRUE(waitUntil([&] { return clientGot.size() == jc::FrameSize; }));
    // Two frames in one write: the runner has to cut them apart itself. The keep-alive is ignored
    // by the expectations but still listed in the report.
    send(clientFrame(jc::MsgKeepAlive, {{6, "\x04"}}) +
         clientFrame(jc::MsgDiscard, {{6, "\x04"}, {14, QByteArray("\x40\x15", 2)}}));
    // A frame cut in two on the wire still counts once.
    const QByteArray status = clientFrame(jc::MsgPlayerStatus, {{6, "\x04"}, {15, "\x01"}});
    send(status.left(100));
    // Login, keep-alive and discard make 3; the first 100 bytes of the status frame must not count
    // as a fourth.
    ASSERT_TRUE(waitUntil([&] { return runner->Received().size() == 3; }));
    // The other 172 bytes complete the frame, and the 5 extra ones start another that is never
    // finished. They appear in the report as a partial frame without failing the run.
    send(status.mid(100) + QByteArray(5, '\x07'));
    ASSERT_TRUE(waitUntil([&] { return runner->Received().size() == 4; }));
    client.disconnectFromHost();

    ASSERT_TRUE(waitFinished());
    EXPECT_TRUE(finishedOk) << report();
    EXPECT_EQ(report(),
              "recv MsgLogin seat=0 b5=0 b7=0 v=[0,0,0,0] payload=616c6963650000000000000000000000**\n"
              "recv MsgKeepAlive seat=4 b5=0 b7=0 v=[0,0,0,0] payload=\n"
              "recv MsgDiscard seat=4 b5=0 b7=0 v=[0,0,0,0x4015] payload=\n"
              "recv MsgPlayerStatus seat=4 b5=0 b7=0 v=[0,0,0,1] payload=\n"
              "recv partial 5 bytes\n"
              "ok\n");
}

TEST_F(RunnerTest, FailuresNameTheLineAndWhatDiffered)
{
    struct Case {
        const char* scenario;
        QByteArray clientSends;
        const char* says;
    };
    const QByteArray discard = clientFrame(jc::MsgDiscard, {{6, "\x01"}, {14, QByteArray("\x40\x15", 2)}});
    const QByteArray keepAlive = clientFrame(jc::MsgKeepAlive, {{6, "\x01"}});
    const Case cases[] = {
        {"accept\n\nexpect MsgDiscard v3=0x4016\n", discard,
         "line 3 (expect): v3 is 4015, expected 4016 in MsgDiscard seat=1"},
        {"accept\nexpect MsgClaim\n", discard, "line 2 (expect): expected MsgClaim, got MsgDiscard seat=1"},
        {"accept\nskip MsgKeepAlive\nexpect MsgDiscard\nexpect MsgDiscard\n", discard + keepAlive + discard,
         "line 4 (expect): expected MsgDiscard, got MsgKeepAlive"},
        {"accept\nexpect-login account=\"alice\" password=\"hunter2\"\n", loginFrame("alice", "hunter3"),
         "line 2 (expect-login): password is **, expected **"},
        {"accept\nexpect-login account=\"alice\"\n", loginFrame("alicex", "pw"),
         "account is 616c69636578, expected 616c69636500"},
        {"accept\nexpect MsgDiscard timeout=40\n", {}, "line 2 (expect): timed out after 40 ms waiting for MsgDiscard"},
        {"accept\nwait-close timeout=30\n", {}, "line 2 (wait-close): timed out after 30 ms"},
    };
    for (const Case& c : cases) {
        // start() leaves the flag alone, so without this the wait below would return at once on
        // the result of the previous case.
        finished = false;
        // Drops the previous connection immediately, whatever its state, so the same socket can
        // connect again in start().
        client.abort();
        clientGot.clear();
        start(QString::fromUtf8(c.scenario));
        send(c.clientSends);
        ASSERT_TRUE(waitFinished()) << c.scenario;
        EXPECT_FALSE(finishedOk) << c.scenario;
        EXPECT_NE(runner->FailReason().toStdString().find(c.says), std::string::npos)
            << c.scenario << " -> " << runner->FailReason().toStdString();
        // The prefix is common to the password sent and the one expected, so this catches either
        // of them in hex.
        EXPECT_EQ(report().find(QByteArray("hunter").toHex().toStdString()), std::string::npos) << report();
        const std::string r = report();
        // The last "fail: line " must stand where the first "fail: " does; a second verdict would
        // pull the two positions apart.
        EXPECT_EQ(r.rfind("fail: line "), r.find("fail: ")) << r;  // one verdict, at the end
    }
}

TEST_F(RunnerTest, ClientClosingWhileAFrameIsAwaitedFails)
{
    start(QStringLiteral("accept\nexpect MsgDiscard\n"));
    // Ten bytes are too few for a frame, so MsgDiscard stays awaited when the connection ends. The
    // report must name both the leftover bytes and the step that was waiting.
    send(QByteArray(10, '\x01'));
    client.disconnectFromHost();
    ASSERT_TRUE(waitFinished());
    EXPECT_FALSE(finishedOk);
    EXPECT_EQ(report(),
              "recv partial 10 bytes\n"
              "fail: line 2 (expect): the client closed the connection while MsgDiscard was awaited\n");
}

TEST_F(RunnerTest, AcceptTimesOutWithoutAClient)
{
    // No client is connected, so accept runs into its own 30 ms limit, well inside the 5 seconds
    // that waitFinished allows.
    start(QStringLiteral("accept timeout=30\n"), false);
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(report(), "fail: line 1 (accept): timed out after 30 ms waiting for the client to connect\n");
}

TEST_F(RunnerTest, CloseEndsTheConnectionAfterTheLastBytes)
{
    // The pause after close checks that later steps still run, and end well, once the connection
    // is gone.
    start(QStringLiteral("accept\nsend MsgServerNotice text@16=\"再见\"\nclose\npause 1\n"));
    bool clientClosed = false;
    QObject::connect(&client, &QTcpSocket::disconnected, [&] { clientClosed = true; });
    ASSERT_TRUE(waitUntil([&] { return clientClosed; }));
    // Read after the disconnect was seen: the notice written right before close must have arrived
    // in full, not been cut off by it.
    EXPECT_EQ(clientGot, sentBytes(QStringLiteral("send MsgServerNotice text@16=\"再见\"")));
    ASSERT_TRUE(waitFinished());
    EXPECT_TRUE(finishedOk) << report();
}

TEST_F(RunnerTest, HoldAtTheEndLastsUntilStopped)
{
    start(QStringLiteral("accept\nsend MsgLogin v3=1\n"), true, true);
    ASSERT_TRUE(waitUntil([&] { return clientGot.size() == jc::FrameSize; }));
    // All steps are done by now, yet frames that arrive during the hold must still be received and
    // reported.
    send(clientFrame(jc::MsgKeepAlive));
    ASSERT_TRUE(waitUntil([&] { return runner->Received().size() == 1; }));
    // Without the hold the run would have ended after its last step. Stop() is what ends it, and
    // it counts as success.
    EXPECT_FALSE(finished);
    runner->Stop();
    ASSERT_TRUE(waitFinished());
    EXPECT_TRUE(finishedOk);
    EXPECT_EQ(report(), "recv MsgKeepAlive seat=0 b5=0 b7=0 v=[0,0,0,0] payload=\nok\n");
}

// One stop ends the run at any hold: the scenario's own last one, where
// --hold would add another, or one with steps after it.
TEST_F(RunnerTest, OneStopEndsTheRunAtAnyHold)
{
    for (const char* text : {"accept\nhold\n", "accept\nhold\nexpect MsgLogin\n"}) {
        SCOPED_TRACE(text);
        finished = false;
        // The line waited for below is the same in both runs, so a leftover from the first would
        // let Stop() come before the second reaches its hold.
        traced.clear();
        start(QString::fromLatin1(text), true, true);
        ASSERT_TRUE(waitUntil([&] { return traced.contains(QStringLiteral("line 2: hold")); }));
        runner->Stop();
        ASSERT_TRUE(waitFinished());
        // In the second scenario no login is ever sent, so an ok here means that the expect after
        // the hold was dropped and not waited for.
        EXPECT_TRUE(finishedOk) << report();
        EXPECT_EQ(report(), "ok\n");
        client.abort();
    }
}

TEST_F(RunnerTest, ASecondAcceptTakesTheNextConnection)
{
    start(QStringLiteral("accept\nexpect MsgKeepAlive\nwait-close\naccept\nexpect MsgLogin\n"));
    send(clientFrame(jc::MsgKeepAlive));
    client.disconnectFromHost();
    // QTcpSocket refuses connectToHost while it is still closing, so the old connection has to be
    // fully down first.
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    client.connectToHost(QHostAddress::LocalHost, runner->Port());
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    send(loginFrame("bob", "x"));
    ASSERT_TRUE(waitFinished());
    EXPECT_TRUE(finishedOk) << report();
    // The first connection gets no heading; a line with the number marks where the second begins.
    EXPECT_EQ(report(),
              "recv MsgKeepAlive seat=0 b5=0 b7=0 v=[0,0,0,0] payload=\n"
              "connection 2\n"
              "recv MsgLogin seat=0 b5=0 b7=0 v=[0,0,0,0] payload=626f6200000000000000000000000000**\n"
              "ok\n");
}

// The interactive scenario, read back field by field at the offsets of the
// profile layout.
TEST(LoginScenario, ProfilesSitAtTheirOffsets)
{
    const Scenario s = LoadScenario(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/login.scn"));
    std::vector<MsgFrame> frames;
    // A joined write holds several frames back to back, so each write is cut at every 272 bytes.
    // The writes must be whole multiples of that, because frameOf copies a full frame.
    for (const Step& step : s.steps)
        if (const auto* w = std::get_if<WriteStep>(&step.action))
            for (qsizetype off = 0; off < w->bytes.size(); off += jc::FrameSize)
                frames.push_back(frameOf(w->bytes.mid(off, jc::FrameSize)));
    ASSERT_EQ(frames.size(), 13u);  // reply, 4 waiting profiles, 4 names, 4 seated profiles

    // Code 0x12 is 18, v1 is 8 and v3 is 1.
    EXPECT_EQ(bytesOf(frames[0]).left(16).toHex().toStdString(), "00000012000000000000000800000001");

    // Removes every zero byte in the range, not just the padding at the end, which leaves the
    // plain text of a field.
    const auto text = [](const MsgFrame& f, int off, int len) {
        return QByteArray(reinterpret_cast<const char*>(f.data()) + off, len).replace('\0', "").toStdString();
    };
    // Goes from the highest byte down, as the number is stored low byte first: e9 03 followed by
    // zeros gives 3 × 256 + 233 = 1001.
    const auto u64 = [](const MsgFrame& f, int off) {
        unsigned long long v = 0;
        for (int k = 7; k >= 0; --k)
            v = v * 256 + f[off + k];
        return v;
    };
    const char* accounts[] = {"alice", "bob", "carol", "dave"};
    const char* faces[] = {"m1", "w2", "m3", "w4"};
    const int seatBits[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        const MsgFrame& waiting = frames[1 + i];
        const MsgFrame& name = frames[5 + i];
        const MsgFrame& seated = frames[9 + i];
        EXPECT_EQ(waiting[3], jc::MsgPlayerInfo);
        // The first waiting profile carries 15, which is 1 + 2 + 4 + 8, all four seat bits
        // together; the others carry 0. The seated profiles have one bit each.
        EXPECT_EQ(waiting[6], i == 0 ? 15 : 0);
        EXPECT_EQ(name[3], jc::MsgSeatName);
        EXPECT_EQ(name[6], seatBits[i]);
        EXPECT_EQ(text(name, 16, 16), accounts[i]);
        EXPECT_EQ(seated[6], seatBits[i]);
        for (const MsgFrame* f : {&waiting, &seated}) {
            EXPECT_EQ(text(*f, 168, 16), accounts[i]);
            EXPECT_EQ(text(*f, 48, 16), faces[i]);
            EXPECT_EQ((*f)[64], faces[i][0] == 'm' ? 1 : 0);
            EXPECT_EQ(u64(*f, 226), 1001u + i);
            EXPECT_GT(u64(*f, 96), 0u);
            // The lead byte of a two-byte GBK character has its top bit set, so this tells Chinese
            // text from ASCII or an empty field.
            EXPECT_GE((*f)[16], 0x80);   // a GBK nickname
            EXPECT_GE((*f)[112], 0x80);  // paired level title
            EXPECT_GE((*f)[184], 0x80);  // paired badge
            EXPECT_EQ(text(*f, 210, 8), "00");
        }
        // Bytes 16 to 207 must agree between a player's two profiles. The fields at 210 and 226
        // lie outside that range and are checked one by one above.
        EXPECT_EQ(bytesOf(waiting).mid(16, 192), bytesOf(seated).mid(16, 192));
    }
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frames[1].data()) + 16, 4).toHex().toStdString(), "d0a1c3f7");
}


TEST_F(RunnerTest, EchoSendsBackTheMatchedFrameWithFieldsWrittenOver)
{
    start(QStringLiteral("accept\n"
                         "expect MsgDiscard\n"
                         "echo\n"
                         "echo b5=9\n"
                         "wait-close\n"));
    const QByteArray discard = clientFrame(jc::MsgDiscard, {{6, "\x01"}, {14, QByteArray("\x40\x23", 2)}});
    send(discard);
    // Two frames are wanted from one match: an echo does not use up the matched frame, so a second
    // one can send it again.
    ASSERT_TRUE(waitUntil([&] { return clientGot.size() == 2 * jc::FrameSize; }));
    EXPECT_EQ(clientGot.left(jc::FrameSize).toHex().toStdString(), discard.toHex().toStdString());
    QByteArray patched = discard;
    // b5=9 changes byte 5 alone; the rest must still equal the frame as the client sent it.
    patched[5] = 9;
    EXPECT_EQ(clientGot.mid(jc::FrameSize).toHex().toStdString(), patched.toHex().toStdString());
    client.disconnectFromHost();
    ASSERT_TRUE(waitFinished());
    EXPECT_TRUE(finishedOk) << report();
}

TEST_F(RunnerTest, EchoBeforeAnyMatchFails)
{
    // No expect has matched, so there is no frame to send back, and the step has to fail the run
    // instead of writing something.
    start(QStringLiteral("accept\necho\n"));
    ASSERT_TRUE(waitFinished());
    EXPECT_FALSE(finishedOk);
    EXPECT_NE(report().find("echo before any expect"), std::string::npos) << report();
}

TEST(ScenarioParse, IncludeTakesTheCommandsOfTheFileBesideIt)
{
    QTemporaryDir dir;
    // The file is closed, and so flushed, when f goes out of scope, which makes it complete before
    // the scenario is loaded. The ASSERT leaves the lambda, not the test.
    const auto write = [&dir](const char* name, const char* text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("inner.scn", "send MsgDraw seat=2 v3=0x15\npause 5\n");
    write("outer.scn", "accept\ninclude inner.scn\nhold\n");
    // A file that includes itself must end in a ScenarioError and not in endless recursion.
    write("loop.scn", "include loop.scn\n");
    write("broken.scn", "accept\n\nsend NoSuchCode\n");
    write("bad.scn", "include broken.scn\n");
    const Scenario s = LoadScenario(dir.filePath(QStringLiteral("outer.scn")));
    // accept, the two commands of the inner file in its place, then hold.
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<WriteStep>(s.steps[1].action));
    EXPECT_TRUE(std::holds_alternative<PauseStep>(s.steps[2].action));
    EXPECT_EQ(s.steps[1].line, 2) << "an included step reports the include line";
    EXPECT_EQ(s.steps[1].source.toStdString(), "inner.scn:1 send MsgDraw seat=2 v3=0x15");

    EXPECT_THROW(LoadScenario(dir.filePath(QStringLiteral("loop.scn"))), ScenarioError);
    try {
        LoadScenario(dir.filePath(QStringLiteral("bad.scn")));
        ADD_FAILURE() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(e.line(), 1);
        EXPECT_NE(std::string(e.what()).find("in broken.scn: line 3"), std::string::npos) << e.what();
    }
    // The second argument is the directory in which includes are looked up; a file absent there is
    // an error as well.
    EXPECT_THROW(ParseScenario(QStringLiteral("include missing.scn\n"), dir.path()), ScenarioError);
}

// The scripted hand: seating, then the hand in the order the client expects
// it, with real tile codes wherever the own seat or a discard shows one.
TEST(HandScenario, DealsAndPlaysInTheOrderOfAHand)
{
    const Scenario s = LoadScenario(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/hand.scn"));
    std::vector<MsgFrame> frames;
    int echoes = 0;
    for (const Step& step : s.steps) {
        if (const auto* w = std::get_if<WriteStep>(&step.action))
            for (qsizetype off = 0; off < w->bytes.size(); off += jc::FrameSize)
                frames.push_back(frameOf(w->bytes.mid(off, jc::FrameSize)));
        // Echo steps are counted apart because their bytes are known only at run time, so they add
        // nothing to frames.
        if (std::holds_alternative<EchoStep>(step.action))
            ++echoes;
    }
    EXPECT_EQ(echoes, 3);
    // 13 seating frames, 4 that open the hand, 12 deals and 5 single draws, with more to follow.
    // The fixed indices below rely on this, hence ASSERT.
    ASSERT_GT(frames.size(), 13u + 4 + 12 + 5);
    // Reads the low byte of the code alone, which is enough for the codes compared here.
    const auto code = [&](size_t i) { return frames[i][3]; };
    EXPECT_EQ(code(13), jc::MsgHandInfo);
    EXPECT_EQ(code(14), jc::MsgHandStart);
    EXPECT_EQ(code(15), jc::MsgPao);
    EXPECT_EQ(code(16), jc::MsgPao);
    // The high four bits are the suit and the low four the rank: 0x15 is suit 1, rank 5. Suit 1
    // ends at rank 7, so 0x18 is no tile, while suits 2, 4 and 8 run to 9.
    const auto isTile = [](int t) {
        const int suit = t >> 4, rank = t & 15;
        return (suit == 1 && rank >= 1 && rank <= 7) || ((suit == 2 || suit == 4 || suit == 8) && rank >= 1 && rank <= 9);
    };
    int ownTiles = 0, deals = 0, singles = 0;
    for (size_t i = 17; i < frames.size(); ++i) {
        const MsgFrame& f = frames[i];
        if (code(i) == jc::MsgDeal)
            ++deals;
        // Counts the first five draws after the twelfth deal and then stops, so draws later in the
        // hand do not change the number.
        if (code(i) == jc::MsgDraw && deals == 12 && singles < 5)
            ++singles;
        // A deal brings four tiles in v0 to v3, whose low bytes are 9, 11, 13 and 15. Deals to
        // other seats are not checked for real tiles.
        if (code(i) == jc::MsgDeal && f[6] == 1) {
            for (int k = 0; k < 4; ++k, ++ownTiles)
                EXPECT_TRUE(isTile(f[9 + 2 * k])) << i;
        }
        // A draw has to show a real tile for the own seat 1 alone, a discard for whichever seat
        // made it. The sum below takes in own draws and leaves discards out.
        if ((code(i) == jc::MsgDraw && f[6] == 1) || code(i) == jc::MsgDiscard) {
            EXPECT_TRUE(isTile(f[15])) << i;
            ownTiles += f[6] == 1 && code(i) == jc::MsgDraw;
        }
        // Frames 17 to 28 must all be deals, so the twelve come in one unbroken run.
        if (i < 17 + 12) {
            EXPECT_EQ(code(i), jc::MsgDeal) << i;
        }
    }
    EXPECT_EQ(deals, 12);
    EXPECT_EQ(singles, 5);
    // 12 tiles from deals, 1 from the single draws and 3 drawn later in play.
    EXPECT_EQ(ownTiles, 12 + 1 + 3);
}

} // namespace
