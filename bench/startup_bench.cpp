// Start-up of the real client beside two yardsticks, all started the same
// way on the current X display (run it under scripts/with-xvfb), in turn,
// round after round:
//   - the client: from the process start to its main window mapped, and to
//     its login frame reaching the scripted game server on loopback, with its
//     peak memory (maximum resident set) then;
//   - the stack floor (stack_floor: the bare window with a socket, an OpenAL
//     device and a line of Chinese text) and the bare Qt window
//     (bare_window): from the start to the window mapped and to the first
//     paint, with the peak memory then;
// and after the rounds, the client whose login reply names a web banner (a
// page served here on loopback): from the start to the banner shown over its
// frame, and its peak memory then.
// Without a banner the web engine must not be in the client at all: the
// driver counts its mapped libraries at the login frame.
// Usage: startup_bench [rounds]
#include "child_process.h"
#include "map_watch.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Child;
using bench::spawn;
using bench::stop;
using bench::waitFor;

using Clock = std::chrono::steady_clock;

// Serves the banner page to every request on a loopback port, forever.
int servePage()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port stays 0 from the empty initializer, so the kernel picks a free port. listen() comes
    // before the thread starts, so a connection made right after this function returns is queued
    // until accept() takes it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0)
        std::abort();
    // Reads back the port the kernel chose; without this addr would still hold 0 and the caller
    // could not build the page's address.
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The thread is detached and takes fd by value, since this function returns at once while the
    // serving goes on until the process ends.
    std::thread([fd] {
        const std::string body =
            "<html><head><meta charset=\"utf-8\"></head><body style=\"margin:0;background:#b01818\">"
            "banner</body></html>";
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        for (;;) {
            const int c = accept(fd, nullptr, nullptr);
            if (c < 0)
                continue;
            // The request is read and dropped, since each path gets the same page. One connection
            // carries one reply, as its Connection: close header announces.
            char buf[2048];
            (void)!read(c, buf, sizeof buf);
            (void)!write(c, reply.data(), reply.size());
            close(c);
        }
    }).detach();
    return ntohs(addr.sin_port);
}

// Reads the whole file afresh on each call. A file that does not exist yet reads as empty and
// gives false, so a caller can poll for it before the client has created it.
bool fileHas(const std::string& path, const char* text)
{
    std::ifstream f(path);
    const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}

// Libraries of the web engine mapped into the process.
int webEngineMappings(pid_t pid)
{
    // Must be read while the process is alive. Each line of maps is one mapped region, so a
    // library mapped in several segments adds several to the count.
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    int n = 0;
    while (std::getline(maps, line))
        if (line.find("WebEngine") != std::string::npos || line.find("jichuan-web-engine") != std::string::npos)
            ++n;
    return n;
}

