#pragma once
// A program the benchmarks start and watch: its output read as it comes, its
// peak memory taken when it is stopped; the scratch folder they run in.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace bench {

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output and error
    std::string seen;
};

inline Child spawn(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads the child's output until it holds text.
inline bool waitFor(Child& c, const char* text)
{
    char buf[4096];
    while (c.seen.find(text) == std::string::npos) {
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0)
            return false;
        c.seen.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// Ends the child and returns its peak resident memory in KiB.
inline long stop(Child& c)
{
    kill(c.pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(c.pid, &status, 0, &usage);
    close(c.out);
    return usage.ru_maxrss;
}

// The port a scripted game server printed once it listens.
inline std::string serverPort(Child& server)
{
    waitFor(server, "port ");
    const size_t at = server.seen.find("port ") + 5;
    return server.seen.substr(at, server.seen.find('\n', at) - at);
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A fresh folder under /tmp that is XDG_RUNTIME_DIR for every program started
// after it (the client's instance lock lies there), removed with everything
// in it when the benchmark ends, by a return or by exit().
class ScratchDir {
public:
    ScratchDir()
    {
        char name[] = "/tmp/jichuan-bench-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        path_ = name;
        setenv("XDG_RUNTIME_DIR", name, 1);
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace bench
