// The settings file that holds the in-use marks (beside the other settings): every running copy of the program sees the
// others' marks, and copies writing at the same time lose none.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/reset_all.h"
#include "files/file_fault.h"
#include "link/hid_devices.h"
#include "platform/settings/ini_settings_store.h"
#include "support/hid_fakes.h"

namespace {

class MarkStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/voxa-marks-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/nested/voxa218k.ini";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
    std::string path;
};

TEST_F(MarkStoreTest, CopiesSeeEachOthersMarks)
{
    IniSettingsStore first(path);
    IniSettingsStore second(path);
    EXPECT_FALSE(first.KeyExists(UsbMarkKey));
    EXPECT_FALSE(first.WriteValue(UsbMarkKey, "/dev/hidraw0", "0"));  // no key, nothing written
    ASSERT_TRUE(first.CreateKey(UsbMarkKey));

    // Names and data are kept exactly, whatever characters they hold.
    const std::string odd = "/dev/hid\traw\n1\\x";
    ASSERT_TRUE(first.WriteValue(UsbMarkKey, odd, "0"));
    ASSERT_TRUE(first.WriteValue(UsbMarkKey, "/dev/hidraw0", "0"));
    std::string data;
    EXPECT_TRUE(second.ReadValue(UsbMarkKey, odd, data));
    EXPECT_EQ(data, "0");
    EXPECT_TRUE(second.DeleteValue(UsbMarkKey, "/dev/hidraw0"));
    EXPECT_FALSE(first.ReadValue(UsbMarkKey, "/dev/hidraw0", data));
    EXPECT_FALSE(first.DeleteValue(UsbMarkKey, "/dev/hidraw0"));

    // Deleting a key takes the keys below it too, and nothing beside it.
    ASSERT_TRUE(first.CreateKey("Software/Other"));
    ASSERT_TRUE(first.CreateKey(std::string(UsbMarkKey) + "/Below"));
    ASSERT_TRUE(second.DeleteKey(UsbMarkKey));
    EXPECT_FALSE(first.KeyExists(UsbMarkKey));
    EXPECT_FALSE(first.KeyExists(std::string(UsbMarkKey) + "/Below"));
    EXPECT_FALSE(first.ReadValue(UsbMarkKey, odd, data));
    EXPECT_TRUE(first.KeyExists("Software/Other"));
}

// The marks that stand are read back exactly as they were written, whatever characters their names
// hold, and a wipe removes exactly those it names: the others and the key stay. A key below the
// marks' key holds no mark.
TEST_F(MarkStoreTest, AWipeRemovesTheMarksItNamesWhateverTheirCharacters)
{
    IniSettingsStore store(path);
    std::vector<std::string> names{"x"};
    EXPECT_FALSE(store.ReadValueNames(UsbMarkKey, names));
    EXPECT_TRUE(names.empty());
    const std::vector<std::string> marks = {"/dev/hidraw0", "/dev/hid\traw%2F1", "%2E", ".", "/dev/\xE5\x90\x8D"};
    ASSERT_TRUE(store.CreateKey(UsbMarkKey));
    ASSERT_TRUE(store.CreateKey(std::string(UsbMarkKey) + "/Below"));
    for (const std::string& mark : marks) ASSERT_TRUE(store.WriteValue(UsbMarkKey, mark, "0"));
    ASSERT_TRUE(store.ReadValueNames(UsbMarkKey, names));
    std::sort(names.begin(), names.end());
    std::vector<std::string> sorted = marks;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);

    ASSERT_TRUE(store.RemoveValues(UsbMarkKey, {marks[1], marks[2], marks[3], "/dev/hidraw9"}));
    ASSERT_TRUE(store.ReadValueNames(UsbMarkKey, names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{marks[0], marks[4]}));
    EXPECT_TRUE(store.KeyExists(std::string(UsbMarkKey) + "/Below"));

    // Emptied, the key stays; missing, it is made.
    ASSERT_TRUE(store.RemoveValues(UsbMarkKey, {marks[0], marks[4]}));
    EXPECT_TRUE(store.KeyExists(UsbMarkKey));
    ASSERT_TRUE(store.DeleteKey(UsbMarkKey));
    ASSERT_TRUE(store.RemoveValues(UsbMarkKey, {}));
    EXPECT_TRUE(store.ReadValueNames(UsbMarkKey, names));
    EXPECT_TRUE(names.empty());
}

