// A file is reached once: its path is walked part by part and every later step is taken where the
// walk led. A ring of links is refused at once, a chain of links across folders reads each
// relative link from its own folder, a swap of the path's folders by their owner while a run as
// root reads or writes steers nothing into root's files, and a link that root made serves the
// ordinary user it leads to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/file_bytes.h"
#include "files/file_fault.h"
#include "files/file_place.h"
#include "files/path_parts.h"
#include "support/file_cases.h"
#include "support/name_swapper.h"
#include "support/other_user.h"
#include "support/swap_scene.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Text(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

FileProblem Write(const std::string& path, const std::string& text) {
    const std::vector<std::uint8_t> bytes = Bytes(text);
    FileProblem problem;
    WriteFileReplacing(path, bytes.data(), bytes.size(), problem);
    return problem;
}

}  // namespace

// A ring of links, in the file's place or in its folder's, is refused as soon as the walk has
// followed as many links as the system itself would: the write fails, saying "too many links",
// and nothing is made; a read fails too.
TEST(FilePlace, ARingOfLinksIsRefusedAtOnce) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;  // name, what it leads to
        const char* path;                                         // within the folder
    } cases[] = {
        {"a link to itself", {{"presets.bin", "presets.bin"}}, "presets.bin"},
        {"two links leading to each other", {{"presets.bin", "hop"}, {"hop", "presets.bin"}}, "presets.bin"},
        {"a ring in the folder's place", {{"settings", "other"}, {"other", "./settings"}}, "settings/presets.bin"},
        {"a folder link to the folder it lies in, walked deeper and deeper",
         {{"deeper", "."}},
         "deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/"
         "deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/"
         "deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/deeper/presets.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = FreshFolder("ring");
        for (const auto& [name, to] : c.links) fs::create_symlink(to, folder + "/" + name);
        const std::set<std::string> before = Listing(folder);
        const std::string path = folder + "/" + c.path;

        const FileProblem problem = Write(path, "new");
        EXPECT_EQ(problem.kind, FileProblemKind::LinkLeadsNowhere);
        EXPECT_EQ(problem.error, ELOOP);
        EXPECT_EQ(problem.path, path);
        EXPECT_EQ(Listing(folder), before);
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(ReadWholeFile(path, bytes));
        fs::remove_all(folder);
    }
}

// A link whose text ends in a slash names a folder, as the system reads it: where it leads to a
// plain file, at once or through more links, the walk refuses it as the system does (ENOTDIR), as
// a link that leads nowhere; a write makes and changes nothing and a read takes nothing. The same
// link to a folder is followed.
TEST(FilePlace, ALinkWhoseTextEndsInASlashLeadsOnlyToAFolder) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;  // name, what it leads to
        const char* path;                                         // within the folder
        const char* written;                                      // the file written, null where refused
    } cases[] = {
        {"a link to a file", {{"presets.bin", "kept.bin/"}}, "presets.bin", nullptr},
        {"a link to a file, the text ending in two slashes", {{"presets.bin", "kept.bin//"}}, "presets.bin", nullptr},
        {"a link ending in a slash to a link to a file", {{"presets.bin", "hop/"}, {"hop", "kept.bin"}}, "presets.bin", nullptr},
        {"a link to a link ending in a slash to a file", {{"presets.bin", "hop"}, {"hop", "kept.bin/"}}, "presets.bin", nullptr},
        {"a link in the folder's place to a file", {{"settings", "kept.bin/"}}, "settings/presets.bin", nullptr},
        {"a link in the folder's place to a folder", {{"settings", "inner/"}}, "settings/presets.bin", "inner/presets.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = FreshFolder("slash");
        fs::create_directories(folder + "/inner");
        PutFile(folder + "/kept.bin", "the earlier file\n");
        for (const auto& [name, to] : c.links) fs::create_symlink(to, folder + "/" + name);
        const std::set<std::string> before = Listing(folder);
        const std::string path = folder + "/" + c.path;
        // The system's own answer, which the walk is to give.
        const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const int systems = opened < 0 ? errno : 0;
        if (opened >= 0) ::close(opened);
        ASSERT_EQ(systems, c.written != nullptr ? ENOENT : ENOTDIR);

        const FileProblem problem = Write(path, "new");
        std::vector<std::uint8_t> bytes;
        const bool read = ReadWholeFile(path, bytes);
        EXPECT_EQ(Text(FileContent(folder + "/kept.bin")), "the earlier file\n");
        if (c.written == nullptr) {
            EXPECT_EQ(problem.kind, FileProblemKind::LinkLeadsNowhere);
            EXPECT_EQ(problem.error, ENOTDIR);
            EXPECT_EQ(problem.path, path);
            EXPECT_EQ(Listing(folder), before);
            EXPECT_TRUE(Listing(folder + "/inner").empty());
            EXPECT_FALSE(read);
            EXPECT_TRUE(bytes.empty());
        } else {
            EXPECT_EQ(problem.kind, FileProblemKind::None) << problem.path;
            EXPECT_EQ(Text(FileContent(folder + "/" + c.written)), "new");
            EXPECT_TRUE(read);
            EXPECT_EQ(Text(bytes), "new");
        }
        fs::remove_all(folder);
    }
}

