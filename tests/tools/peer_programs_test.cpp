// The test peers and scripts as a user runs them: the game-server binary's
// signals and exit codes, scripts/screenshots with its pictures, and how
// scripts/run ends, times its shot and meets a second run.
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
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

// The environment a script of the source tree runs in with the built
// programs and no display of the caller's.
QProcessEnvironment ScriptEnvironment(QProcessEnvironment env)
{
    env.insert(QStringLiteral("BUILD"), kBinaryDir);
    env.insert(QStringLiteral("JICHUAN_RUN_BUILT"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

// Starts a script in a session of its own, so that a signal can reach all it
// started at once, as a Ctrl-C at a terminal does.
void StartScript(QProcess& p, const QString& script, const QStringList& args, const QProcessEnvironment& env)
{
    p.setProcessEnvironment(ScriptEnvironment(env));
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(kSourceDir + QLatin1Char('/') + script, args);
}

// A script that overstays is asked to end, then killed with all it started.
bool EndScript(QProcess& p, int ms)
{
    if (p.state() == QProcess::NotRunning || p.waitForFinished(ms))
        return true;
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    if (!p.waitForFinished(10000)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
    }
    return false;
}

ScriptRun RunScript(const QString& script, const QStringList& args, const QProcessEnvironment& env, int ms)
{
    QProcess p;
    StartScript(p, script, args, env);
    p.closeWriteChannel();
    ScriptRun r;
    r.ended = EndScript(p, ms);
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// scripts/run's environment for a short run whose logs go to runDir.
QProcessEnvironment RunEnvironment(const QString& runDir, const QString& tmp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("RUN_DIR"), runDir);
    env.insert(QStringLiteral("SCENARIO"), QStringLiteral("tools/scenarios/login.scn"));
    return env;
}

// scripts/run at the prompt, its input kept open, once its client has logged
// in (the stand-in prints the client's "online").
struct RunAtThePrompt {
    QProcess p;
    QByteArray out;
    explicit RunAtThePrompt(const QProcessEnvironment& env)
    {
        StartScript(p, QStringLiteral("scripts/run"), {}, env);
    }
    ~RunAtThePrompt() { EndScript(p, 0); }
    bool LoggedIn()
    {
        while (!out.contains("recv 0x303 ")) {
            if (!p.waitForReadyRead(20000))
                return false;
            out += p.readAllStandardOutput();
        }
        return true;
    }
};

// Whether nothing that holds the run folder's lock is left: every process
// the run started inherits it.
bool RunFolderFree(const QString& runDir)
{
    const int fd = ::open(QFile::encodeName(runDir + QStringLiteral("/lock")).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// What a folder holds, by name.
std::string Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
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
    EXPECT_EQ(Entries(tmp), "");
}

// The run ends by itself, with the status and the reason its outcome
// deserves, and keeps the server's log in the run folder it was given.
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
        QTemporaryDir dir, runDir;
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        QProcessEnvironment env = RunEnvironment(runDir.path(), dir.path());
        env.remove(QStringLiteral("SCENARIO"));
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
        EXPECT_EQ(log.captured(1).toStdString(), runDir.filePath(QStringLiteral("server.log")).toStdString());
        EXPECT_TRUE(QFile::exists(log.captured(1))) << log.captured(1).toStdString();
        EXPECT_EQ(Entries(dir.path()), "");
    }
}

// A shot after a time is taken then, not a check's cost per quarter second
// later.
TEST(RunScript, AShotAfterATimeLandsOnTime)
{
    QTemporaryDir dir, runDir;
    const QString shot = dir.filePath(QStringLiteral("shot.png"));
    QProcessEnvironment env = RunEnvironment(runDir.path(), dir.path());
    env.insert(QStringLiteral("SHOT"), shot);
    env.insert(QStringLiteral("SHOT_AFTER"), QStringLiteral("2.3"));
    QElapsedTimer clock;
    clock.start();
    const ScriptRun run = RunScript(QStringLiteral("scripts/run"), {}, env, 30000);
    ASSERT_TRUE(run.ended) << run.out << run.err;
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_GE(clock.elapsed(), 2300);
    const QRegularExpressionMatch taken =
        QRegularExpression(QStringLiteral(R"(screenshot: (.+) \(taken ([0-9.]+) s after the client started\))"))
            .match(QString::fromStdString(run.out));
    ASSERT_TRUE(taken.hasMatch()) << run.out;
    EXPECT_EQ(taken.captured(1).toStdString(), shot.toStdString());
    EXPECT_NEAR(taken.captured(2).toDouble(), 2.3, 0.1) << run.out;
    EXPECT_EQ(QImageReader(shot).size(), QSize(1024, 768));
}

// A second run while one is going refuses at once and leaves the first's
// logs and client alone: by its run folder, and by the runtime folder in
// which the client allows one instance.
TEST(RunScript, ASecondRunAtOnceIsRefused)
{
    struct Case {
        const char* what;
        bool sameRunDir;
        const char* says;
    };
    const Case cases[] = {
        {"the same run folder", true, "run: another run is going (pid %1) with its logs in %2"},
        {"the same runtime folder", false, "run: another run is going (pid %1) with XDG_RUNTIME_DIR=%2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir, runDir, secondRunDir, runtime;
        ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env = RunEnvironment(runDir.path(), dir.path());
        if (c.sameRunDir)
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        RunAtThePrompt first(env);
        ASSERT_TRUE(first.LoggedIn()) << first.out.toStdString() << first.p.readAllStandardError().toStdString();

        if (!c.sameRunDir)
            env.insert(QStringLiteral("RUN_DIR"), secondRunDir.path());
        QElapsedTimer clock;
        clock.start();
        const ScriptRun second = RunScript(QStringLiteral("scripts/run"), {}, env, 10000);
        ASSERT_TRUE(second.ended) << second.out << second.err;
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(second.status, 1) << second.out << second.err;
        const QString says = QString::fromLatin1(c.says)
                                 .arg(first.p.processId())
                                 .arg(c.sameRunDir ? runDir.path() : runtime.path());
        EXPECT_NE(second.err.find(says.toStdString()), std::string::npos) << second.err;
        EXPECT_EQ(second.out, "");

        EXPECT_EQ(first.p.state(), QProcess::Running);
        EXPECT_TRUE(QFile::exists(runDir.filePath(QStringLiteral("server.log"))));
        first.p.closeWriteChannel();
        ASSERT_TRUE(first.p.waitForFinished(15000));
        first.out += first.p.readAllStandardOutput();
        EXPECT_EQ(first.p.exitCode(), 0) << first.out.toStdString();
        EXPECT_TRUE(first.out.contains("run: the lobby quit and ended the client; the server: ok")) << first.out.toStdString();
    }
}

// A Ctrl-C (SIGINT to the whole session), a SIGTERM to the run alone and a
// hang-up each end everything the run started; the run says it was
// interrupted and exits with 128 + the signal's number.
TEST(RunScript, ASignalEndsEverythingAndSaysSo)
{
    struct Case {
        int signal;
        bool wholeSession;
        const char* name;
    };
    const Case cases[] = {{SIGINT, true, "SIGINT"}, {SIGTERM, false, "SIGTERM"}, {SIGHUP, true, "SIGHUP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir, runDir;
        QProcessEnvironment env = RunEnvironment(runDir.path(), dir.path());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        RunAtThePrompt run(env);
        ASSERT_TRUE(run.LoggedIn()) << run.out.toStdString() << run.p.readAllStandardError().toStdString();
        const pid_t pid = static_cast<pid_t>(run.p.processId());
        ::kill(c.wholeSession ? -pid : pid, c.signal);
        ASSERT_TRUE(run.p.waitForFinished(10000));
        const std::string err = run.p.readAllStandardError().toStdString();
        EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.p.exitCode(), 128 + c.signal) << err;
        const std::string says = std::string("run: interrupted by ") + c.name +
                                 "; everything the run started has ended (log: " +
                                 runDir.filePath(QStringLiteral("server.log")).toStdString() + ")\n";
        EXPECT_TRUE(err.size() >= says.size() && err.compare(err.size() - says.size(), says.size(), says) == 0) << err;
        EXPECT_FALSE(run.p.readAllStandardOutput().contains("run: "));
        EXPECT_TRUE(RunFolderFree(runDir.path()));
        EXPECT_EQ(Entries(dir.path()), "");
    }
}

} // namespace
