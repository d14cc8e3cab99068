#include "platform/x11_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

#include "platform/diagnostics.h"

namespace jc {

namespace {

constexpr int kDisplayAnswerSeconds = 5;

// Holds what is written on stderr (descriptor 2) in a memory file until it
// is given back; on any failure to do so stderr stays as it is.
class HeldStderr {
public:
    HeldStderr()
    {
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ < 0)
            return;
        held_ = ::memfd_create("stderr", MFD_CLOEXEC);
        if (held_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
            closeAll();
            return;
        }
    }
    ~HeldStderr() { GiveBack(); }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Puts stderr back and returns what was written meanwhile.
    QByteArray GiveBack()
    {
        if (held_ < 0)
            return {};
        ::dup2(saved_, STDERR_FILENO);
        QByteArray said;
        char buf[4096];
        ssize_t n;
        ::lseek(held_, 0, SEEK_SET);
        while ((n = ::read(held_, buf, sizeof buf)) > 0)
            said.append(buf, n);
        closeAll();
        return said;
    }

private:
    void closeAll()
    {
        if (held_ >= 0)
            ::close(held_);
        if (saved_ >= 0)
            ::close(saved_);
        held_ = saved_ = -1;
    }
    int saved_ = -1;
    int held_ = -1;
};

// Writes the bytes on stderr as they stand.
void passOn(const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
        if (n <= 0)
            return;
        at += n;
    }
}

// Runs onLate on a thread of its own unless stopped within the time. onLate
// ends the program; Stop waits for it then, so that nothing runs after it.
class Watchdog {
public:
    Watchdog(int seconds, std::function<void()> onLate)
        : thread_([this, seconds, late = std::move(onLate)] {
              std::unique_lock lock(mutex_);
              if (!stopped_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stop_; }))
                  late();
          })
    {
    }
    ~Watchdog() { Stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Stop()
    {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};

} // namespace

xcb_connection_t* QtXcbConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QString MissingDisplay(int argc, char** argv, void (*giveUp)(const QString& why))
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "xcb")
        return {};
    const char* display = std::getenv("DISPLAY");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            return {};
        if (std::strcmp(argv[i], "-display") == 0 && i + 1 < argc)
            display = argv[i + 1];
    }
    if (!display || !*display)
        return QStringLiteral("no X display to open: DISPLAY is not set");
    const QString cannot = QStringLiteral("cannot open the X display \"%1\"").arg(QString::fromLocal8Bit(display));

    int screen = 0;
    int error = 0;
    QByteArray said;
    {
        HeldStderr held;
        // The server may take the connection and never answer: libxcb would wait for ever.
        Watchdog watchdog(kDisplayAnswerSeconds, [&] {
            held.GiveBack();
            giveUp(cannot + QStringLiteral(": no answer in %1 s").arg(kDisplayAnswerSeconds));
        });
        xcb_connection_t* c = xcb_connect(display, &screen);
        error = xcb_connection_has_error(c);
        xcb_disconnect(c);
        watchdog.Stop();
        said = held.GiveBack();
    }
    // On a refused setup libxcb writes the server's reason on stderr itself:
    // one line of text joins the client's line; anything else is passed on.
    const QString reason = QString::fromLocal8Bit(said).trimmed();
    const bool oneLine = !reason.isEmpty() && !reason.contains(QLatin1Char('\n')) && Printable(reason) == reason;
    if (!(error && oneLine))
        passOn(said);
    if (!error)
        return {};
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        return cannot + QStringLiteral(": it has no screen %1").arg(screen);
    return oneLine ? cannot + QStringLiteral(": ") + reason : cannot;
}

void XRoundTrip(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace jc