// A chain of links across folders: each link's relative text is read from the folder that link
// lies in, never from the first link's. The file at the end takes the write and nothing else
// changes, not even a file of the same name beside the first link.
TEST(FilePlace, EachLinkOfAChainIsReadFromItsOwnFolder) {
    const struct {
        const char* what;
        bool absoluteFirst;  // the first link names the second by its whole path
        const char* hop;     // the second link's text, relative to its own folder
    } cases[] = {
        {"the first link's text a whole path, the second a name", true, "real.ini"},
        {"the first link's text relative, the second a name", false, "real.ini"},
        {"the first link's text a whole path, the second a name in a folder", true, "inner/real.ini"},
        {"the first link's text relative, the second a name in a folder", false, "inner/real.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string top = FreshFolder("chain");
        const std::string config = top + "/config";
        const std::string dotfiles = top + "/dotfiles";
        fs::create_directories(config + "/inner");
        fs::create_directories(dotfiles + "/inner");
        // The same names beside the first link, which a text read from the wrong folder would name.
        const std::string decoy = "a file of the same name beside the first link\n";
        for (const char* name : {"/real.ini", "/inner/real.ini"}) {
            PutFile(config + name, decoy);
            PutFile(dotfiles + name, "the earlier file\n");
        }
        fs::create_symlink(c.absoluteFirst ? dotfiles + "/hop" : "../dotfiles/hop", config + "/voxa.ini");
        fs::create_symlink(c.hop, dotfiles + "/hop");
        const std::string end = dotfiles + "/" + c.hop;

        EXPECT_EQ(Write(config + "/voxa.ini", "the new file\n").kind, FileProblemKind::None);
        EXPECT_EQ(Text(FileContent(end)), "the new file\n");
        for (const char* name : {"/real.ini", "/inner/real.ini"}) {
            EXPECT_EQ(Text(FileContent(config + name)), decoy) << name;
            if (dotfiles + name != end) {
                EXPECT_EQ(Text(FileContent(dotfiles + name)), "the earlier file\n") << name;
            }
        }
        EXPECT_EQ(Listing(config), (std::set<std::string>{"inner", "real.ini", "voxa.ini"}));
        EXPECT_EQ(Listing(dotfiles), (std::set<std::string>{"hop", "inner", "real.ini"}));
        EXPECT_TRUE(fs::is_symlink(config + "/voxa.ini"));
        EXPECT_TRUE(fs::is_symlink(dotfiles + "/hop"));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(config + "/voxa.ini", bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the new file\n");
        fs::remove_all(top);
    }
}

// The user swaps their folder with their link to root's folder just after the walk to the file
// (the exact moment, through the walk's test hook): the write goes where the walk led, the
// user's own file, and root's file keeps its bytes, owner and access.
TEST(FilePlace, ASwapOfAFolderOnTheWayAfterTheWalkSteersNoWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to meet";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through the user's link to the dotfiles folder's file" : "in the dotfiles folder itself");
        SwapScene scene("presets.bin", "the user's own\n");
        const std::string path = linked ? scene.Linked() : scene.Direct();
        const FileState roots = StateOf(scene.RootsFile());
        int swaps = 0;
        const ReachedScope swap([&] {
            ASSERT_EQ(::renameat2(AT_FDCWD, scene.dotfiles.c_str(), AT_FDCWD, scene.elsewhere.c_str(), RENAME_EXCHANGE), 0);
            ++swaps;
        });

        EXPECT_EQ(Write(path, "the new file\n").kind, FileProblemKind::None);
        EXPECT_EQ(swaps, 1);
        EXPECT_EQ(StateOf(scene.RootsFile()), roots) << "root's file was written";
        EXPECT_EQ(Listing(scene.roots), std::set<std::string>{"presets.bin"});
        const FileState users = StateOf(scene.UsersFile());
        EXPECT_EQ(Text(users.bytes), "the new file\n");
        EXPECT_EQ(users.user, OtherUser);
        EXPECT_EQ(users.mode, 0640u);
    }
}

