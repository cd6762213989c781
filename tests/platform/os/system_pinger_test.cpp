// The system ping, run as the program runs it, but with a stand-in "ping" first on the search path:
// a small script that prints what a ping prints, or never ends (a device that does not echo), or is
// a wrapper whose own child keeps the output open. No packet leaves the machine. A ping that its
// caller cuts ends at once, whatever its limit.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/os/system_pinger.h"
#include "support/stall_watchdog.h"

namespace {

namespace fs = std::filesystem;

class SystemPingerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/voxa-ping-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        const char* path = ::getenv("PATH");
        earlierPath_ = path ? path : "";
        ::setenv("PATH", (folder_.string() + ":" + earlierPath_).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", earlierPath_.c_str(), 1);
        fs::remove_all(folder_);
    }
    // The stand-in ping: notes its process number, then runs body.
    void StandIn(const std::string& body) { Script("ping", body); }
    // A script in the folder that notes its process number (all at once, in a file named like the
    // script with ".pid" added), then runs body.
    void Script(const std::string& name, const std::string& body)
    {
        const fs::path script = folder_ / name;
        const std::string mark = Mark(name).string();
        std::ofstream(script) << "#!/bin/sh\necho $$ > '" << mark << ".new'\nmv '" << mark << ".new' '" << mark
                              << "'\n"
                              << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    fs::path Mark(const std::string& name) const { return folder_ / (name + ".pid"); }
    bool Started(const std::string& name = "ping") const { return fs::exists(Mark(name)); }
    pid_t Process(const std::string& name = "ping") const
    {
        pid_t pid = 0;
        std::ifstream(Mark(name)) >> pid;
        return pid;
    }

    fs::path folder_;
    std::string earlierPath_;
};

TEST_F(SystemPingerTest, AnswersByTheReplyLineInItsOutput)
{
    struct Case {
        const char* output;
        bool answers;
    };
    const Case cases[] = {
        {"64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.05 ms", true},
        {"Reply from 127.0.0.1: bytes=32 time<1ms TTL=128", true},
        {"1 packets transmitted, 0 received, 100% packet loss", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        StandIn(std::string("echo '") + c.output + "'");
        SystemPinger pinger;
        EXPECT_EQ(pinger.Ping("127.0.0.1", 3000, {}), c.answers);
        EXPECT_TRUE(Started());
        fs::remove(Mark("ping"));
    }
}

TEST_F(SystemPingerTest, ACutBeforeThePingStartsNoProgram)
{
    StandIn("echo 'ttl=64'");
    SystemPinger pinger;
    std::stop_source cut;
    cut.request_stop();
    EXPECT_FALSE(pinger.Ping("127.0.0.1", 3000, cut.get_token()));
    EXPECT_FALSE(Started());
}

// The stand-in never ends and the limit is an hour: only the cut can end the ping. If it does not,
// the watchdog ends the stand-in and the test fails instead of hanging.
TEST_F(SystemPingerTest, ACutEndsAPingThatWouldNeverEnd)
{
    StandIn("exec sleep 100000");
    SystemPinger pinger;
    std::stop_source cut;
    bool answered = true;
    std::thread pinging([&] { answered = pinger.Ping("127.0.0.1", 3600 * 1000, cut.get_token()); });
    while (!Started()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    StallWatchdog watchdog(std::chrono::seconds(25), [&] { ::kill(Process(), SIGKILL); });
    cut.request_stop();
    pinging.join();
    EXPECT_TRUE(watchdog.Finish()) << "the cut did not end the ping";
    EXPECT_FALSE(answered);
}

// A ping program that is a wrapper: its own child keeps the output open after the kill of the
// program itself, so only the cut, not the end of the output, can end the wait for it. The child
// (in a session of its own, so that its whole group can be ended) lives while this test does; the
// limit is an hour, so a ping that waits for the output hangs until the watchdog ends the child,
// and the test fails.
TEST_F(SystemPingerTest, ACutEndsAPingWhoseChildKeepsItsOutputOpen)
{
    Script("holder", "while kill -0 " + std::to_string(::getpid()) + " 2>/dev/null; do sleep 1; done");
    StandIn("setsid '" + (folder_ / "holder").string() + "' &\nexec sleep 100000");
    SystemPinger pinger;
    std::stop_source cut;
    bool answered = true;
    std::thread pinging([&] { answered = pinger.Ping("127.0.0.1", 3600 * 1000, cut.get_token()); });
    // The holder notes itself once it leads its own group.
    while (!Started("holder")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const pid_t holderGroup = Process("holder");

    StallWatchdog watchdog(std::chrono::seconds(60), [&] { ::kill(-holderGroup, SIGKILL); });
    cut.request_stop();
    pinging.join();
    const bool endedByCut = watchdog.Finish();
    if (endedByCut) ::kill(-holderGroup, SIGKILL);  // else the watchdog has ended it
    EXPECT_TRUE(endedByCut) << "the cut did not end the ping";
    EXPECT_FALSE(answered);
}

}  // namespace
