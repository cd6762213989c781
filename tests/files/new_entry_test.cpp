// What a run as root makes in a folder of another user (a sudo that keeps the user's home) is that
// folder's owner's and group's, folders and files alike, with the access the creation mask gives,
// so the user goes on working there; in a folder of root's it stays root's. A name swapped into
// the place of a folder being made, before it is opened or after, never has its owner changed.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/file_bytes.h"
#include "files/file_fault.h"
#include "files/file_place.h"
#include "support/file_cases.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t Root = 0;
constexpr gid_t OtherGroup = 100;  // a group that is neither root's nor the user's own

bool WriteText(const std::string& path, const std::string& text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}

bool MakeFolders(const std::string& path) {
    Descriptor folder;
    FileProblem problem;
    return ReachFolder(path, folder, problem, true);
}

// A folder of the given owner, group and access, made by root (the test) in a fresh top folder the
// user may walk through.
std::string FolderAs(const std::string& top, const std::string& name, uid_t user, gid_t group, mode_t mode) {
    const std::string path = top + "/" + name;
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    EXPECT_EQ(::chown(path.c_str(), user, group), 0) << path;
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
    return path;
}

}  // namespace

// Folders made on the way and new files, in a folder of the user's (of the user's group or of
// another), become that folder's owner's and group's; in root's folder of the user's group they
// stay root's own. Then the user replaces the file and makes a folder in what root made.
TEST(NewEntryOwner, WhatRootMakesIsTheFoldersOwnersWhereTheFolderIsAnotherUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to make things in";
    const mode_t mask = CreationMask();
    const struct {
        const char* what;
        uid_t user;
        gid_t group;
        uid_t madeUser;
        gid_t madeGroup;
    } cases[] = {
        {"the user's folder", OtherUser, OtherUser, OtherUser, OtherUser},
        {"the user's folder of another group", OtherUser, OtherGroup, OtherUser, OtherGroup},
        {"root's folder of the user's group", Root, OtherUser, Root, ::getegid()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string top = FreshFolder("new-entry-owner");
        ::chmod(top.c_str(), 0755);
        const std::string home = FolderAs(top, "home", c.user, c.group, 0775);
        ASSERT_TRUE(MakeFolders(home + "/made/inner"));
        ASSERT_TRUE(WriteText(home + "/made/inner/kept.ini", "made\n"));
        ASSERT_TRUE(WriteText(home + "/beside.ini", "made\n"));
        EXPECT_EQ(OwnershipOf(home + "/made"), (Ownership{c.madeUser, c.madeGroup, 0777 & ~mask}));
        EXPECT_EQ(OwnershipOf(home + "/made/inner"), (Ownership{c.madeUser, c.madeGroup, 0777 & ~mask}));
        EXPECT_EQ(OwnershipOf(home + "/made/inner/kept.ini"), (Ownership{c.madeUser, c.madeGroup, 0666 & ~mask}));
        EXPECT_EQ(OwnershipOf(home + "/beside.ini"), (Ownership{c.madeUser, c.madeGroup, 0666 & ~mask}));
        EXPECT_EQ(OwnershipOf(home), (Ownership{c.user, c.group, 0775}));
        if (c.user == OtherUser) {
            const int code = RunAsOtherUser([&] {
                if (!WriteText(home + "/made/inner/kept.ini", "the user's\n")) return 1;
                if (!WriteText(home + "/made/inner/new.ini", "the user's\n")) return 2;
                return ::mkdir((home + "/made/own").c_str(), 0755) == 0 ? 0 : 3;
            });
            ASSERT_NE(code, -1) << "running as root without the right to become another user";
            EXPECT_EQ(code, 0) << "the user could not work in what root made";
        }
        fs::remove_all(top);
    }
}

// While the walk makes the user's missing ".config", the user swaps a name of theirs into its
// place, just after it is made (before it is opened) or just after it was found to be the one made
// (before its owner is given). What was swapped in keeps its owner, group and access, and so does
// root's folder behind a link; a folder the walk took as made is the user's wherever it went.
TEST(NewEntryOwner, ANameSwappedIntoTheMadeFoldersPlaceKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user to swap names";
    const struct {
        const char* what;
        std::function<std::string(const std::string& top, const std::string& home)> plant;  // what is swapped in
    } cases[] = {
        // As the walk makes its own folders: root's, empty and without access.
        {"the user's link to an empty folder of root's",
         [](const std::string& top, const std::string& home) {
             const std::string roots = FolderAs(top, "roots", Root, Root, 0755);
             const std::string empty = FolderAs(roots, "empty", Root, Root, 0);
             PlantLink(empty, home + "/planted", OtherUser);
             return home + "/planted";
         }},
        {"a folder of root's beside it, without access, holding a file",
         [](const std::string&, const std::string& home) {
             const std::string full = FolderAs(home, "full", Root, Root, 0700);
             PutFile(full + "/root.ini", "root's own\n");
             ::chmod(full.c_str(), 0);
             return full;
         }},
        {"an empty folder of root's beside it", [](const std::string&, const std::string& home) {
             return FolderAs(home, "empty", Root, Root, 0755);
         }},
        {"the user's own empty folder without access, of another group", [](const std::string&, const std::string& home) {
             return FolderAs(home, "own", OtherUser, OtherGroup, 0);
         }},
    };
    for (const FolderMadeScope::Step step : {FolderMadeScope::Step::Made, FolderMadeScope::Step::Taken})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (step == FolderMadeScope::Step::Made ? ", before the open" : ", before the owner"));
            const std::string top = FreshFolder("new-entry-swap");
            ::chmod(top.c_str(), 0755);
            const std::string home = FolderAs(top, "home", OtherUser, OtherUser, 0755);
            const std::string planted = c.plant(top, home);
            // Everything that stands before the walk, but the user's home, which gains ".config".
            std::vector<std::pair<std::string, Ownership>> before;
            for (const auto& entry : fs::recursive_directory_iterator(top))
                before.emplace_back(entry.path().string(), OwnershipOf(entry.path().string()));
            const std::string config = home + "/.config";
            const std::string away = home + "/away";
            int swaps = 0;
            const FolderMadeScope swap([&](FolderMadeScope::Step at, const std::string& name) {
                if (at != step || name != ".config" || swaps++ != 0) return;
                ASSERT_EQ(::rename(config.c_str(), away.c_str()), 0);
                ASSERT_EQ(::rename(planted.c_str(), config.c_str()), 0);
            });

            MakeFolders(config + "/voxa218k");
            EXPECT_EQ(swaps, 1);
            for (const auto& [path, owned] : before) {
                // What was swapped in now stands, with all in it, under the made folder's name.
                const bool within = path.compare(0, planted.size(), planted) == 0 &&
                                    (path.size() == planted.size() || path[planted.size()] == '/');
                const std::string now = within ? config + path.substr(planted.size()) : path;
                EXPECT_EQ(OwnershipOf(now), owned) << now;
            }
            if (step == FolderMadeScope::Step::Taken) {
                EXPECT_EQ(OwnershipOf(away), (Ownership{OtherUser, OtherUser, 0777 & ~CreationMask()})) << "the folder made was not given";
            }
            fs::remove_all(top);
        }
}

