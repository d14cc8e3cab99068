// A whole hand through the real client beside the yardsticks of the start-up
// benchmark, on the current X display (run it under scripts/with-xvfb):
//   - peak memory: the client's highest resident set over the whole hand of
//     tools/scenarios/whole-hand.scn, against the stack floor's (stack_floor)
//     and the bare window's at their first paint, each taken before the
//     hand, after it and after the idle table;
//   - CPU for the hand: the client's CPU time from the hand information to
//     its ready frame, less what it spends idling through the hand's
//     specified waits, as a share of the hand's duration;
//   - idle CPU: the client at a seated table (tools/scenarios/login.scn)
//     against the bare window running a 50 ms timer, in shares of one core.
// Usage: whole_hand_bench [idle seconds]
//        whole_hand_bench --bare-timer PICTURE   (the idle yardstick itself)
#include "child_process.h"
#include "picture_window.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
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

std::string commandLine(const std::string& port) { return "alice$pw$127.0.0.1$" + port + "$bench$0$$0$$$"; }

// The idle yardstick: the bare window's picture and a 50 ms timer that does
// nothing, as the client's main loop ticks at a quiet table.
int bareTimer(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PictureWindow w(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(), false);
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start();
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
    static bench::ScratchDir scratch;
    const std::string picture = src + "/resources/window/table1024.png";

    // The yardsticks' peak memory at their first paint, as the start-up
    // benchmark takes it; sampled between the client's runs.
    std::vector<double> floorPeaks, barePeaks;
    const auto sampleYardsticks = [&] {
        for (const auto& [program, peaks] : {std::pair{bin + "/bench/stack_floor", &floorPeaks},
                                             std::pair{bin + "/bench/bare_window", &barePeaks}}) {
            Child c = spawn({program, picture});
            if (!waitFor(c, "painted")) {
                std::fprintf(stderr, "%s did not paint\n", program.c_str());
                std::exit(1);
            }
            peaks->push_back(static_cast<double>(stop(c)));
        }
    };

    Child lobby = spawn({bin + "/tools/lobby_standin/lobby-standin"});
    if (!waitFor(lobby, "ready")) {
        std::fprintf(stderr, "no lobby stand-in (is DISPLAY set?)\n");
        return 1;
    }

    sampleYardsticks();

    // ---- The whole hand ----
    Child server = spawn({bin + "/tools/game-server", "--trace", "--port", "0", src + "/tools/scenarios/whole-hand.scn"});
    Child client = spawn({bin + "/jichuan-mahjong", commandLine(bench::serverPort(server))});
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
    sampleYardsticks();

    // ---- Idle at a seated table ----
    Child seatedServer = spawn({bin + "/tools/game-server", "--trace", "--port", "0", src + "/tools/scenarios/login.scn"});
    Child seated = spawn({bin + "/jichuan-mahjong", commandLine(bench::serverPort(seatedServer))});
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

    Child bareIdle = spawn({argv[0], "--bare-timer", picture});
    waitFor(bareIdle, "painted");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double bare0 = cpuSeconds(bareIdle.pid);
    const auto bareStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double bareIdleShare = (cpuSeconds(bareIdle.pid) - bare0) / since(bareStart);
    stop(bareIdle);

    sampleYardsticks();
    stop(lobby);

    // The hand's waits cost what the idle table costs; the rest is its work.
    const double workCpu = handCpu - clientIdle * handSeconds;
    std::printf("whole hand: %s, %.1f s from the hand information to ready\n", passed ? "passed" : "FAILED",
                handSeconds);
    const double floorPeak = bench::median(floorPeaks), barePeak = bench::median(barePeaks);
    std::printf("peak memory over the hand %7ld KiB, stack floor %7.0f KiB: ratio %.2f (bare window %7.0f KiB: "
                "%.2f)\n",
                handPeak, floorPeak, static_cast<double>(handPeak) / floorPeak, barePeak,
                static_cast<double>(handPeak) / barePeak);
    std::printf("  (a seated table before any hand: %ld KiB, ratio %.2f to the floor)\n", seatedPeak,
                static_cast<double>(seatedPeak) / floorPeak);
    std::printf("CPU in the hand %.3f s, of which idling %.3f s: work %.3f s = %.3f %% of the hand (goal under 1 %%)\n",
                handCpu, clientIdle * handSeconds, workCpu, 100.0 * workCpu / handSeconds);
    std::printf("idle CPU over %.0f s: seated client %.3f %% of a core, bare window with a 50 ms timer %.3f %%: "
                "difference %+.3f %% (goal within 0.1 %%)\n",
                idleSeconds, 100.0 * clientIdle, 100.0 * bareIdleShare, 100.0 * (clientIdle - bareIdleShare));
    return passed ? 0 : 1;
}
