// The test peers and scripts as a user runs them: the game-server binary's
// signals and exit codes, and scripts/screenshots with its pictures.
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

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
    env.insert(QStringLiteral("BUILD"), kBinaryDir);
    env.insert(QStringLiteral("JICHUAN_RUN_BUILT"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    QProcess script;
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(kSourceDir + QStringLiteral("/scripts/screenshots"), {out});
    ASSERT_TRUE(script.waitForFinished(60000));
    const std::string said = script.readAll().toStdString();
    EXPECT_EQ(script.exitCode(), 0) << said;

    for (const QSize size : {QSize(1024, 768), QSize(800, 600), QSize(1920, 1080)}) {
        const QString file = QStringLiteral("%1/table-%2x%3.png").arg(out).arg(size.width()).arg(size.height());
        SCOPED_TRACE(file.toStdString());
        QImageReader picture(file);
        EXPECT_EQ(picture.format(), "png");
        EXPECT_EQ(picture.size(), size);
    }
    EXPECT_TRUE(QDir(tmp).isEmpty()) << QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

} // namespace
