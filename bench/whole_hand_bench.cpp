// A whole hand through the real client beside the bare Qt window of the
// start-up benchmark, on the current X display (run it under
// scripts/with-xvfb):
//   - peak memory: the client's highest resident set over the whole hand of
//     tools/scenarios/whole-hand.scn, against the bare window's at its first
//     paint;
//   - CPU for the hand: the client's CPU time from the hand information to
//     its ready frame, less what it spends idling through the hand's
//     specified waits, as a share of the hand's duration;
//   - idle CPU: the client at a seated table (tools/scenarios/login.scn)
//     against the bare window running a 50 ms timer, in shares of one core.
// Usage: whole_hand_bench [idle seconds]
//        whole_hand_bench --bare-timer PICTURE   (the idle yardstick itself)
#include "child_process.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Child;
using bench::spawn;
using bench::stop;
using bench::waitFor;

using Clock = std::chrono::steady_clock;

// CPU seconds the process has run so far, all its threads, to the
// nanosecond (the scheduler's own count).
double cpuSeconds(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream f(dir + "/" + e->d_name + "/schedstat");
            unsigned long long ns = 0;
            if (f >> ns)
                total += static_cast<double>(ns) / 1e9;
        }
        closedir(d);
    }
    return total;
}

// The highest resident set so far, KiB.
long peakKiB(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string serverPort(Child& server)
{
    waitFor(server, "port ");
    const size_t at = server.seen.find("port ") + 5;
    return server.seen.substr(at, server.seen.find('\n', at) - at);
}

std::string commandLine(const std::string& port) { return "alice$pw$127.0.0.1$" + port + "$bench$0$$0$$$"; }

// The idle yardstick: the bare window's picture and a 50 ms timer that does
// nothing, as the client's main loop ticks at a quiet table.
int bareTimer(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPixmap picture(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    QWidget w;
    w.resize(1024, 768);
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start();
    class Painter : public QObject {
    public:
        Painter(QWidget* w, QPixmap* p) : w_(w), p_(p) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == w_ && e->type() == QEvent::Paint) {
                QPainter(w_).drawPixmap(0, 0, *p_);
                if (!said_) {
                    std::printf("painted\n");
                    std::fflush(stdout);
                    said_ = true;
                }
                return true;
            }
            return false;
        }

    private:
        QWidget* w_;
        QPixmap* p_;
        bool said_ = false;
    } painter(&w, &picture);
    w.installEventFilter(&painter);
    w.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare-timer") == 0)
        return bareTimer(argc, argv);
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 20;
    const std::string bin = JICHUAN_BINARY_DIR;
    const std::string src = JICHUAN_SOURCE_DIR;
    if (!getenv("ALSOFT_DRIVERS"))
        setenv("ALSOFT_DRIVERS", "null", 1);
    char runtimeDir[] = "/tmp/jichuan-bench-XXXXXX";
    setenv("XDG_RUNTIME_DIR", mkdtemp(runtimeDir), 1);

    Child lobby = spawn({bin + "/tools/lobby_standin/lobby-standin"});
    if (!waitFor(lobby, "ready")) {
        std::fprintf(stderr, "no lobby stand-in (is DISPLAY set?)\n");
        return 1;
    }

    // ---- The whole hand ----
    Child server = spawn({bin + "/tools/game-server", "--trace", "--port", "0", src + "/tools/scenarios/whole-hand.scn"});
    Child client = spawn({bin + "/jichuan-mahjong", commandLine(serverPort(server))});
    if (!waitFor(server, "send MsgHandInfo")) {
        std::fprintf(stderr, "the hand did not start\n");
        return 1;
    }
    const auto handStart = Clock::now();
    const double cpu0 = cpuSeconds(client.pid);
    if (!waitFor(server, "recv MsgPlayerStatus")) {
        std::fprintf(stderr, "no ready frame\n");
        return 1;
    }
    const double handSeconds = since(handStart);
    const double handCpu = cpuSeconds(client.pid) - cpu0;
    const long handPeak = peakKiB(client.pid);
    const bool passed = server.seen.find("fail") == std::string::npos;
    stop(client);
    stop(server);

    // ---- Idle at a seated table ----
    Child seatedServer = spawn({bin + "/tools/game-server", "--trace", "--port", "0", src + "/tools/scenarios/login.scn"});
    Child seated = spawn({bin + "/jichuan-mahjong", commandLine(serverPort(seatedServer))});
    waitFor(seatedServer, ": hold");
    // The seat-wind draw and the captions settle first.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double idle0 = cpuSeconds(seated.pid);
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double clientIdle = (cpuSeconds(seated.pid) - idle0) / since(idleStart);
    const long seatedPeak = peakKiB(seated.pid);
    stop(seated);
    stop(seatedServer);

    const std::string picture = src + "/resources/window/table1024.png";
    Child bareIdle = spawn({argv[0], "--bare-timer", picture});
    waitFor(bareIdle, "painted");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double bare0 = cpuSeconds(bareIdle.pid);
    const auto bareStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double bareIdleShare = (cpuSeconds(bareIdle.pid) - bare0) / since(bareStart);
    stop(bareIdle);

    // ---- The bare window's peak memory, as the start-up benchmark takes it ----
    Child bare = spawn({bin + "/bench/bare_window", picture});
    waitFor(bare, "painted");
    const long barePeak = stop(bare);
    stop(lobby);

    // The hand's waits cost what the idle table costs; the rest is its work.
    const double workCpu = handCpu - clientIdle * handSeconds;
    std::printf("whole hand: %s, %.1f s from the hand information to ready\n", passed ? "passed" : "FAILED",
                handSeconds);
    std::printf("peak memory over the hand %7ld KiB, bare window %7ld KiB: ratio %.2f (goal at most 1.35)\n",
                handPeak, barePeak, static_cast<double>(handPeak) / static_cast<double>(barePeak));
    std::printf("  (a seated table before any hand: %ld KiB, ratio %.2f)\n", seatedPeak,
                static_cast<double>(seatedPeak) / static_cast<double>(barePeak));
    std::printf("CPU in the hand %.3f s, of which idling %.3f s: work %.3f s = %.3f %% of the hand (goal under 1 %%)\n",
                handCpu, clientIdle * handSeconds, workCpu, 100.0 * workCpu / handSeconds);
    std::printf("idle CPU over %.0f s: seated client %.3f %% of a core, bare window with a 50 ms timer %.3f %%: "
                "difference %+.3f %% (goal within 0.1 %%)\n",
                idleSeconds, 100.0 * clientIdle, 100.0 * bareIdleShare, 100.0 * (clientIdle - bareIdleShare));
    return passed ? 0 : 1;
}