// With no device attached every look for one empties the marks' key: where it is empty already
// (the common case, LINK pressed again and again) the file is left alone; a mark left by a copy
// that ended abnormally is removed, once.
TEST_F(MarkStoreTest, ALookForDevicesRewritesTheMarksOnlyWhenAMarkIsLeft)
{
    IniSettingsStore store(path);
    ASSERT_TRUE(store.CreateKey(UsbMarkKey));
    FakeHidBackend bus;
    bus.Add({"/dev/hidraw0", 0x046d, 0xc52b, 0x1200});  // a mouse receiver, no amplifier
    HidDevices devices(bus, store);
    {
        const SyncGateScope watch;
        for (int press = 0; press < 4; ++press) EXPECT_TRUE(devices.FreeDevices().empty());
        devices.WaitForMarks();
        EXPECT_EQ(watch.Replacements(), 0);
        EXPECT_EQ(watch.Syncs(), 0);
    }
    ASSERT_TRUE(IniSettingsStore(path).WriteValue(UsbMarkKey, "/dev/hidraw7", "0"));  // a crashed copy's
    {
        const SyncGateScope watch;
        EXPECT_TRUE(devices.FreeDevices().empty());
        EXPECT_TRUE(devices.FreeDevices().empty());
        devices.WaitForMarks();
        EXPECT_EQ(watch.Replacements(), 1);
    }
    std::string data;
    EXPECT_FALSE(IniSettingsStore(path).ReadValue(UsbMarkKey, "/dev/hidraw7", data));
    EXPECT_TRUE(IniSettingsStore(path).KeyExists(UsbMarkKey));
}

TEST_F(MarkStoreTest, CopiesWritingTogetherLoseNoMark)
{
    ASSERT_TRUE(IniSettingsStore(path).CreateKey(UsbMarkKey));
    constexpr int Copies = 3;
    constexpr int Marks = 40;
    pid_t children[Copies];
    for (int c = 0; c < Copies; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            IniSettingsStore store(path);
            // Only the lock decides: a busy machine's slow writes never run out the lock's limit.
            store.SetSeams({nullptr, nullptr, [] { return std::int64_t{0}; }});
            bool ok = true;
            for (int i = 0; i < Marks; ++i)
                ok &= store.WriteValue(UsbMarkKey, "/dev/hidraw" + std::to_string(c * 100 + i), "0");
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniSettingsStore store(path);
    std::string data;
    for (int c = 0; c < Copies; ++c)
        for (int i = 0; i < Marks; ++i)
            EXPECT_TRUE(store.ReadValue(UsbMarkKey, "/dev/hidraw" + std::to_string(c * 100 + i), data)) << c << " " << i;
}

// The amplifier on a bus that every process here sees alike: its hold is shared with the copies of
// the program in child processes, and ends with the process that has it, as a device's does.
class SharedAmplifier {
public:
    SharedAmplifier(const std::string& device, const std::string& hold) : device_(device), hold_(hold)
    {
        std::ofstream(hold_).put('\n');
    }
    void PlugInto(FakeHidBackend& bus) const
    {
        bus.AddAmplifier(device_);
        bus.HoldThroughFile(device_, hold_);
    }

private:
    std::string device_;
    std::string hold_;
};

// A copy of the program that has the amplifier open keeps it: another copy is not offered it and
// does not choose it. Killed, it ends without its end and leaves its mark in the file, but holds
// the device no longer: the next copy is offered it, opens it, and its own mark replaces the old
// one, which keeps a third copy out in turn.
TEST_F(MarkStoreTest, AKilledCopysMarkKeepsNobodyOutARunningCopysDoes)
{
    ResetAll();
    const std::string device = "/dev/hidraw0";
    const SharedAmplifier amplifier(device, dir + "/hidraw0.hold");
    int ready[2];
    int never[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(never), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FakeHidBackend bus;
        amplifier.PlugInto(bus);
        IniSettingsStore store(path);
        HidDevices copy(bus, store);
        copy.EnsureUsbRegistryKey();
        const char opened = copy.OpenFirstHidDevice() ? 'y' : 'n';
        copy.WaitForMarks();
        static_cast<void>(::write(ready[1], &opened, 1));
        char nothing;
        static_cast<void>(::read(never[0], &nothing, 1));  // until it is killed
        ::_exit(3);
    }
    ::close(ready[1]);
    ::close(never[0]);
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(opened, 'y');

    IniSettingsStore store(path);
    FakeHidBackend bus;
    amplifier.PlugInto(bus);
    std::string data;
    {
        HidDevices devices(bus, store);
        EXPECT_TRUE(devices.FreeDevices().empty()) << "a running copy's device was offered";
        EXPECT_FALSE(devices.ChooseHidDevice());
        EXPECT_FALSE(devices.OpenFirstHidDevice());
    }

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(never[1]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(store.ReadValue(UsbMarkKey, device, data)) << "the killed copy left no mark";

    HidDevices devices(bus, store);
    EXPECT_EQ(devices.FreeDevices(), std::vector<std::string>{device});
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    devices.WaitForMarks();
    EXPECT_TRUE(store.ReadValue(UsbMarkKey, device, data));

    FakeHidBackend thirdBus;
    amplifier.PlugInto(thirdBus);
    HidDevices third(thirdBus, store);
    EXPECT_TRUE(third.FreeDevices().empty());
    EXPECT_FALSE(third.OpenFreePath(device));
    EXPECT_EQ(thirdBus.Open(device), nullptr) << "the open itself is exclusive";

    devices.CloseDevice();
    devices.DeleteUsbPathValue();
    devices.WaitForMarks();
    EXPECT_FALSE(store.ReadValue(UsbMarkKey, device, data));
    ResetAll();
}

}  // namespace
