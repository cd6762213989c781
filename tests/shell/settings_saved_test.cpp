// A change of the language reaches the settings file whatever the lock's name holds, and a change
// that the folder does not allow is told to the user once, with the file left as it was. The
// program's settings road (the view's settings port over the settings file) runs as an ordinary
// user in a child process, as the view's start-up and its language toggle drive it; the next
// start reads what was kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/reset_all.h"
#include "files/file_fault.h"
#include "link/settings_saved.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/settings/ini_settings_store.h"
#include "shell/language_rules.h"
#include "shell/view_defaults.h"
#include "support/failing_settings_store.h"
#include "support/file_cases.h"
#include "support/other_user.h"
#include "support/recording_view_port.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* DspMcuKey = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu";

// The child's answer when its change waited on a lock that is not the settings' own.
constexpr int WaitedElsewhere = 77;

class SettingsSavedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        dir = FreshFolder("settings-saved");
        config = dir + "/config";
        file = config + "/voxa218k.ini";
        lock = file + ".lck";
        outside = dir + "/outside";
    }
    void TearDown() override
    {
        ::chmod(config.c_str(), 0755);
        fs::remove_all(dir);
        ResetAll();
    }

    // One run of the program on a Simplified Chinese system as the ordinary user: the start-up
    // reads the stored language (English) and stores it again as applying it does, then the user
    // toggles to Chinese.
    // The notices the user saw come back one per line; the answer is the child's exit code.
    int RunAndToggle(rlim_t fileLimit, std::vector<std::string>& notices)
    {
        int report[2];
        if (::pipe(report) != 0) return -1;
        const int code = RunAsOtherUser([&] {
            ::close(report[0]);
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            RecordingViewPort port;
            IniSettingsStore store(file);
            // Whoever holds a file elsewhere must never hold up the settings.
            store.SetSeams({[] { ::_exit(WaitedElsewhere); }, nullptr});
            StoreViewSettings settings(store, dir + "/Documents");
            const LanguageChoice choice =
                ReconcileLanguage(settings.ReadLanguageName(), LanguageFlagForLocale(LocaleSimplifiedChinese),
                                  LocaleSimplifiedChinese);
            LanguageFlag = choice.flag;
            settings.SaveLanguageName(choice.name);
            LanguageFlag = ToggledLanguage(LanguageFlag, LocaleSimplifiedChinese);
            settings.SaveLanguageName(LanguageNameFor(LanguageFlag));
            std::string lines;
            for (const auto& notice : port.Notices()) lines += notice.first + '\n';
            return ::write(report[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()) ? 0 : 1;
        });
        ::close(report[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        ::close(report[0]);
        notices.clear();
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            notices.push_back(text.substr(at, end - at));
        return code;
    }

    std::string dir, config, file, lock, outside;
};

TEST_F(SettingsSavedTest, TheLanguageIsKeptWhereverTheFolderAllowsAndAFailureIsToldOnce)
{
    const bool root = ::geteuid() == 0;
    const std::string before = "[DspMcu]\n.=\nName=\nPath=\nLanguage=English\n";
    // A file of another user (root, after a run under sudo) with the given access.
    const auto foreign = [&](const std::string& path, mode_t mode) {
        if (!fs::exists(path)) PutFile(path, "");
        if (root) ::lchown(path.c_str(), 0, 0);
        ::chmod(path.c_str(), root ? mode : mode & 0444);
    };
    int held = -1;  // a file elsewhere that its owner holds locked during the run
    const struct {
        const char* what;
        std::function<void()> make;
        bool kept;
        rlim_t fileLimit = RLIM_INFINITY;
    } cases[] = {
        {"a lock file of another user open to read", [&] { foreign(lock, 0644); }, true},
        {"a private lock file of another user", [&] { foreign(lock, 0600); }, true},
        {"a lock name that links to a file elsewhere, held locked there",
         [&] {
             fs::create_symlink(outside + "/victim", lock);
             held = ::open((outside + "/victim").c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(held, LOCK_EX);
         },
         true},
        {"a lock name that links to a missing file elsewhere", [&] { fs::create_symlink(outside + "/missing", lock); },
         true},
        {"a read-only folder", [&] { ::chmod(config.c_str(), 0555); }, false},
        {"a settings file of another user", [&] { foreign(file, 0644); }, false},
        {"a full disk", [] {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(config.c_str(), 0755);
        fs::remove_all(config);
        fs::remove_all(outside);
        fs::create_directories(config);
        fs::create_directories(outside);
        PutFile(file, before);
        PutFile(outside + "/victim", "someone else's file\n");
        GiveToOtherUser(dir);
        c.make();

        std::vector<std::string> notices;
        const int code = RunAndToggle(c.fileLimit, notices);
        if (held >= 0) ::close(held);
        held = -1;
        if (code < 0) {
            std::cout << "[   NOTE   ] running as root without the right to become another user: the case is skipped\n";
            continue;
        }
        EXPECT_NE(code, WaitedElsewhere) << "the change waited on a file outside the settings folder";
        EXPECT_EQ(code, 0);
        // The next start.
        IniSettingsStore store(file);
        EXPECT_EQ(StoreViewSettings(store, dir + "/Documents").ReadLanguageName(), c.kept ? "Chinese" : "English");
        if (c.kept) {
            EXPECT_TRUE(notices.empty()) << notices.front();
        } else {
            EXPECT_EQ(Slurp(file), before);
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].rfind("The settings could not be saved: " + file + ": ", 0), 0u) << notices[0];
        }
        EXPECT_EQ(Slurp(outside + "/victim"), "someone else's file\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/missing")));
    }
}

// The notice speaks the interface language and says why; it comes once per run, and a change
// refused only because its key is missing is no failure.
TEST_F(SettingsSavedTest, TheNoticeSpeaksTheLanguageAndComesOncePerRun)
{
    const std::string file = "/home/user/.config/voxa218k/voxa218k.ini";
    const struct {
        int flag;
        std::string message;
        int kind;
    } cases[] = {
        {0, "The settings could not be saved: " + file + ": cannot write the file: no space left on the disk. "
            "Changes made now are lost when the program ends.", -3},
        {1, "设置无法保存: " + file + ": 无法写入文件: 磁盘空间不足。现在所做的更改在程序结束后将丢失。", -2},
        {2, "設置無法保存: " + file + ": 無法寫入文件: 磁盤空間不足。現在所做的更改在程序結束後將丟失。", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        ResetAll();
        LanguageFlag = c.flag;
        RecordingViewPort port;
        FailingSettingsStore store;
        StoreViewSettings settings(store, "/home/user/Documents");
        settings.ReadLanguageName();  // the first start makes the key
        settings.SaveLanguageName("English");
        EXPECT_TRUE(port.Notices().empty());

        store.failing = true;
        store.reason = {FileProblemKind::CannotWrite, file, ENOSPC};
        settings.SaveLanguageName("Chinese");
        settings.WriteFolder(1, "/home/user/presets");
        ASSERT_EQ(port.Notices().size(), 1u);
        EXPECT_EQ(port.Notices()[0].first, c.message);
        EXPECT_EQ(port.Notices()[0].second, c.kind);
    }
    // A missing key refuses the change without a reason: nothing to tell.
    ResetAll();
    RecordingViewPort port;
    FailingSettingsStore store;
    EXPECT_FALSE(SettingsSaved(store, store.WriteValue("Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu", "Language", "English")));
    EXPECT_TRUE(port.Notices().empty());
}

// The settings file as the program's settings road sees it, with one moment made visible: right
// after the first change returns and before its caller reads why it failed, another thread's
// change runs to its end.
class InterleavedStore : public SettingsStore {
public:
    explicit InterleavedStore(IniSettingsStore& store) : store_(store) {}
    std::function<void()> between;

    bool KeyExists(const std::string& key) override { return store_.KeyExists(key); }
    bool CreateKey(const std::string& key) override { return Between(store_.CreateKey(key)); }
    bool DeleteKey(const std::string& key) override { return Between(store_.DeleteKey(key)); }
    bool ReadValue(const std::string& key, const std::string& name, std::string& data) override
    {
        return store_.ReadValue(key, name, data);
    }
    bool WriteValue(const std::string& key, const std::string& name, const std::string& data) override
    {
        return Between(store_.WriteValue(key, name, data));
    }
    bool DeleteValue(const std::string& key, const std::string& name) override
    {
        return Between(store_.DeleteValue(key, name));
    }
    bool ReadValueNames(const std::string& key, std::vector<std::string>& names) override
    {
        return store_.ReadValueNames(key, names);
    }
    bool RemoveValues(const std::string& key, const std::set<std::string>& names) override
    {
        return Between(store_.RemoveValues(key, names));
    }
    FileProblem SaveFailure() const override { return store_.SaveFailure(); }

private:
    bool Between(bool result)
    {
        if (between) std::exchange(between, nullptr)();
        return result;
    }
    IniSettingsStore& store_;
};

// Whatever another thread's change does between a change and its caller's look at the reason (it
// is saved, or fails for a reason of its own), the user is told why this change failed.
TEST_F(SettingsSavedTest, TheReasonToldIsTheOneOfTheSameChange)
{
    // The name stored differs from the program's (none), so the first write is a real change.
    const std::string before = "[DspMcu]\n.=\nName=/fw/old.bin\nPath=\nLanguage=English\n";
    const struct {
        const char* what;
        bool otherSaved;  // else it finds the lock kept past the limit
    } cases[] = {
        {"another thread's change is saved", true},
        {"another thread's change finds the lock kept by another copy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        fs::remove_all(config);
        fs::create_directories(config);
        PutFile(file, before);
        IniSettingsStore store(file);
        std::int64_t now = 0;
        store.SetSeams({[&] { now += IniSettingsStore::LockLimitMs; }, nullptr, [&] { return now; }});
        InterleavedStore road(store);
        bool otherSaved = !c.otherSaved;
        road.between = [&] {
            int held = -1;
            if (!c.otherSaved) {
                held = ::open(config.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                ::flock(held, LOCK_EX);
            }
            std::thread other([&] { otherSaved = store.WriteValue(DspMcuKey, "Other", "1"); });
            other.join();
            if (held >= 0) ::close(held);
        };
        // Only this thread's first write meets a full disk: the writes after it are saved.
        std::optional<FileFaultScope> full(std::in_place, FileFault{});
        const std::function<void()> theirs = road.between;
        road.between = [&] {
            full.reset();
            theirs();
        };
        RecordingViewPort port;
        StoreViewSettings(road, dir + "/Documents").SaveLanguageName("Chinese");
        EXPECT_EQ(otherSaved, c.otherSaved);
        EXPECT_EQ(port.Notices().size(), 1u);
        if (port.Notices().empty()) continue;
        EXPECT_EQ(port.Notices()[0].first.rfind("The settings could not be saved: " + file + ": cannot write the file: ", 0), 0u)
            << port.Notices()[0].first;
    }
}

}  // namespace
