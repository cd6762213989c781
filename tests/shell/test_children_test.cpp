// What a test starts beside itself ends with the test's own process, however that ends. Here the
// test is a middle process that starts a helper and is then killed, as a time-out kills a test
// that hangs; the helper's process must be gone with it, not run on as an orphan (a swapper
// that loops without pause takes a core from every later test, a simulator a port).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/entry_swapper.h"
#include "support/name_swapper.h"
#include "support/other_user.h"
#include "support/ui/started_process.h"

namespace {

namespace fs = std::filesystem;

// Only a guard against an orphan that never ends: the system ends a child with its parent at once.
constexpr auto OrphanPatience = std::chrono::seconds(60);

// Starts what start starts in a middle process, which is then killed; the pid of the helper's own
// process, which this process then takes as its child. -1 where the middle gave none.
pid_t StartInAKilledParent(const std::function<pid_t()>& start)
{
    int report[2];
    if (::pipe(report) != 0) return -1;
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(report[0]);
        const pid_t started = start();  // left running: the middle never ends it
        static_cast<void>(::write(report[1], &started, sizeof started));
        for (;;) ::pause();
    }
    ::close(report[1]);
    pid_t started = -1;
    if (::read(report[0], &started, sizeof started) != sizeof started) started = -1;
    ::close(report[0]);
    ::kill(middle, SIGKILL);
    int status = 0;
    ::waitpid(middle, &status, 0);
    return started;
}

// Whether the orphan (this process's child now) ended by itself; one that did not is ended here.
bool EndedWithItsParent(pid_t orphan)
{
    const auto end = std::chrono::steady_clock::now() + OrphanPatience;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(orphan, &status, WNOHANG) == orphan) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(orphan, SIGKILL);
    ::waitpid(orphan, &status, 0);
    return false;
}

// A folder that the swappers' user may change, with two folders of theirs in it.
fs::path UsersFolder()
{
    char pattern[] = "/tmp/voxa-children-XXXXXX";
    if (!::mkdtemp(pattern)) return {};
    const fs::path folder = pattern;
    ::chmod(folder.c_str(), 0755);
    fs::create_directory(folder / "a");
    fs::create_directory(folder / "b");
    GiveToOtherUser(folder.string());
    return folder;
}

TEST(TestChildren, EndWithTheTestThatStartedThem)
{
    // Orphans come to this process, so that it sees them end and leaves none behind.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const fs::path folder = UsersFolder();
    ASSERT_FALSE(folder.empty());
    struct Case {
        const char* what;
        std::function<pid_t()> start;
    };
    const Case cases[] = {
        {"the swapper of two names", [&] { return (new NameSwapper((folder / "a").string(), (folder / "b").string()))->Child(); }},
        {"the swapper of new entries",
         [&] {
             return (new EntrySwapper((folder / "a").string(), (folder / "b").string(), EntrySwapper::Kind::LinkToFolder, "/", {}))
                 ->Child();
         }},
        {"the simulated device, listening",
         [] {
             auto* devsim = new Started(QStringLiteral(VOXA_DEVSIM), {QStringLiteral("--port"), QStringLiteral("0")});
             return ListeningPort(*devsim) > 0 ? pid_t(devsim->Process().processId()) : pid_t(-1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t orphan = StartInAKilledParent(c.start);
        ASSERT_GT(orphan, 0) << "it never started";
        EXPECT_TRUE(EndedWithItsParent(orphan)) << "it outlived the test that started it";
    }
    fs::remove_all(folder);
}

}  // namespace
