// A program that leaves a firmware reconnect attempt at work and ends at once ends cleanly: the
// left thread is joined on the way out, whichever road ends the program, what it still reaches
// then has not gone, and not one run of many aborts. The program is tests/link/programs/left_attempt.cpp, run as a child process.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Ending {
    bool exited = false;
    int code = -1;    // the exit code when exited
    int signal = 0;   // the signal that ended it otherwise
    bool hung = false;
};

// Runs the program and waits for its end; a run that outlasts the limit is killed and counts as
// hung (a guard against hanging, not a measure).
Ending RunProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string program = VOXA_LEFT_ATTEMPT;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Ending end;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return end;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) return end;
        if (std::chrono::steady_clock::now() > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            end.hung = true;
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    end.exited = WIFEXITED(status);
    if (end.exited) end.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace

TEST(LeftAttemptAtExit, TheProgramEndsCleanlyWhicheverRoadEndsIt)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"returning from main", {}},
        {"calling exit", {"--exit"}},
        // The attempt converts a text after the statics made since it was left have gone.
        {"returning from main, the attempt converting as the program ends", {"--convert"}},
        {"calling exit, the attempt converting as the program ends", {"--exit", "--convert"}},
    };
    constexpr int Runs = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int run = 0; run < Runs; ++run) {
            const Ending end = RunProgram(c.args);
            ASSERT_FALSE(end.hung) << "run " << run << " never ended";
            ASSERT_TRUE(end.exited) << "run " << run << " ended by signal " << end.signal;
            ASSERT_EQ(end.code, 0) << "run " << run;
        }
    }
}