// A run killed between making a folder in the user's folder and giving it leaves it root's and
// without access. The next run that walks there making folders gives it as it would have then, so
// the user is not shut out of their own folder for good; a folder of root's without access that
// holds something is no such leftover and stays as it is.
TEST(NewEntryOwner, AFolderAKilledRunLeftBeforeGivingItIsGivenByTheNextRun) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to make things in";
    const mode_t mask = CreationMask();
    const std::string top = FreshFolder("new-entry-left");
    ::chmod(top.c_str(), 0755);
    const std::string home = FolderAs(top, "home", OtherUser, OtherUser, 0755);
    const std::string left = FolderAs(home, "left", Root, ::getegid(), 0);  // as the kill left it
    const std::string full = FolderAs(home, "full", Root, ::getegid(), 0700);
    PutFile(full + "/root.ini", "root's own\n");
    ::chmod(full.c_str(), 0);

    ASSERT_TRUE(MakeFolders(left + "/inner"));
    ASSERT_TRUE(MakeFolders(full + "/inner"));
    EXPECT_EQ(OwnershipOf(left), (Ownership{OtherUser, OtherUser, 0777 & ~mask}));
    EXPECT_EQ(OwnershipOf(left + "/inner"), (Ownership{OtherUser, OtherUser, 0777 & ~mask}));
    EXPECT_EQ(OwnershipOf(full), (Ownership{Root, ::getegid(), 0}));
    EXPECT_EQ(OwnershipOf(full + "/inner").user, Root);
    const int code = RunAsOtherUser([&] { return ::mkdir((left + "/own").c_str(), 0755) == 0 ? 0 : 1; });
    ASSERT_NE(code, -1) << "running as root without the right to become another user";
    EXPECT_EQ(code, 0) << "the user could not work in the folder the killed run left";
    fs::remove_all(top);
}
