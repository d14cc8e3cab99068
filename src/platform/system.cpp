/*
 * Reads the program folder, screen size and argument text from Qt on each call, unless a test has
 * stored a replacement. Addresses go to a replaceable opener or else to the desktop. The instance
 * check keeps its answer instead: a lock won or found taken is final, while a failed attempt is
 * repeated at the next call.
 */
#include "platform/system.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace jc {

namespace {
// Optionals, so that an empty text or size set by a test still counts as a replacement.
std::optional<QString> programDir;
std::optional<QSize> screenSize;
std::optional<QString> commandLine;
}

QString ProgramDir()
{
    if (programDir)
        return *programDir;
    return QCoreApplication::applicationDirPath();
}

void SetProgramDirForTest(const QString& dir) { programDir = dir; }

QSize ScreenSize()
{
    if (screenSize)
        return *screenSize;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->size();
    return QSize(1024, 768);
}

void SetScreenSizeForTest(QSize size) { screenSize = size; }

QString CommandLineText()
{
    if (commandLine)
        return *commandLine;
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    // Quoting is lost here: the two arguments a and "b c" come out as a b c.
    return args.join(QLatin1Char(' '));
}

void SetCommandLineForTest(const QString& text) { commandLine = text; }

namespace {
std::function<void(const QString&)>& browserOpener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}
}

void OpenInBrowser(const QString& url)
{
    if (browserOpener()) {
        browserOpener()(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

void SetBrowserOpenerForTest(std::function<void(const QString&)> opener) { browserOpener() = std::move(opener); }

bool AnotherInstanceRunning()
{
    static int lockFd = -1;
    static bool other = false;
    // An open descriptor means this process already holds the lock.
    if (lockFd >= 0 || other)
        return other;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QByteArray path = QDir(dir).filePath(QStringLiteral("jichuan-mahjong.lock")).toLocal8Bit();
    // Close-on-exec keeps a started child from inheriting the descriptor, which would hold the
    // lock after this process ends.
    lockFd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return false;  // no lock to be had: do not stop the user
    // flock dies with the process, so a crash leaves no stale lock.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held elsewhere means another instance; a file system
        // without locks does not stop the user either.
        other = errno == EWOULDBLOCK;
        ::close(lockFd);
        lockFd = -1;
    }
    return other;
}

} // namespace jc
