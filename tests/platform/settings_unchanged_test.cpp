// The settings file and changes that change nothing: a change that leaves the settings as the file
// holds them now (whoever wrote it) writes no new file, syncs nothing and renames nothing, and the
// file stays byte for byte as it was; a real change is written, synced and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/file_fault.h"
#include "link/hid_devices.h"
#include "platform/settings/ini_settings_store.h"
#include "support/file_cases.h"

namespace {

constexpr const char* DspMcu = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu";
constexpr const char* PcFile = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/PC_File";
constexpr const char* Mark = "/dev/hidraw0";

// The marks' key between two others, so that a key emptied where it stands is told from one
// removed and added at the end; written by hand, as another version might have.
constexpr const char* Settings =
    "[DspMcu]\n.=\nLanguage=English\n\n[USB]\n.=\n\n[Line_Set]\n.=\nLine_Set=1\n";

std::string Read(const std::string& path, const char* key, const std::string& name)
{
    std::string data;
    return IniSettingsStore(path).ReadValue(key, name, data) ? data : "(none)";
}

TEST(SettingsUnchanged, OnlyARealChangeIsWrittenAndEveryRealOneIsKept)
{
    using Store = IniSettingsStore;
    const struct Case {
        const char* what;
        std::function<void(Store&)> before;  // another copy's changes first
        std::function<bool(Store&)> change;
        bool result;
        bool written;
        std::function<bool(const std::string& path)> kept;  // as a fresh copy reads the file after
    } cases[] = {
        {"a value written again", {}, [](Store& s) { return s.WriteValue(DspMcu, "Language", "English"); }, true,
         false, {}},
        {"a value changed", {}, [](Store& s) { return s.WriteValue(DspMcu, "Language", "Chinese"); }, true, true,
         [](const std::string& p) { return Read(p, DspMcu, "Language") == "Chinese"; }},
        {"a value that another copy changed meanwhile, written as this copy last saw it",
         [](Store& s) { s.WriteValue(DspMcu, "Language", "TradChinese"); },
         [](Store& s) { return s.WriteValue(DspMcu, "Language", "English"); }, true, true,
         [](const std::string& p) { return Read(p, DspMcu, "Language") == "English"; }},
        {"a value added", {}, [](Store& s) { return s.WriteValue(DspMcu, "Path", "/home/user"); }, true, true,
         [](const std::string& p) { return Read(p, DspMcu, "Path") == "/home/user"; }},
        {"a key created that is there", {}, [](Store& s) { return s.CreateKey(DspMcu); }, true, false, {}},
        {"a key created", {}, [](Store& s) { return s.CreateKey(PcFile); }, true, true,
         [](const std::string& p) { return Store(p).KeyExists(PcFile); }},
        {"a key deleted that is not there", {}, [](Store& s) { return s.DeleteKey(PcFile); }, true, false, {}},
        {"a value deleted that is not there", {}, [](Store& s) { return s.DeleteValue(UsbMarkKey, Mark); }, false,
         false, {}},
        {"a mark written again", [](Store& s) { s.WriteValue(UsbMarkKey, Mark, "0"); },
         [](Store& s) { return s.WriteValue(UsbMarkKey, Mark, "0"); }, true, false, {}},
        {"a mark deleted", [](Store& s) { s.WriteValue(UsbMarkKey, Mark, "0"); },
         [](Store& s) { return s.DeleteValue(UsbMarkKey, Mark); }, true, true,
         [](const std::string& p) { return Read(p, UsbMarkKey, Mark) == "(none)"; }},
        {"the empty marks' key wiped", {}, [](Store& s) { return s.RemoveValues(UsbMarkKey, {Mark}); }, true, false, {}},
        {"the marks' key wiped of another copy's mark", [](Store& s) { s.WriteValue(UsbMarkKey, Mark, "0"); },
         [](Store& s) { return s.RemoveValues(UsbMarkKey, {Mark}); }, true, true,
         [](const std::string& p) { return Store(p).KeyExists(UsbMarkKey) && Read(p, UsbMarkKey, Mark) == "(none)"; }},
        {"the missing marks' key wiped", [](Store& s) { s.DeleteKey(UsbMarkKey); },
         [](Store& s) { return s.RemoveValues(UsbMarkKey, {Mark}); }, true, true,
         [](const std::string& p) { return Store(p).KeyExists(UsbMarkKey); }},
    };
    const std::string folder = FreshFolder("settings-unchanged");
    const std::string path = folder + "/voxa218k.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFile(path, Settings);
        if (c.before) {
            Store other(path);
            c.before(other);
        }
        const std::vector<unsigned char> bytes = FileContent(path);
        Store store(path);
        const SyncGateScope watch;
        EXPECT_EQ(c.change(store), c.result);
        EXPECT_EQ(watch.Replacements(), c.written ? 1 : 0);
        if (c.written) {
            EXPECT_GE(watch.Syncs(), 1);
            EXPECT_TRUE(c.kept(path));
        } else {
            EXPECT_EQ(watch.Syncs(), 0);
            EXPECT_EQ(FileContent(path), bytes) << "the file was touched";
        }
        EXPECT_FALSE(store.SaveFailure().Failed());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
