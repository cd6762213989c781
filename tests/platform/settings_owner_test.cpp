// A first save of the settings by a run as root in an ordinary user's home (sudo that keeps the
// user's HOME), with the user's ".config" missing or there: every folder and file it makes (the
// settings folders, the file, its copy and its lock) is the user's with the access the creation
// mask gives, and the user's own next run saves its settings and marks and makes folders of its
// own in ".config".
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "link/hid_devices.h"
#include "platform/settings/ini_settings_store.h"
#include "support/file_cases.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* OwnerDspMcu = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu";

// A line no settings file holds: the next change keeps a copy of the file first.
void Damage(const std::string& path) { std::ofstream(path, std::ios::app) << "Stray=\"x\n"; }

}  // namespace

TEST(SettingsOwner, AFirstSaveAsRootInAUsersHomeLeavesAllItMadeTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's home to save in";
    const mode_t mask = CreationMask();
    for (const bool configThere : {false, true}) {
        SCOPED_TRACE(configThere ? "with the user's .config" : "without .config");
        const std::string top = FreshFolder("settings-owner");
        ::chmod(top.c_str(), 0755);
        const std::string home = top + "/home";
        const std::string config = home + "/.config";
        fs::create_directories(configThere ? config : home);
        ::chmod(home.c_str(), 0755);
        if (configThere) ::chmod(config.c_str(), 0700);
        GiveToOtherUser(home);
        const std::string folder = config + "/voxa218k";
        const std::string path = folder + "/voxa218k.ini";

        IniSettingsStore root(path);
        ASSERT_TRUE(root.CreateKey(OwnerDspMcu));
        ASSERT_TRUE(root.WriteValue(OwnerDspMcu, "Language", "English"));
        ASSERT_TRUE(root.CreateKey(UsbMarkKey));
        ASSERT_TRUE(root.WriteValue(UsbMarkKey, "/dev/hidraw0", "0"));
        Damage(path);
        ASSERT_TRUE(root.WriteValue(OwnerDspMcu, "Language", "Chinese"));

        const Ownership folders{OtherUser, OtherUser, 0777 & ~mask};
        EXPECT_EQ(OwnershipOf(config), (configThere ? Ownership{OtherUser, OtherUser, 0700} : folders)) << config;
        EXPECT_EQ(OwnershipOf(folder), folders) << folder;
        EXPECT_EQ(OwnershipOf(path), (Ownership{OtherUser, OtherUser, 0666 & ~mask})) << path;
        // The copy is no more open than the file.
        EXPECT_EQ(OwnershipOf(path + ".bak"), (Ownership{OtherUser, OtherUser, 0666 & ~mask})) << path << ".bak";
        EXPECT_EQ(OwnershipOf(path + ".lck"), (Ownership{OtherUser, OtherUser, 0600 & ~mask})) << path << ".lck";
        EXPECT_EQ(Listing(folder), (std::set<std::string>{"voxa218k.ini", "voxa218k.ini.bak", "voxa218k.ini.lck"}));

        const int code = RunAsOtherUser([&] {
            IniSettingsStore user(path);
            if (!user.WriteValue(OwnerDspMcu, "Language", "TradChinese")) return 1;
            if (!user.WriteValue(UsbMarkKey, "/dev/hidraw1", "0") || !user.DeleteValue(UsbMarkKey, "/dev/hidraw0")) return 2;
            Damage(path);
            if (!user.WriteValue(OwnerDspMcu, "Language", "English")) return 3;  // replaces the copy root's change kept
            return ::mkdir((config + "/another-program").c_str(), 0755) == 0 ? 0 : 4;
        });
        ASSERT_NE(code, -1) << "running as root without the right to become another user";
        EXPECT_EQ(code, 0) << "the user's own run could not save";
        std::string language;
        EXPECT_TRUE(root.ReadValue(OwnerDspMcu, "Language", language));
        EXPECT_EQ(language, "English");
        std::string mark;
        EXPECT_TRUE(root.ReadValue(UsbMarkKey, "/dev/hidraw1", mark));
        EXPECT_FALSE(root.ReadValue(UsbMarkKey, "/dev/hidraw0", mark));
        fs::remove_all(top);
    }
}
