// The hold that keeps a device node to one running copy of the program, on plain files standing
// for device nodes: it keeps every other open out, it ends with its process however that ends, and
// anybody can ask about it without taking it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/descriptor.h"
#include "platform/os/hid_device.h"
#include "platform/os/node_hold.h"
#include "support/file_cases.h"

namespace {

class NodeHoldTest : public ::testing::Test {
protected:
    void SetUp() override { PutFile(node, "\n"); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A child process that takes the hold and keeps it until it is killed; its pid, once it holds.
    pid_t HolderChild()
    {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            const char took = TakeNodeHold(node) >= 0 ? 'y' : 'n';
            static_cast<void>(::write(ready[1], &took, 1));
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char took = 0;
        const bool held = ::read(ready[0], &took, 1) == 1 && took == 'y';
        ::close(ready[0]);
        if (child > 0 && !held) Kill(child);
        return held ? child : -1;
    }
    static void Kill(pid_t child)
    {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }

    const std::string folder = FreshFolder("hold");
    const std::string node = folder + "/hidraw0";
};

TEST_F(NodeHoldTest, WhoHoldsTheNode)
{
    EXPECT_EQ(AskNodeHolder(node), NodeHolder::Nobody);
    EXPECT_EQ(AskNodeHolder(folder + "/hidraw9"), NodeHolder::Nobody) << "a node that is not there";
    {
        const Descriptor mine(TakeNodeHold(node));
        ASSERT_GE(mine.Get(), 0);
        EXPECT_EQ(AskNodeHolder(node), NodeHolder::Someone) << "this process's own hold counts";
        errno = 0;
        EXPECT_EQ(TakeNodeHold(node), -1) << "a second hold, even in the same process";
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(AskNodeHolder(node), NodeHolder::Nobody) << "the close let go of it";

    const pid_t child = HolderChild();
    ASSERT_GT(child, 0);
    EXPECT_EQ(AskNodeHolder(node), NodeHolder::Someone);
    EXPECT_EQ(TakeNodeHold(node), -1);
    Kill(child);  // no end of its own: the kernel lets go of the hold
    EXPECT_EQ(AskNodeHolder(node), NodeHolder::Nobody);
    const Descriptor after(TakeNodeHold(node));
    EXPECT_GE(after.Get(), 0);
}

// The platform's HID access answers by the same hold.
TEST_F(NodeHoldTest, TheHidBackendAsksTheHold)
{
    HidapiBackend backend;
    EXPECT_FALSE(backend.IsHeld(node));
    EXPECT_FALSE(backend.IsHeld(folder + "/hidraw9"));
    const pid_t child = HolderChild();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(backend.IsHeld(node));
    EXPECT_EQ(backend.Open(node), nullptr) << "a held node does not open";
    Kill(child);
    EXPECT_FALSE(backend.IsHeld(node));
}

// Asking takes nothing, not even for a moment: a copy that opens and closes the node again and
// again while another asks all the time never finds it held.
TEST_F(NodeHoldTest, AskingNeverKeepsAnOpenOut)
{
    constexpr int Opens = 2000;
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(done[0]);
        int refused = 0;
        for (int i = 0; i < Opens; ++i) {
            const int fd = TakeNodeHold(node);
            if (fd < 0) ++refused;
            else ::close(fd);
        }
        ::_exit(refused > 99 ? 99 : refused);
    }
    ::close(done[1]);
    // Ask until the child has ended (its end closes the pipe's last writer).
    pollfd ended{done[0], POLLIN, 0};
    int asks = 0;
    while (::poll(&ended, 1, 0) == 0) {
        AskNodeHolder(node);
        ++asks;
    }
    ::close(done[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "opens refused while the other process only asked (" << asks << " asks)";
}

}  // namespace
