// The settings file's folder and the file are reached once for each look and change: a ring of
// links in the file's place is refused at once with its message; a swap of the path's folders by
// their owner, at the exact moment after the walk or back and forth while a run as root saves
// hundreds of times, never steers a read, a lock, a copy or a write into root's folder; and a link
// that root made to the user's own file serves the user's own run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "files/file_fault.h"
#include "model/file_problem_text.h"
#include "platform/settings/ini_settings_store.h"
#include "support/file_cases.h"
#include "support/name_swapper.h"
#include "support/other_user.h"
#include "support/swap_scene.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* DspMcu = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu";
const std::string UsersSettings = "[DspMcu]\n.=\nLanguage=English\n";

std::string Language(IniSettingsStore& store)
{
    std::string language;
    return store.ReadValue(DspMcu, "Language", language) ? language : "(none)";
}

}  // namespace

// A ring of links in the settings file's place: a look reads nothing and a change fails at once,
// saying "too many links", with nothing written beside the links.
TEST(SettingsLinks, ARingOfLinksInTheFilesPlaceIsRefusedAtOnce)
{
    const struct {
        const char* what;
        const char* to;  // what the settings file's link leads to
        const char* hop;  // a second link's text, where there is one
    } cases[] = {
        {"a link to itself", "voxa218k.ini", nullptr},
        {"two links leading to each other", "hop", "voxa218k.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = FreshFolder("settings-ring");
        const std::string path = folder + "/voxa218k.ini";
        fs::create_symlink(c.to, path);
        if (c.hop != nullptr) fs::create_symlink(c.hop, folder + "/hop");
        IniSettingsStore store(path);

        EXPECT_FALSE(store.KeyExists(DspMcu));
        EXPECT_FALSE(store.CreateKey(DspMcu));
        EXPECT_EQ(store.SaveFailure().kind, FileProblemKind::LinkLeadsNowhere);
        EXPECT_EQ(store.SaveFailure().error, ELOOP);
        EXPECT_EQ(store.SaveFailure().path, path);
        EXPECT_NE(FileProblemText(store.SaveFailure(), 0).find("too many links"), std::string::npos)
            << FileProblemText(store.SaveFailure(), 0);
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_TRUE(Companions(folder).empty());
        fs::remove_all(folder);
    }
}

// The user swaps their settings folder with their link to root's folder just after the walk to
// the file (the walk's test hook): the change is saved where the walk led, in the user's own
// file, and nothing of root's folder is read, locked, copied or written.
TEST(SettingsLinks, ASwapOfAFolderOnTheWayAfterTheWalkSteersNoSave)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to meet";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through the user's dotfiles link" : "in the settings folder itself");
        SwapScene scene("voxa.ini", UsersSettings);
        IniSettingsStore store(linked ? scene.Linked() : scene.Direct());
        const FileState roots = StateOf(scene.RootsFile());
        bool swapped = false;
        const ReachedScope swap([&] {
            if (swapped) return;
            ASSERT_EQ(::renameat2(AT_FDCWD, scene.dotfiles.c_str(), AT_FDCWD, scene.elsewhere.c_str(), RENAME_EXCHANGE), 0);
            swapped = true;
        });

        EXPECT_TRUE(store.WriteValue(DspMcu, "Language", "Chinese")) << FileProblemText(store.SaveFailure(), 0);
        EXPECT_TRUE(swapped);
        EXPECT_EQ(StateOf(scene.RootsFile()), roots) << "root's file was written";
        EXPECT_EQ(Listing(scene.roots), std::set<std::string>{"voxa.ini"});
        const FileState users = StateOf(scene.UsersFile());
        EXPECT_EQ(std::string(users.bytes.begin(), users.bytes.end()), "[DspMcu]\n.=\nLanguage=Chinese\n");
        EXPECT_EQ(users.user, OtherUser);
    }
}

// The same swap just after the walk to a damaged settings file: the copy kept of it goes beside
// the file the walk reached, in the user's own folder, and belongs to the user; nothing is made in
// root's folder and root's file keeps its bytes.
TEST(SettingsLinks, ASwapAfterTheWalkSteersNoCopyOfADamagedFile)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to meet";
    const std::string damaged = UsersSettings + "Stray=\"x\n";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through the user's dotfiles link" : "in the settings folder itself");
        SwapScene scene("voxa.ini", damaged);
        IniSettingsStore store(linked ? scene.Linked() : scene.Direct());
        const FileState roots = StateOf(scene.RootsFile());
        int swaps = 0;
        const ReachedScope swap([&] {
            if (swaps++ > 0) return;
            ASSERT_EQ(::renameat2(AT_FDCWD, scene.dotfiles.c_str(), AT_FDCWD, scene.elsewhere.c_str(), RENAME_EXCHANGE), 0);
        });

        EXPECT_TRUE(store.WriteValue(DspMcu, "Language", "Chinese")) << FileProblemText(store.SaveFailure(), 0);
        EXPECT_GT(swaps, 0);
        EXPECT_EQ(StateOf(scene.RootsFile()), roots) << "root's file was written";
        EXPECT_EQ(Listing(scene.roots), std::set<std::string>{"voxa.ini"});
        const FileState copy = StateOf(scene.UsersFile() + ".bak");
        EXPECT_EQ(std::string(copy.bytes.begin(), copy.bytes.end()), damaged);
        EXPECT_EQ(copy.user, OtherUser);
        EXPECT_EQ(StateOf(scene.UsersFile()).user, OtherUser);
        IniSettingsStore users(scene.UsersFile());
        EXPECT_EQ(Language(users), "Chinese");
    }
}

