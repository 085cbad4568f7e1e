// Times the agent socket's wire beside socat on the same server: 1,000 round trips of a short
// line (median and 99th percentile), and one answer of 50 MiB (median of five). socat starts a
// process for each exchange, so its round trips include that start; the target is the wire at
// no more than 1.5 times socat's time on each.
//
//   wire_bench [round trips, default 1000]

#include "TessaryWire/UnixSocketServer.h"
#include "TessaryWire/Wire.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

double millisecondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One exchange through socat: the request on its standard input, the answer to /dev/null.
bool socatExchange(const std::string &socat, const std::string &path, const std::string &request)
{
    int input[2];
    if (::pipe(input) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    ::posix_spawn_file_actions_addclose(&actions, input[1]);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string target = "UNIX-CONNECT:" + path;
    std::string dash = "-";
    char *argv[] = {const_cast<char *>(socat.c_str()), dash.data(), target.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, socat.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (spawned != 0) {
        ::close(input[1]);
        return false;
    }
    const std::string line = request + "\n";
    const bool wrote = ::write(input[1], line.data(), line.size()) == ssize_t(line.size());
    ::close(input[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return wrote && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string findSocat()
{
    for (const char *candidate : {"/usr/bin/socat", "/bin/socat", "/usr/local/bin/socat"}) {
        if (::access(candidate, X_OK) == 0)
            return candidate;
    }
    return {};
}

void report(const char *what, double wire, double socat)
{
    if (socat > 0)
        std::printf("%-34s wire %9.3f ms   socat %9.3f ms   wire/socat %.2f\n", what, wire, socat,
                    wire / socat);
    else
        std::printf("%-34s wire %9.3f ms\n", what, wire);
}

struct Times {
    std::vector<double> wire, socat;
};

// Short requests and answers, each on a connection of its own, by the wire and by socat.
Times roundTrips(const std::string &path, const std::string &socat, int trips)
{
    Times times;
    for (int i = 0; i < trips; ++i) {
        times.wire.push_back(millisecondsOf([&] {
            if (Wire::send("ping", path, std::chrono::seconds(10)) != "pong")
                std::abort();
        }));
    }
    for (int i = 0; !socat.empty() && i < trips; ++i)
        times.socat.push_back(millisecondsOf([&] { socatExchange(socat, path, "ping"); }));
    return times;
}

// Five answers of the large size.
Times largeAnswers(const std::string &path, const std::string &socat, std::size_t size)
{
    Times times;
    for (int i = 0; i < 5; ++i) {
        times.wire.push_back(millisecondsOf([&] {
            if (Wire::send("large", path, std::chrono::seconds(10)).size() != size)
                std::abort();
        }));
        if (!socat.empty())
            times.socat.push_back(millisecondsOf([&] { socatExchange(socat, path, "large"); }));
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    const int trips = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    char folder[] = "/tmp/wire-bench-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    const std::string path = std::string(folder) + "/agent.sock";
    const std::string large(std::size_t(50) * 1024 * 1024, 'x');
    Wire::UnixSocketServer server(path, [&large](std::string request) {
        return std::string_view(request) == "large" ? large : std::string("pong");
    });
    try {
        server.start();
    } catch (const Wire::WireError &error) {
        std::fprintf(stderr, "wire_bench: %s\n", error.description().c_str());
        return 1;
    }
    const std::string socat = findSocat();
    if (socat.empty())
        std::printf("socat is not installed; timing the wire alone\n");

    const Times small = roundTrips(path, socat, trips);
    const Times whole = largeAnswers(path, socat, large.size());

    std::printf("%d round trips, one answer of 50 MiB (median of 5)\n", trips);
    const auto of = [](const std::vector<double> &values, double share) {
        return values.empty() ? 0.0 : percentile(values, share);
    };
    report("round trip, p50", of(small.wire, 0.5), of(small.socat, 0.5));
    report("round trip, p99", of(small.wire, 0.99), of(small.socat, 0.99));
    report("50 MiB answer", of(whole.wire, 0.5), of(whole.socat, 0.5));

    server.stop();
    ::rmdir(folder);
    return 0;
}