// The same user swaps the two back and forth without pause while root writes and reads the file
// hundreds of times: whatever each walk met, root's file is never written or read, and nothing
// is made in root's folder.
TEST(FilePlace, AUserSwappingAFolderBackAndForthNeverSteersRootsWorkIntoRootsFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to meet";
    SwapScene scene("presets.bin", "the user's own\n");
    const std::string paths[] = {scene.Direct(), scene.Linked()};
    const FileState roots = StateOf(scene.RootsFile());
    int written = 0;
    {
        const NameSwapper swapper(scene.dotfiles, scene.elsewhere);
        ASSERT_TRUE(swapper.Swapping());
        for (int i = 0; i < 300; ++i) {
            const std::string& path = paths[i % 2];
            const FileProblem problem = Write(path, "the new file " + std::to_string(i) + "\n");
            written += problem.kind == FileProblemKind::None;
            EXPECT_TRUE(problem.kind == FileProblemKind::None || problem.kind == FileProblemKind::LinkNotFollowed ||
                        problem.kind == FileProblemKind::CannotReach || problem.kind == FileProblemKind::LinkLeadsNowhere)
                << static_cast<int>(problem.kind) << " " << problem.path;
            std::vector<std::uint8_t> bytes;
            if (ReadWholeFile(path, bytes)) {
                EXPECT_NE(std::string(bytes.begin(), bytes.end()), RootsContent);
            }
        }
    }
    std::cout << "[   NOTE   ] " << written << " of 300 writes met the user's folder\n";
    EXPECT_EQ(StateOf(scene.RootsFile()), roots) << "root's file was written";
    EXPECT_EQ(Listing(scene.roots), std::set<std::string>{"presets.bin"});
    EXPECT_EQ(StateOf(scene.UsersFile()).user, OtherUser);
}

// A run as root reads through no link that the folder's owner planted to root's file or folder,
// as it writes through none; the user's link to the user's own file reads as ever, unless the
// user's file has given way to one of root's since the walk judged the link (where the system lets
// a user link root's files into their folder): what is read is judged too. Nor does a read follow
// a link that the user put in the place of their own file once the walk found no link there.
TEST(FilePlace, ARunAsRootReadsThroughNoLinkTheFoldersOwnerPlanted) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's link to meet";
    SwapScene scene("presets.bin", "the user's own\n");
    PlantLink(scene.RootsFile(), scene.user + "/roots.bin", OtherUser);
    PlantLink("dotfiles/presets.bin", scene.user + "/own.bin", OtherUser);
    // What takes the place of the user's file once the walk is done.
    enum class Meanwhile { Nothing, RootsFile, UsersLinkToRoots };
    const struct {
        const char* what;
        std::string path;
        Meanwhile meanwhile;
        FileReadError error;  // None: read
    } cases[] = {
        {"the user's link to root's file", scene.user + "/roots.bin", Meanwhile::Nothing, FileReadError::NotFollowed},
        {"the user's link to root's folder", scene.elsewhere + "/presets.bin", Meanwhile::Nothing, FileReadError::NotFollowed},
        {"the user's link to the user's own file", scene.user + "/own.bin", Meanwhile::Nothing, FileReadError::None},
        {"the user's link to a file that is root's by the time it is read", scene.user + "/own.bin", Meanwhile::RootsFile,
         FileReadError::NotFollowed},
        {"the user's own file, by the time it is read the user's link to root's file", scene.Direct(),
         Meanwhile::UsersLinkToRoots, FileReadError::CannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with the user's own file in its place.
        PutFile(scene.top + "/users-again", "the user's own\n");
        GiveToOtherUser(scene.top + "/users-again");
        ASSERT_EQ(::rename((scene.top + "/users-again").c_str(), scene.Direct().c_str()), 0);
        const ReachedScope meanwhile([&] {
            const std::string next = scene.top + "/next";
            if (c.meanwhile == Meanwhile::Nothing) return;
            if (c.meanwhile == Meanwhile::RootsFile) PutFile(next, RootsContent);
            else PlantLink(scene.RootsFile(), next, OtherUser);
            ASSERT_EQ(::rename(next.c_str(), scene.Direct().c_str()), 0);
        });
        std::vector<std::uint8_t> bytes;
        FileReadError error = FileReadError::None;
        EXPECT_EQ(ReadWholeFile(c.path, bytes, MaxPresetFileSize, error), c.error == FileReadError::None);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.error == FileReadError::None ? "the user's own\n" : "");
    }
}