// The user swaps their settings folder with their link to root's folder once the change has
// walked to the folder and before it takes the lock there (the store's seam): the lock is taken on
// the folder the walk reached, the user's, and its lock file made there; root's folder is neither
// locked nor given a lock file.
TEST(SettingsLinks, ASwapBeforeTheLockSteersNoLock)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to meet";
    SwapScene scene("voxa.ini", UsersSettings);
    IniSettingsStore store(scene.Direct());
    const FileState roots = StateOf(scene.RootsFile());
    bool swapped = false;
    // Whether another holder finds the folder locked, asked through a fresh open of its own.
    const auto locked = [](const std::string& folder) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << folder;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return taken;
    };
    std::optional<bool> usersLocked;
    std::optional<bool> rootsLocked;
    IniSettingsStore::Seams seams;
    seams.folderReached = [&] {
        ASSERT_EQ(::renameat2(AT_FDCWD, scene.dotfiles.c_str(), AT_FDCWD, scene.elsewhere.c_str(), RENAME_EXCHANGE), 0);
        swapped = true;
    };
    seams.changeRead = [&] {
        usersLocked = locked(scene.elsewhere);
        rootsLocked = locked(scene.roots);
    };
    store.SetSeams(seams);

    EXPECT_TRUE(store.WriteValue(DspMcu, "Language", "Chinese")) << FileProblemText(store.SaveFailure(), 0);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(usersLocked, std::optional<bool>(true)) << "the user's folder, which the walk reached, was not locked";
    EXPECT_EQ(rootsLocked, std::optional<bool>(false)) << "root's folder was locked";
    EXPECT_EQ(StateOf(scene.RootsFile()), roots) << "root's file was written";
    EXPECT_EQ(Listing(scene.roots), std::set<std::string>{"voxa.ini"});
    EXPECT_EQ(Listing(scene.elsewhere), (std::set<std::string>{"voxa.ini", "voxa.ini.lck"}));
    const FileState users = StateOf(scene.UsersFile());
    EXPECT_EQ(std::string(users.bytes.begin(), users.bytes.end()), "[DspMcu]\n.=\nLanguage=Chinese\n");
}

// The user swaps the two back and forth without pause while root saves the settings hundreds of
// times, by the settings folder's own path and through the user's dotfiles link: whatever each
// save met, root's file keeps its bytes, owner and access, no lock file or copy is made in root's
// folder, and the user's file stays the user's.
TEST(SettingsLinks, AUserSwappingAFolderBackAndForthNeverSteersASaveIntoRoots)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to meet";
    SwapScene scene("voxa.ini", UsersSettings);
    IniSettingsStore direct(scene.Direct());
    IniSettingsStore linked(scene.Linked());
    IniSettingsStore* stores[] = {&direct, &linked};
    PutFile(scene.RootsFile(), "[DspMcu]\n.=\nLanguage=Root\n");
    const FileState roots = StateOf(scene.RootsFile());
    int saved = 0;
    {
        const NameSwapper swapper(scene.dotfiles, scene.elsewhere);
        ASSERT_TRUE(swapper.Swapping());
        for (int i = 0; i < 300; ++i) {
            IniSettingsStore& store = *stores[i % 2];
            if (store.WriteValue(DspMcu, "Count", std::to_string(i))) ++saved;
            EXPECT_NE(Language(store), "Root");
        }
    }
    std::cout << "[   NOTE   ] " << saved << " of 300 saves met the user's folder\n";
    EXPECT_EQ(StateOf(scene.RootsFile()), roots) << "root's file was written";
    EXPECT_EQ(Listing(scene.roots), std::set<std::string>{"voxa.ini"});
    EXPECT_EQ(StateOf(scene.UsersFile()).user, OtherUser);
}

// An administrator made the link from the user's settings place to the user's own file (`sudo
// ln -s`, a provisioning script): the link is root's, and the user's own run reads and saves the
// settings through it, as before links were judged at all.
TEST(SettingsLinks, AnOrdinaryUserReadsAndSavesThroughALinkRootMade)
{
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: no link of root's can be made";
    SwapScene scene("voxa.ini", UsersSettings);
    const std::string path = scene.user + "/voxa218k.ini";
    PlantLink("dotfiles/voxa.ini", path, 0);
    const int code = RunAsOtherUser([&] {
        IniSettingsStore store(path);
        if (Language(store) != "English") return 1;
        if (!store.WriteValue(DspMcu, "Language", "Chinese")) return 2;
        return Language(store) == "Chinese" ? 0 : 3;
    });
    ASSERT_GE(code, 0) << "the child could not become the ordinary user";
    EXPECT_EQ(code, 0) << "1: not read, 2: not saved, 3: not read back";
    const FileState users = StateOf(scene.Direct());
    EXPECT_EQ(std::string(users.bytes.begin(), users.bytes.end()), "[DspMcu]\n.=\nLanguage=Chinese\n");
    EXPECT_EQ(users.user, OtherUser);
    EXPECT_TRUE(fs::is_symlink(path));
}
