#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system.h"

namespace jc {
namespace {

constexpr const char* kProbe = "JICHUAN_INSTANCE_PROBE";

// True when a lock on path can be taken through a new open file description.
bool lockFree(const QString& path, int* err)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    *err = free ? 0 : errno;
    ::close(fd);
    return free;
}

// The first instance takes the lock for the life of the process; a second
// process is told that another instance runs. (The lock is process-wide, so
// this is the only test in this binary that calls AnotherInstanceRunning.)
TEST(SingleInstance, FirstCallTakesTheLockAndASecondProcessSeesIt)
{
    if (qEnvironmentVariableIsSet(kProbe))
        GTEST_SKIP() << "run as the second instance";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString lockPath = QDir(runtime.path()).filePath(QStringLiteral("jichuan-mahjong.lock"));

    EXPECT_FALSE(AnotherInstanceRunning());
    EXPECT_FALSE(AnotherInstanceRunning());  // our own lock is no other instance
    ASSERT_TRUE(QFile::exists(lockPath));
    int err = 0;
    EXPECT_FALSE(lockFree(lockPath, &err));
    EXPECT_EQ(err, EWOULDBLOCK);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kProbe), QStringLiteral("1"));
    // The second process looks in this test's runtime folder, not one of its own.
    env.insert(QStringLiteral("JICHUAN_KEEP_RUNTIME_DIR"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstance.SecondProcess")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    EXPECT_TRUE(second.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
}

// Runs only as the second process of the test above.
TEST(SingleInstance, SecondProcess)
{
    if (!qEnvironmentVariableIsSet(kProbe))
        GTEST_SKIP() << "started by FirstCallTakesTheLockAndASecondProcessSeesIt";
    EXPECT_TRUE(AnotherInstanceRunning());
    EXPECT_TRUE(AnotherInstanceRunning());
}

} // namespace
} // namespace jc
