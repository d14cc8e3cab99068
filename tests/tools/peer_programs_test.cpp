// The test peers and scripts as a user runs them: the game-server binary's
// signals and exit codes, scripts/screenshots with its pictures, and how
// scripts/run ends.
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <unistd.h>

namespace {

const QString kBinaryDir = QStringLiteral(JICHUAN_BINARY_DIR);
const QString kSourceDir = QStringLiteral(JICHUAN_SOURCE_DIR);

QString GameServer() { return kBinaryDir + QStringLiteral("/tools/game-server"); }

// Reads the server's merged output until a line contains text.
bool WaitForOutput(QProcess& p, QByteArray& seen, const QByteArray& text, int ms = 5000)
{
    while (!seen.contains(text)) {
        if (!p.waitForReadyRead(ms))
            return false;
        seen += p.readAll();
    }
    return true;
}

struct ScriptRun {
    bool ended = false;
    int status = -1;
    std::string out, err;
};

// Runs a script of the source tree with the built programs, in a process
// group of its own: one that overstays is ended with all it started.
ScriptRun RunScript(const QString& script, const QStringList& args, QProcessEnvironment env, int ms)
{
    env.insert(QStringLiteral("BUILD"), kBinaryDir);
    env.insert(QStringLiteral("JICHUAN_RUN_BUILT"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(kSourceDir + QLatin1Char('/') + script, args);
    p.closeWriteChannel();
    ScriptRun r;
    r.ended = p.waitForFinished(ms);
    if (!r.ended) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
    }
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

TEST(GameServerProgram, OneSignalEndsTheScenariosLastHoldUnderHold)
{
    QTemporaryDir dir;
    const QString scenario = dir.filePath(QStringLiteral("hold.scn"));
    QFile f(scenario);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("accept\nhold\n");
    f.close();

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(GameServer(), {QStringLiteral("--hold"), QStringLiteral("--trace"), scenario});
        ASSERT_TRUE(server.waitForStarted());
        QByteArray seen;
        ASSERT_TRUE(WaitForOutput(server, seen, "\n")) << seen.toStdString();
        const int port = seen.mid(5, seen.indexOf('\n') - 5).toInt();
        ASSERT_GT(port, 0) << seen.toStdString();

        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        ASSERT_TRUE(client.waitForConnected(5000));
        ASSERT_TRUE(WaitForOutput(server, seen, "line 2: hold")) << seen.toStdString();

        ::kill(static_cast<pid_t>(server.processId()), signal);
        const bool ended = server.waitForFinished(5000);
        if (!ended)
            server.kill(), server.waitForFinished();
        seen += server.readAll();
        ASSERT_TRUE(ended) << seen.toStdString();
        EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server.exitCode(), 0);
        EXPECT_TRUE(seen.endsWith("ok\n")) << seen.toStdString();
    }
}

TEST(GameServerProgram, UsageErrorsExitTwoWithAMessage)
{
    const QString scenario = kSourceDir + QStringLiteral("/tools/scenarios/login.scn");
    const QStringList cases[] = {
        {QStringLiteral("--bogus"), scenario},
        {QStringLiteral("--port")},
        {QStringLiteral("--port"), QStringLiteral("70000"), scenario},
        {},
        {scenario, scenario},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        QProcess server;
        server.start(GameServer(), args);
        ASSERT_TRUE(server.waitForFinished(5000));
        EXPECT_EQ(server.exitCode(), 2);
        EXPECT_TRUE(server.readAllStandardError().startsWith("game-server: "));
    }
}

// Every picture at its size, and no temporary folder left behind.
TEST(ScreenshotsScript, WritesTheThreeSizesAndCleansUp)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    const ScriptRun run = RunScript(QStringLiteral("scripts/screenshots"), {out}, env, 60000);
    ASSERT_TRUE(run.ended) << run.out << run.err;
    EXPECT_EQ(run.status, 0) << run.out << run.err;

    for (const QSize size : {QSize(1024, 768), QSize(800, 600), QSize(1920, 1080)}) {
        const QString file = QStringLiteral("%1/table-%2x%3.png").arg(out).arg(size.width()).arg(size.height());
        SCOPED_TRACE(file.toStdString());
        QImageReader picture(file);
        EXPECT_EQ(picture.format(), "png");
        EXPECT_EQ(picture.size(), size);
    }
    EXPECT_TRUE(QDir(tmp).isEmpty()) << QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

// The run ends by itself, with the status and the reason its outcome
// deserves, and keeps the server's log where it says it is.
TEST(RunScript, EndsWithTheReasonOfItsEnd)
{
    struct Case {
        const char* what;
        QStringList env;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a fragment that cannot run alone", {QStringLiteral("SCENARIO=tools/scenarios/peng.scn"), QStringLiteral("SHOT=%shot")},
         1, "run: the scenario failed: line 12 (send): no client connection to write to"},
        {"a watched user id the client refuses", {QStringLiteral("WATCH=abc"), QStringLiteral("SHOT=%shot")}, 1,
         "run: the client ended by itself"},
        {"the input at its end", {}, 0, "run: the lobby quit and ended the client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
        env.insert(QStringLiteral("TMPDIR"), dir.path());
        for (const QString& kv : c.env) {
            const QString name = kv.section(QLatin1Char('='), 0, 0);
            env.insert(name, kv.section(QLatin1Char('='), 1).replace(QLatin1String("%shot"), shot));
        }
        const ScriptRun run = RunScript(QStringLiteral("scripts/run"), {}, env, 30000);
        ASSERT_TRUE(run.ended) << run.out << run.err;
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
        EXPECT_FALSE(QFile::exists(shot));
        const QRegularExpressionMatch log =
            QRegularExpression(QStringLiteral(R"(\(log: ([^)]+)\))")).match(QString::fromStdString(run.out));
        ASSERT_TRUE(log.hasMatch()) << run.out;
        EXPECT_TRUE(QFile::exists(log.captured(1))) << log.captured(1).toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

} // namespace