// A walk that makes the folders missing on its way makes none that a link's text names: such a
// link leads nowhere, as it does for a walk that makes nothing. So the user's link from their
// folder into a folder of root's that is not there makes nothing in root's folder when a run as
// root writes through it with its folders made, and the write is refused.
TEST(FilePlace, AWalkThatMakesFoldersMakesNoneALinkNames) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's link to meet";
    SwapScene scene("presets.bin", "the user's own\n");
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // the user's: name in the user's folder, text
        const char* path;                                         // within the user's folder
    } cases[] = {
        {"a link in the folder's place", {{"out", scene.roots + "/new/inner"}}, "out/x"},
        {"a link in the folder's place, its text relative", {{"out", "../root/new/inner"}}, "out/x"},
        {"a link in the place of a folder further up", {{"out", scene.roots + "/new/inner"}}, "out/deeper/x"},
        {"a link to the missing folder itself", {{"out", scene.roots + "/new"}}, "out/inner/x"},
        {"a link through another link to a missing folder", {{"out", "hop/inner"}, {"hop", scene.roots + "/new"}}, "out/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, to] : c.links) PlantLink(to, scene.user + "/" + name, OtherUser);
        const std::set<std::string> users = Listing(scene.user);
        const std::string path = scene.user + "/" + c.path;

        Descriptor folder;
        FileProblem problem;
        EXPECT_FALSE(ReachFolder(ParentFolder(path), folder, problem, true));
        EXPECT_EQ(problem.kind, FileProblemKind::LinkLeadsNowhere);
        EXPECT_EQ(problem.error, ENOENT);
        EXPECT_EQ(Listing(scene.roots), std::set<std::string>{"presets.bin"}) << "something was made in root's folder";
        EXPECT_EQ(Listing(scene.user), users);
        // The next case begins afresh, whatever this one made.
        for (const auto& link : c.links) fs::remove(scene.user + "/" + link.first);
        for (const std::string& made : Without(Listing(scene.roots), {"presets.bin"})) fs::remove_all(scene.roots + "/" + made);
    }
}

// A link that root made (an administrator's `sudo ln -s`, a provisioning script) from the user's
// place to the user's own file or folder serves the user: root can plant nothing against anyone.
TEST(FilePlace, AnOrdinaryUserReadsAndWritesThroughALinkRootMade) {
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: no link of root's can be made";
    SwapScene scene("presets.bin", "the user's own\n");
    PlantLink("dotfiles/presets.bin", scene.user + "/presets.bin", 0);
    PlantLink("dotfiles", scene.user + "/settings", 0);
    const std::string paths[] = {scene.user + "/presets.bin", scene.user + "/settings/presets.bin"};
    const int code = RunAsOtherUser([&] {
        int step = 0;
        for (const std::string& path : paths) {
            std::vector<std::uint8_t> bytes;
            if (!ReadWholeFile(path, bytes)) return 10 + step;
            const std::vector<std::uint8_t> written = Bytes("written by the user " + std::to_string(step) + "\n");
            if (!WriteFileReplacing(path, written.data(), written.size())) return 20 + step;
            ++step;
        }
        return 0;
    });
    ASSERT_GE(code, 0) << "the child could not become the ordinary user";
    EXPECT_EQ(code, 0) << "10+: a read refused, 20+: a write refused (by the link's place on the way)";
    const FileState users = StateOf(scene.dotfiles + "/presets.bin");
    EXPECT_EQ(Text(users.bytes), "written by the user 1\n");
    EXPECT_EQ(users.user, OtherUser);
    EXPECT_TRUE(fs::is_symlink(scene.user + "/presets.bin"));
}