// The peak resident memory (VmHWM, KiB) of every descendant of pid: the web
// engine's helper processes.
long descendantsPeakKiB(pid_t pid)
{
    // Both lists are filled in step: index k means the same process in each.
    std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, parent)
    std::vector<std::pair<pid_t, long>> peaks;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* e = readdir(proc)) {
            // Entries of /proc that are not processes, such as "self" or "meminfo", turn into 0
            // here and are skipped.
            const pid_t p = static_cast<pid_t>(std::atoi(e->d_name));
            if (p <= 0)
                continue;
            // A process that ended since readdir() leaves the stream unopened and keeps parent 0
            // and peak 0, so it adds nothing to the sum.
            std::ifstream status("/proc/" + std::string(e->d_name) + "/status");
            std::string line;
            pid_t parent = 0;
            long hwm = 0;
            while (std::getline(status, line)) {
                // rfind with position 0 tests for a prefix; 5 and 6 are the prefix lengths, and
                // atol skips the blanks after them.
                if (line.rfind("PPid:", 0) == 0)
                    parent = static_cast<pid_t>(std::atol(line.c_str() + 5));
                else if (line.rfind("VmHWM:", 0) == 0)
                    hwm = std::atol(line.c_str() + 6);
            }
            parents.emplace_back(p, parent);
            peaks.emplace_back(p, hwm);
        }
        closedir(proc);
    }
    std::vector<pid_t> family{pid};
    long total = 0;
    // family grows while it is walked, which reaches grandchildren too; indices stay valid when
    // push_back moves the storage. With 101 a child of 100 and 102 a child of 101, starting at 100
    // sums the peaks of 101 and 102. The starting process itself is not added.
    for (size_t i = 0; i < family.size(); ++i)
        for (size_t k = 0; k < parents.size(); ++k)
            if (parents[k].second == family[i]) {
                family.push_back(parents[k].first);
                total += peaks[k].second;
            }
    return total;
}

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double msBetween(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// One start of a program: its window mapped and its mark reached, in ms from
// the start, and its peak memory then, in KiB.
struct Sample {
    std::vector<double> mapMs, markMs, kib;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    const std::string bin = JICHUAN_BINARY_DIR;
    const std::string src = JICHUAN_SOURCE_DIR;
    const std::string picture = src + "/resources/window/table1024.png";
    if (!getenv("ALSOFT_DRIVERS"))
        setenv("ALSOFT_DRIVERS", "null", 1);
    static bench::ScratchDir scratch;
    const std::string scenario = scratch.path() + "/login.scn";
    if (FILE* f = std::fopen(scenario.c_str(), "w")) {
        std::fputs("accept\nexpect-login account=\"alice\"\nhold\n", f);
        std::fclose(f);
    }
    const std::string bannerScenario = scratch.path() + "/banner.scn";
    const std::string trace = scratch.path() + "/trace";
    if (FILE* f = std::fopen(bannerScenario.c_str(), "w")) {
        std::fprintf(f, "accept\nexpect-login account=\"alice\"\n"
                        "send MsgLogin v1=8 v3=1 text@16=\"http://127.0.0.1:%d/banner.html\"latin1\nhold\n",
                     servePage());
        std::fclose(f);
    }

    bench::MapWatch maps;
    Child lobby = spawn({bin + "/tools/lobby_standin/lobby-standin"});
    if (!waitFor(lobby, "ready")) {
        std::fprintf(stderr, "no lobby stand-in (is DISPLAY set?)\n");
        return 1;
    }
    const auto mapped = [&](pid_t pid, Clock::time_point t0) {
        const auto at = maps.waitFor(pid, std::chrono::seconds(10));
        if (!at) {
            std::fprintf(stderr, "a window was not mapped\n");
            std::exit(1);
        }
        return msBetween(t0, *at);
    };

    Sample client, stackFloor, bare;
    int engineMapped = 0;
    const auto runClient = [&] {
        Child server = spawn({bin + "/tools/game-server", "--trace", "--port", "0", scenario});
        const std::string line = "alice$pw$127.0.0.1$" + bench::serverPort(server) + "$bench$0$$0$$$";
        const auto t0 = Clock::now();
        Child c = spawn({bin + "/jichuan-mahjong", line});
        if (!waitFor(server, "recv MsgLogin")) {
            std::fprintf(stderr, "the login frame did not arrive\n");
            std::exit(1);
        }
        client.markMs.push_back(msSince(t0));
        client.mapMs.push_back(mapped(c.pid, t0));
        engineMapped += webEngineMappings(c.pid);
        client.kib.push_back(static_cast<double>(stop(c)));
        stop(server);
    };
    const auto runYardstick = [&](Sample& s, const std::string& program) {
        const auto t0 = Clock::now();
        Child c = spawn({program, picture});
        if (!waitFor(c, "painted")) {
            std::fprintf(stderr, "%s did not paint\n", program.c_str());
            std::exit(1);
        }
        s.markMs.push_back(msSince(t0));
        s.mapMs.push_back(mapped(c.pid, t0));
        s.kib.push_back(static_cast<double>(stop(c)));
    };
    // Each round starts with the next of the three, so none always follows
    // the same one.
    for (int i = 0; i < rounds; ++i)
        for (int k = 0; k < 3; ++k)
            switch ((i + k) % 3) {
            case 0: runClient(); break;
            case 1: runYardstick(stackFloor, bin + "/bench/stack_floor"); break;
            default: runYardstick(bare, bin + "/bench/bare_window"); break;
            }

    std::vector<double> bannerMs, bannerKiB, helperKiB;
    for (int i = 0; i < rounds; ++i) {
        Child server = spawn({bin + "/tools/game-server", "--trace", "--port", "0", bannerScenario});
        const std::string line = "alice$pw$127.0.0.1$" + bench::serverPort(server) + "$bench$0$$0$$$";
        std::remove(trace.c_str());
        setenv("JICHUAN_DIAG", trace.c_str(), 1);
        const auto t0 = Clock::now();
        Child c = spawn({bin + "/jichuan-mahjong", line});
        unsetenv("JICHUAN_DIAG");
        while (!fileHas(trace, "banner\tshown")) {
            if (msSince(t0) > 30000) {
                std::fprintf(stderr, "the banner was not shown\n");
                return 1;
            }
            usleep(2000);
        }
        bannerMs.push_back(msSince(t0));
        helperKiB.push_back(static_cast<double>(descendantsPeakKiB(c.pid)));
        bannerKiB.push_back(static_cast<double>(stop(c)));
        stop(server);
    }
    stop(lobby);

    using bench::median;
    const double cm = median(client.mapMs), fm = median(stackFloor.mapMs), bm = median(bare.mapMs);
    const double ck = median(client.kib), fk = median(stackFloor.kib), bk = median(bare.kib);
    std::printf("rounds %d (medians)\n", rounds);
    std::printf("                 window mapped    login frame / first paint    peak memory then\n");
    std::printf("client           %8.1f ms      %8.1f ms                  %8.0f KiB\n", cm,
                median(client.markMs), ck);
    std::printf("stack floor      %8.1f ms      %8.1f ms                  %8.0f KiB\n", fm,
                median(stackFloor.markMs), fk);
    std::printf("bare window      %8.1f ms      %8.1f ms                  %8.0f KiB\n", bm,
                median(bare.markMs), bk);
    std::printf("login frame over the bare window's first paint %+.1f ms (target at most +250)\n",
                median(client.markMs) - median(bare.markMs));
    std::printf("client's map against the floor's: ratio %.2f (goal at most 1.10), against the bare window's "
                "%.2f\n", cm / fm, cm / bm);
    std::printf("client's memory against the floor's: ratio %.2f, against the bare window's %.2f\n", ck / fk,
                ck / bk);
    std::printf("web engine libraries mapped without a banner: %d\n", engineMapped);
    std::printf("client with a banner: start to banner shown  %7.1f ms   peak memory %7.0f KiB (own process)\n",
                median(bannerMs), median(bannerKiB));
    std::printf("  its web engine helper processes: peak memory %7.0f KiB together\n", median(helperKiB));
    return 0;
}
