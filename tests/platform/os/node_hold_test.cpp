// The hold that keeps a device node to one running copy of the program, on plain files standing
// for device nodes: it keeps every other open out, it ends with its process however that ends, and
// anybody can ask about it without taking it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/descriptor.h"
#include "link/hid_devices.h"
#include "link/settings_store.h"
#include "platform/os/hid_device.h"
#include "platform/os/node_hold.h"
#include "support/die_with_parent.h"
#include "support/file_cases.h"
#include "support/hid_fakes.h"
#include "support/other_user.h"

namespace {

class NodeHoldTest : public ::testing::Test {
protected:
    void SetUp() override { PutFile(node, "\n"); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A child process that takes the hold (by take: this version's own by default) and keeps it
    // until it is killed; its pid, once it holds.
    pid_t HolderChild(int (*take)(const std::string&) = TakeNodeHold)
    {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            DieWithParent(parent);
            const char took = take(node) >= 0 ? 'y' : 'n';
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

// The platform's HID access answers by the same hold, and its open is refused by it: the refusal
// is the hold's own, EWOULDBLOCK. A plain file must never get past the hold to hidapi's own open,
// which does not survive one, so the backend's open is tried here only on a node that is held.
TEST_F(NodeHoldTest, TheHidBackendAsksTheHold)
{
    HidapiBackend backend;
    EXPECT_EQ(backend.WhoHolds(node), HidHolder::Nobody);
    EXPECT_EQ(backend.WhoHolds(folder + "/hidraw9"), HidHolder::Nobody);
    const pid_t child = HolderChild();
    ASSERT_GT(child, 0);
    EXPECT_EQ(backend.WhoHolds(node), HidHolder::Someone);
    errno = 0;
    EXPECT_EQ(backend.Open(node), nullptr);
    EXPECT_EQ(errno, EWOULDBLOCK) << "a held node's open was not refused by the hold";
    Kill(child);
    EXPECT_EQ(backend.WhoHolds(node), HidHolder::Nobody);
}

// As a copy of an earlier version holds a node: the whole-file lock alone.
int TakeWholeFileLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return -1;
    return fd;
}

// A copy of an earlier version holds the node by the whole-file lock alone: the question cannot
// see it, but this version's open is kept out all the same, by the hold and so by the backend.
TEST_F(NodeHoldTest, AnEarlierVersionsHoldKeepsThisVersionsOpenOut)
{
    const pid_t child = HolderChild(TakeWholeFileLock);
    ASSERT_GT(child, 0);
    EXPECT_EQ(AskNodeHolder(node), NodeHolder::Nobody) << "the whole-file lock can be asked about after all";
    errno = 0;
    const Descriptor taken(TakeNodeHold(node));
    const int error = errno;
    EXPECT_EQ(taken.Get(), -1) << "this version's hold was taken beside the earlier version's";
    if (taken.Get() < 0) {  // past the hold, the backend would hand the plain file to hidapi
        EXPECT_EQ(error, EWOULDBLOCK);
        HidapiBackend backend;
        errno = 0;
        EXPECT_EQ(backend.Open(node), nullptr);
        EXPECT_EQ(errno, EWOULDBLOCK) << "the backend's open was not refused by the earlier version's hold";
    }
    Kill(child);
    const Descriptor after(TakeNodeHold(node));
    EXPECT_GE(after.Get(), 0) << "the earlier version's end let go of the node";
}

// A node this user may not read cannot be asked about: the backend cannot tell who holds it, and
// the marks decide, so a device that a copy marked is refused while it cannot be asked.
TEST_F(NodeHoldTest, ANodeThisUserCannotReadLeavesItToTheMarks)
{
    const std::string closed = folder + "/hidraw1";
    PutFile(closed, "\n");
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // the node itself is what the user may not open
    const std::string device = "/dev/hidraw1";
    const int code = RunAsOtherUser([&] {
        if (AskNodeHolder(closed) != NodeHolder::Unknown) return 1;
        if (HidapiBackend().WhoHolds(closed) != HidHolder::Unknown) return 2;
        FakeHidBackend bus;
        bus.AddAmplifier(device);
        bus.HoldThroughFile(device, closed);
        MemorySettingsStore store;
        store.CreateKey(UsbMarkKey);
        HidDevices devices(bus, store);
        if (!devices.IsHidDeviceFree(device)) return 3;  // no mark
        store.WriteValue(UsbMarkKey, device, "0");
        if (devices.IsHidDeviceFree(device) || !devices.FreeDevices().empty()) return 4;  // marked
        return 0;
    });
    if (code < 0) GTEST_SKIP() << "running as root without the right to become another user";
    EXPECT_NE(code, 1) << "the node was answered without a doubt";
    EXPECT_NE(code, 2) << "the backend gave its doubt as an answer";
    EXPECT_NE(code, 3) << "the node was counted as held without a mark";
    EXPECT_NE(code, 4) << "the marked device was offered";
    EXPECT_EQ(code, 0);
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
