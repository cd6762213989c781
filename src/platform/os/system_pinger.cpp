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
#include <string>

#include "link/link_clock.h"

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

}  // namespace

bool SystemPinger::Ping(const std::string& address, int timeoutMs)
{
    if (aborted_) return false;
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
    const int spawned = posix_spawnp(&child, "ping", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return false;
    }

    // Collect the output until the program ends or the limit passes.
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + LinkTime().ToReal(timeoutMs);
    bool open = true;
    while (open && output.size() < 1023 && !aborted_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{pipeFds[0], POLLIN, 0};
        // In slices, so that an abort ends the ping within one.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), AbortSliceMs)));
        if (ready == 0) continue;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t n = ::read(pipeFds[0], chunk, std::min<std::size_t>(sizeof chunk, 1023 - output.size()));
        if (n <= 0) open = false;
        else output.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);

    int status = 0;
    pid_t done = ::waitpid(child, &status, WNOHANG);
    while (done == 0 && !aborted_ && std::chrono::steady_clock::now() < deadline) {
        ::usleep(5000);
        done = ::waitpid(child, &status, WNOHANG);
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return false;
    }
    return HasReplyLine(output);
}
