#include "platform/os/system_pinger.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "link/link_clock.h"
#include "platform/os/root_program.h"

extern char** environ;

namespace {

// The longest a ping goes on after an abort.
constexpr std::int64_t AbortSliceMs = 50;

bool HasReplyLine(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("ttl=") != std::string::npos;
}

// The program's output until it ends, 1023 bytes have come, the deadline passes or ended() holds.
template <class Ended>
std::string CollectOutput(int fd, std::chrono::steady_clock::time_point deadline, Ended ended)
{
    std::string output;
    bool open = true;
    while (open && output.size() < 1023 && !ended()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // In slices, so that an abort ends the ping within one.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), AbortSliceMs)));
        if (ready == 0) continue;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t n = ::read(fd, chunk, std::min<std::size_t>(sizeof chunk, 1023 - output.size()));
        if (n <= 0) open = false;
        else output.append(chunk, static_cast<std::size_t>(n));
    }
    return output;
}

// Starts ping with the given arguments. A run as root starts only a ping that root keeps, by the
// path that was checked (see root_program.h); any other run searches PATH as a shell would.
int StartPing(pid_t* child, const posix_spawn_file_actions_t* actions, char* const argv[])
{
    if (::geteuid() != 0) return posix_spawnp(child, "ping", actions, nullptr, argv, environ);
    const char* search = std::getenv("PATH");
    const std::optional<std::string> program = FindProgramRootKeeps("ping", search ? search : "/bin:/usr/bin");
    if (!program) return ENOENT;
    return posix_spawn(child, program->c_str(), actions, nullptr, argv, environ);
}

}  // namespace

bool SystemPinger::Ping(const std::string& address, int timeoutMs, std::stop_token cut)
{
    if (aborted_ || cut.stop_requested()) return false;
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

    std::string target = address;
    char arg0[] = "ping", argC[] = "-c", arg1[] = "1", argW[] = "-W", argWait[] = "1";
    char* argv[] = {arg0, argC, arg1, argW, argWait, target.data(), nullptr};
    pid_t child = -1;
    const int spawned = StartPing(&child, &actions, argv);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return false;
    }

    const auto deadline = std::chrono::steady_clock::now() + LinkTime().ToReal(timeoutMs);
    std::string output;
    {
        // A cut kills the program, and the wait for its output ends within one slice: not by the
        // pipe's close, which a child of a wrapper script may hold off for long. The child is
        // reaped only after this callback has gone, so that its process number cannot have been
        // reused under the kill.
        std::stop_callback killOnCut(cut, [child] { ::kill(child, SIGKILL); });
        output = CollectOutput(pipeFds[0], deadline, [&] { return aborted_.load() || cut.stop_requested(); });
    }
    ::close(pipeFds[0]);

    int status = 0;
    pid_t done = ::waitpid(child, &status, WNOHANG);
    while (done == 0 && !aborted_ && !cut.stop_requested() && std::chrono::steady_clock::now() < deadline) {
        ::usleep(5000);
        done = ::waitpid(child, &status, WNOHANG);
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return false;
    }
    return !cut.stop_requested() && HasReplyLine(output);
}
