// Start-up of the real client beside the bare Qt window, both started the
// same way on the current X display (run it under scripts/with-xvfb):
//   - the client: from the process start to its login frame reaching the
//     scripted game server on loopback;
//   - the bare window: from the process start to its first paint;
// and the peak memory (maximum resident set) of each at that moment;
//   - the client whose login reply names a web banner (a page served here on
//     loopback): from the start to the banner shown over its frame, and its
//     peak memory then.
// Without a banner the web engine must not be in the client at all: the
// driver counts its mapped libraries at the login frame.
// Usage: bench_startup [runs]
#include "child_process.h"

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

// Takes a copy, so sorting leaves the caller's order alone. v must not be empty. For an even count
// it gives the upper of the two middle values: of 10, the sixth.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string bin = JICHUAN_BINARY_DIR;
    const std::string src = JICHUAN_SOURCE_DIR;
    // The environment is changed before the first spawn(), because each child inherits it as it
    // stands at that moment.
    if (!getenv("ALSOFT_DRIVERS"))
        setenv("ALSOFT_DRIVERS", "null", 1);
    // mkdtemp() overwrites the X's in this array, so it must be writable, and the paths below are
    // built from it only after the call.
    char runtimeDir[] = "/tmp/jichuan-bench-XXXXXX";
    setenv("XDG_RUNTIME_DIR", mkdtemp(runtimeDir), 1);
    const std::string scenario = std::string(runtimeDir) + "/login.scn";
    if (FILE* f = std::fopen(scenario.c_str(), "w")) {
        std::fputs("accept\nexpect-login account=\"alice\"\nhold\n", f);
        std::fclose(f);
    }

    const std::string bannerScenario = std::string(runtimeDir) + "/banner.scn";
    const std::string trace = std::string(runtimeDir) + "/trace";
    if (FILE* f = std::fopen(bannerScenario.c_str(), "w")) {
        // servePage() runs while the arguments are evaluated, so the page is already being served
        // when its port is written into the scenario.
        std::fprintf(f, "accept\nexpect-login account=\"alice\"\n"
                        "send MsgLogin v1=8 v3=1 text@16=\"http://127.0.0.1:%d/banner.html\"latin1\nhold\n",
                     servePage());
        std::fclose(f);
    }

    // One lobby serves all runs and is stopped after the last.
    Child lobby = spawn({bin + "/tools/lobby_standin/lobby-standin"});
    if (!waitFor(lobby, "ready")) {
        std::fprintf(stderr, "no lobby stand-in (is DISPLAY set?)\n");
        return 1;
    }

    std::vector<double> clientMs, bareMs, clientKiB, bareKiB, bannerMs, bannerKiB, helperKiB;
    int engineMapped = 0;
    for (int i = 0; i < runs; ++i) {
        Child server = spawn({bin + "/tools/game-server", "--trace", "--port", "0", scenario});
        waitFor(server, "port ");
        // Skips the five characters of "port " and takes the rest of that line: "port 40123" gives
        // "40123".
        const size_t at = server.seen.find("port ") + 5;
        const std::string port = server.seen.substr(at, server.seen.find('\n', at) - at);
        const std::string line = "alice$pw$127.0.0.1$" + port + "$bench$0$$0$$$";

        // The clock starts before spawn(), so creating the process counts as part of the start-up.
        const auto t0 = Clock::now();
        Child client = spawn({bin + "/jichuan-mahjong", line});
        if (!waitFor(server, "recv MsgLogin")) {
            std::fprintf(stderr, "the login frame did not arrive\n");
            return 1;
        }
        // The time is taken first, so the slower look through /proc does not count. The mappings
        // come next, because stop() kills the client and its /proc entry goes with it.
        clientMs.push_back(msSince(t0));
        engineMapped += webEngineMappings(client.pid);
        clientKiB.push_back(static_cast<double>(stop(client)));
        stop(server);

        Child bannerServer = spawn({bin + "/tools/game-server", "--trace", "--port", "0", bannerScenario});
        waitFor(bannerServer, "port ");
        const size_t bat = bannerServer.seen.find("port ") + 5;
        const std::string bport = bannerServer.seen.substr(bat, bannerServer.seen.find('\n', bat) - bat);
        // A trace left by the previous run already holds the "shown" line and would end the wait
        // below at once.
        std::remove(trace.c_str());
        // Set for the banner client alone and unset after it, so the plain client and the bare
        // window run without it.
        setenv("JICHUAN_DIAG", trace.c_str(), 1);
        const auto t2 = Clock::now();
        Child withBanner = spawn({bin + "/jichuan-mahjong", "alice$pw$127.0.0.1$" + bport + "$bench$0$$0$$$"});
        while (!fileHas(trace, "banner\tshown")) {
            if (msSince(t2) > 30000) {
                std::fprintf(stderr, "the banner was not shown\n");
                return 1;
            }
            // The pause between looks bounds how finely the banner time is measured, to about 2
            // ms.
            usleep(2000);
        }
        bannerMs.push_back(msSince(t2));
        // The helpers are summed before stop(): once their parent is dead they are given another
        // parent and can no longer be found from its pid.
        helperKiB.push_back(static_cast<double>(descendantsPeakKiB(withBanner.pid)));
        bannerKiB.push_back(static_cast<double>(stop(withBanner)));
        unsetenv("JICHUAN_DIAG");
        stop(bannerServer);

        const auto t1 = Clock::now();
        Child bare = spawn({bin + "/bench/bare_window", src + "/resources/window/table1024.png"});
        waitFor(bare, "painted");
        bareMs.push_back(msSince(t1));
        bareKiB.push_back(static_cast<double>(stop(bare)));
    }
    stop(lobby);

    const double cm = median(clientMs), bm = median(bareMs);
    const double ck = median(clientKiB), bk = median(bareKiB);
    std::printf("runs %d (medians)\n", runs);
    std::printf("client: start to login frame at the server  %7.1f ms   peak memory %7.0f KiB\n", cm, ck);
    std::printf("bare window: start to first paint           %7.1f ms   peak memory %7.0f KiB\n", bm, bk);
    // The difference is between the two medians, not the median of the differences per run: 400 ms
    // and 180 ms print as +220.0.
    std::printf("time over the bare window %+.1f ms (target at most +250), memory ratio %.2f (target at most 1.30)\n",
                cm - bm, ck / bk);
    // This is a sum over all runs, not a median, so a single run that maps the engine still shows.
    std::printf("web engine libraries mapped without a banner: %d\n", engineMapped);
    std::printf("client with a banner: start to banner shown  %7.1f ms   peak memory %7.0f KiB (own process)\n",
                median(bannerMs), median(bannerKiB));
    std::printf("  its web engine helper processes: peak memory %7.0f KiB together\n", median(helperKiB));
    return 0;
}
