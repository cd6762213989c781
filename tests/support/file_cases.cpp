/*
 * Shared checks that run a file writer or reader under test against injected faults and awkward
 * file system states, plus helpers for temporary folders, contents and ownership.
 * ExpectWriterKeepsEarlierFile overwrites an existing file under write and sync faults, read-only
 * and blocked paths, planted companion names and a full tmpfs, and expects the earlier bytes to
 * survive with no ".~part" companion left. ExpectWriterKeepsOwner and
 * ExpectWriterKeepsToTheLinkRule need root to make another user's files and links, and only print
 * a note or skip without it. ExpectReaderRefusesOddFiles feeds a reader a pipe, an endless device,
 * a folder and missing or unreadable files. Each check works in its own FreshFolder and removes it
 * at the end.
 */
#include "support/file_cases.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>

#include "files/file_fault.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

// Put in place before each failing write; its exact bytes are compared afterwards, so any partial
// write shows.
const std::string EarlierContent = "the earlier file, which must survive every failed write\n";

// A failed write must leave both the old bytes and no file whose name holds ".~part".
void ExpectEarlierFileWhole(const std::string& path) {
    EXPECT_EQ(FileContent(path), std::vector<unsigned char>(EarlierContent.begin(), EarlierContent.end()));
    EXPECT_TRUE(Companions(fs::path(path).parent_path().string()).empty()) << "a companion file stayed behind";
}

// A small file system of its own that the test can fill, where the test may mount one.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : folder_(folder) {
        fs::create_directories(folder_);
        // Mounting the 256 KB tmpfs needs root; otherwise the folder stays a plain one, Mounted is
        // false and the full-disk case is skipped.
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH lets the unmount go ahead even if something inside is still open.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    // Takes every free byte.
    void Fill() const {
        // Writes 4096-byte blocks until ENOSPC, then halves the block at each further ENOSPC
        // (2048, 1024, ... 1) until the size reaches 0, so even the last free byte is taken; any
        // other error stops at once.
        const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'f');
        for (std::size_t size = block.size(); size > 0;) {
            if (::write(fd, block.data(), size) < 0) {
                if (errno != ENOSPC) break;
                size /= 2;
            }
        }
        ::close(fd);
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace

std::string FreshFolder(const std::string& tag) {
    std::string pattern = ::testing::TempDir() + "/" + tag + "-XXXXXX";
    // mkdtemp fills in the XXXXXX in place in pattern's buffer, so pattern becomes the made
    // folder's name; on failure the expectation fails and the template is returned.
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

std::vector<unsigned char> FileContent(const std::string& path) {
    // A missing or unreadable file yields an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Matches ".~part" anywhere in a name; a missing or unreadable folder gives an empty list because
// the error code absorbs the failure.
std::vector<std::string> Companions(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().find(".~part") != std::string::npos) names.push_back(entry.path().filename().string());
    return names;
}

// Maps each entry's path relative to folder to its owner uid, then a link's target, "folder", or
// the content; content over 80 bytes or holding control bytes other than newline is shown as a
// size and a hash, e.g. uid 1000 with "hi" gives "1000: hi".
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> all;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::string seen = std::to_string(st.st_uid) + ": ";
        if (S_ISLNK(st.st_mode)) {
            seen += "-> " + fs::read_symlink(entry.path(), error).string();
        } else if (S_ISDIR(st.st_mode)) {
            seen += "folder";
        } else {
            const std::vector<unsigned char> bytes = FileContent(entry.path().string());
            const std::string text(bytes.begin(), bytes.end());
            const bool plain = text.size() <= 80 && std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' || c == '\n'; });
            seen += plain ? text : std::to_string(text.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(text));
        }
        all[entry.path().lexically_relative(folder).string()] = seen;
    }
    return all;
}

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    // Unlike Companions, this throws when the folder cannot be listed.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// all is taken by value, so the caller's set is left unchanged.
std::set<std::string> Without(std::set<std::string> all, const std::set<std::string>& some) {
    for (const std::string& name : some) all.erase(name);
    return all;
}

pid_t RunCutShort(const std::function<void()>& work, bool stop) {
    const pid_t child = ::fork();
    if (child == 0) {
        // With stop, the SIGXFSZ handler stops the child in the middle of its write so the caller
        // can inspect it and later resume or kill it by the returned pid; without stop the default
        // action ends the child.
        if (stop) ::signal(SIGXFSZ, [](int) { ::raise(SIGSTOP); });
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        // A 4096-byte file size limit makes any write past it raise SIGXFSZ; core dumps are turned
        // off so the expected signal leaves no core file.
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    EXPECT_TRUE(stop ? WIFSTOPPED(status) : WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    return child;
}

void ExpectWriterKeepsEarlierFile(const std::string& fileName, const FileWriterUnderTest& write, MissingFolder missingFolder) {
    const std::string folder = FreshFolder("writes");
    const std::string path = folder + "/" + fileName;

    struct FaultCase {
        const char* name;
        FileFault fault;
    };
    const FaultCase faults[] = {
        {"a full disk at the first byte", {FileFault::Step::Write, 0, ENOSPC}},
        {"a full disk after one byte", {FileFault::Step::Write, 1, ENOSPC}},
        {"a full disk after 4 KB", {FileFault::Step::Write, 4096, ENOSPC}},
        {"a write error", {FileFault::Step::Write, 0, EIO}},
        {"a failing sync", {FileFault::Step::Sync, 0, EIO}},
    };
    for (const FaultCase& c : faults) {
        SCOPED_TRACE(c.name);
        PutFile(path, EarlierContent);
        // A file no longer than the cut fits before it, e.g. 200 bytes under a 4096-byte cut, so
        // only then is a successful write accepted and the case passed over.
        bool wrote = false;
        {
            // The fault is active only for the write itself; the scope ends before the checks read
            // the file.
            FileFaultScope scope(c.fault);
            wrote = write(path);
        }
        // A file shorter than the cut fits on the disk: that write rightly succeeds.
        if (wrote && c.fault.step == FileFault::Step::Write && c.fault.afterBytes > 0 && FileContent(path).size() <= c.fault.afterBytes)
            continue;
        EXPECT_FALSE(wrote);
        ExpectEarlierFileWhole(path);
    }
    {
        SCOPED_TRACE("a read-only file");
        // The file is made writable again at the end of this block so later cases can put their
        // content.
        PutFile(path, EarlierContent);
        ::chmod(path.c_str(), 0444);
        EXPECT_FALSE(write(path));
        ExpectEarlierFileWhole(path);
        ::chmod(path.c_str(), 0644);
    }
    {
        SCOPED_TRACE("a missing folder");
        const std::string missing = folder + "/no such folder/" + fileName;
        // Fails expects the write refused and no folder made; otherwise the writer must make the
        // folder and then the file.
        if (missingFolder == MissingFolder::Fails) {
            EXPECT_FALSE(write(missing));
            EXPECT_FALSE(fs::exists(fs::path(missing).parent_path()));
        } else {
            EXPECT_TRUE(write(missing));
            EXPECT_TRUE(fs::is_regular_file(missing));
        }
    }
    {
        SCOPED_TRACE("a folder that cannot be made (a file holds its name)");
        // A regular file holds the name the folder would need, so the folder cannot be made and
        // that file must stay as it was.
        PutFile(folder + "/a file", EarlierContent);
        EXPECT_FALSE(write(folder + "/a file/" + fileName));
        ExpectEarlierFileWhole(folder + "/a file");
    }
    {
        // Whatever lies under the exact name the write tries first for its companion is never
        // written through nor replaced, and the write still succeeds under another name.
        const std::string tag = "planted1";
        // CompanionTagScope fixes the tag, making the writer's first companion name exactly path +
        // ".~partplanted1", the name each case plants.
        const std::string planted = path + ".~part" + tag;
        const std::string victim = folder + "/victim";
        const std::string someoneElses = "someone else's file\n";
        const struct {
            const char* what;
            std::function<void()> plant;
        } cases[] = {
            {"a link planted under the companion's name", [&] { fs::create_symlink(victim, planted); }},
            {"a link to a missing file under the companion's name", [&] { fs::create_symlink(victim + " (missing)", planted); }},
            // A write still at work in another process holds its companion locked.
            {"the companion of a write still at work", [&] { PutFile(planted, someoneElses); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            PutFile(path, EarlierContent);
            PutFile(victim, someoneElses);
            c.plant();
            // O_NOFOLLOW makes the open fail on the planted links, so held >= 0 only in the third
            // case, where the file is locked with flock as a running writer's companion would be.
            const int held = ::open(planted.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (held >= 0) {
                EXPECT_EQ(::flock(held, LOCK_EX), 0);
            }
            {
                CompanionTagScope fixed(tag);
                EXPECT_TRUE(write(path));
            }
            if (held >= 0) ::close(held);
            // After the write the victim keeps its bytes, the missing target was not created, the
            // planted entry is still a link exactly when it was one, and a locked file still holds
            // someone else's bytes.
            EXPECT_EQ(FileContent(victim), std::vector<unsigned char>(someoneElses.begin(), someoneElses.end()));
            EXPECT_FALSE(fs::exists(fs::symlink_status(victim + " (missing)")));
            EXPECT_EQ(fs::is_symlink(fs::symlink_status(planted)), held < 0);
            if (held >= 0) {
                EXPECT_EQ(FileContent(planted), std::vector<unsigned char>(someoneElses.begin(), someoneElses.end()));
            }
            EXPECT_FALSE(fs::is_symlink(path));
            // The new bytes must lie at path itself, as a file and not a link.
            EXPECT_NE(FileContent(path), std::vector<unsigned char>(EarlierContent.begin(), EarlierContent.end()));
            // The planted entry carries a companion's name, so it is removed before checking that
            // no companion remains.
            fs::remove(planted);
            EXPECT_TRUE(Companions(folder).empty());
        }
    }
    {
        SCOPED_TRACE("a small disk that is full");
        // The disk unmounts when this block ends, before the folder is removed.
        const SmallDisk disk(folder + "/small");
        if (!disk.Mounted()) {
            std::cout << "[   NOTE   ] no small disk could be mounted (needs root); its case is skipped\n";
        } else {
            const std::string onDisk = folder + "/small/" + fileName;
            PutFile(onDisk, EarlierContent);
            disk.Fill();
            EXPECT_FALSE(write(onDisk));
            ExpectEarlierFileWhole(onDisk);
            // The filler is removed while the disk is still mounted.
            fs::remove(folder + "/small/filler");
        }
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

void ExpectWriterKeepsOwner(const std::string& fileName, const FileWriterUnderTest& write) {
    // Only root can hand the folder to OtherUser and then write into it as someone else.
    if (::geteuid() != 0) {
        std::cout << "[   NOTE   ] not running as root: there is no other user's file to write over\n";
        return;
    }
    const std::string folder = FreshFolder("owner");
    const std::string path = folder + "/" + fileName;
    PutFile(path, EarlierContent);
    ::chmod(path.c_str(), 0640);
    // After each write the file must keep uid and gid OtherUser and mode 0640 and leave no
    // companion behind.
    GiveToOtherUser(folder);
    const auto expectTheUsers = [&](const char* after) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << after;
        EXPECT_EQ(st.st_uid, OtherUser) << after;
        EXPECT_EQ(st.st_gid, OtherUser) << after;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << after;
        EXPECT_TRUE(Companions(folder).empty()) << after;
    };

    // Root's write must not turn the file into root's.
    EXPECT_TRUE(write(path)) << "root's write";
    EXPECT_NE(FileContent(path), std::vector<unsigned char>(EarlierContent.begin(), EarlierContent.end()));
    expectTheUsers("root's write");
    // A result below 0 is read as being unable to become the user; otherwise it is the exit code,
    // 0 when the write returned true.
    const int code = RunAsOtherUser([&] { return write(path) ? 0 : 1; });
    if (code < 0) {
        std::cout << "[   NOTE   ] running as root without the right to become another user: the user's write is skipped\n";
    } else {
        EXPECT_EQ(code, 0) << "the user's write after root's failed";
        expectTheUsers("the user's write");
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

FileState StateOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    // Owner and mode come from lstat, so a link's own are reported, while the bytes are read
    // through it.
    return {FileContent(path), st.st_uid, st.st_gid, st.st_mode & 07777};
}

Ownership OwnershipOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

std::ostream& operator<<(std::ostream& out, const Ownership& ownership) {
    return out << ownership.user << ":" << ownership.group << " " << std::oct << ownership.mode << std::dec;
}

mode_t CreationMask() {
    // The mask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void PlantLink(const std::string& target, const std::string& at, uid_t owner) {
    // lchown gives the link itself its owner, not what it leads to.
    fs::create_symlink(target, at);
    ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0) << at;
}

void ExpectWriterKeepsToTheLinkRule(const std::string& fileName, const TellingFileWriter& write) {
    // As a normal user there is no root-owned target to protect, so the test is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's link to meet";
    constexpr uid_t Root = 0;
    const struct {
        const char* what;
        std::vector<uid_t> links;  // the owners of the links on the way, the first one's place first
        bool toRoots;              // the last leads to root's, else to the user's own
        int refused;               // the link refused (its place on the way), -1 when written through
    } cases[] = {
        {"the user's link to root's", {OtherUser}, true, 0},
        {"the user's link to another of the user's links to root's", {OtherUser, OtherUser}, true, 0},
        {"root's own link to the user's link to root's", {Root, OtherUser}, true, 1},
        // Root's own link would be followed alone: the chain is refused for the user's link before it.
        {"the user's link to root's own link to root's", {OtherUser, Root}, true, 0},
        {"the user's link to the user's own", {OtherUser}, false, -1},
        {"the user's link to root's own link to the user's own", {OtherUser, Root}, false, -1},
        {"root's own link to root's", {Root}, true, -1},
    };
    // The links stand in the file's own place (a dotfiles link), or in the place of its folder (a
    // settings folder kept on another disk), the file then being written by its name within them.
    for (const bool inFolderPlace : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inFolderPlace ? ", in the folder's place" : ", in the file's place"));
            const std::string top = FreshFolder("links");
            const std::string user = top + "/user";  // the user's settings or export folder
            const std::string roots = top + "/root";
            fs::create_directories(user + "/dotfiles");
            fs::create_directories(roots);
            // The file at the end: root's, or the user's own in the dotfiles folder, reached by a
            // path relative to the link as a dotfiles folder's is.
            const std::string endName = inFolderPlace ? fileName : "kept";
            const std::string end = c.toRoots ? roots + "/" + endName : user + "/dotfiles/" + endName;
            PutFile(user + "/dotfiles/" + endName, EarlierContent);
            ::chmod((user + "/dotfiles/" + endName).c_str(), 0640);
            GiveToOtherUser(user);
            PutFile(roots + "/" + endName, EarlierContent);
            ::chmod((roots + "/" + endName).c_str(), 0640);
            std::vector<std::string> names{user + "/" + (inFolderPlace ? std::string("settings") : fileName)};
            // names[0] is the place written to, followed by hop1, hop2 and so on; link i leads to
            // names[i + 1], and the last link leads to last.
            for (std::size_t i = 1; i < c.links.size(); ++i) names.push_back(user + "/hop" + std::to_string(i));
            const std::string last = inFolderPlace ? (c.toRoots ? roots : "dotfiles") : (c.toRoots ? end : "dotfiles/kept");
            // For {Root, OtherUser} toward root's: root's link at names[0] leads to hop1, the
            // user's link to root's file; refused is 1, so the problem must name hop1.
            for (std::size_t i = 0; i < c.links.size(); ++i) PlantLink(i + 1 < names.size() ? names[i + 1] : last, names[i], c.links[i]);
            const FileState before = StateOf(end);

            // In the folder's place the link is a folder component of the path, with fileName
            // written inside it.
            const FileProblem problem = write(inFolderPlace ? names.front() + "/" + fileName : names.front());
            if (c.refused >= 0) {
                EXPECT_EQ(problem.kind, FileProblemKind::LinkNotFollowed);
                EXPECT_EQ(problem.path, names[static_cast<std::size_t>(c.refused)]);
                EXPECT_EQ(StateOf(end), before) << "the file the link leads to was written";
                // Root's folder holding only endName shows that no companion or other file was
                // made there.
                EXPECT_EQ(Listing(roots), std::set<std::string>{endName}) << "something was made in root's folder";
            } else {
                EXPECT_EQ(problem.kind, FileProblemKind::None) << problem.path;
                const FileState after = StateOf(end);
                // A write through the links changes the bytes while the end file's owner, group
                // and mode stay.
                EXPECT_NE(after.bytes, before.bytes);
                EXPECT_EQ(after.user, before.user);
                EXPECT_EQ(after.group, before.group);
                EXPECT_EQ(after.mode, before.mode);
            }
            // The links themselves are never replaced by files, whether refused or written
            // through.
            for (const std::string& name : names) EXPECT_TRUE(fs::is_symlink(name)) << name;
            for (const std::string& folder : {user, user + "/dotfiles", roots})
                EXPECT_TRUE(Companions(folder).empty()) << folder;
            std::error_code error;
            fs::remove_all(top, error);
        }
}

void ExpectReaderRefusesOddFiles(const FileReaderUnderTest& read) {
    const std::string folder = FreshFolder("reads");
    {
        // No one ever opens the pipe for writing: a reader that waits for one never returns.
        SCOPED_TRACE("a pipe");
        const std::string pipe = folder + "/pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        EXPECT_FALSE(read(pipe));
    }
    {
        SCOPED_TRACE("an endless device");
        EXPECT_FALSE(read("/dev/zero"));
    }
    {
        SCOPED_TRACE("a folder");
        EXPECT_FALSE(read(folder));
    }
    {
        SCOPED_TRACE("a missing file");
        EXPECT_FALSE(read(folder + "/missing"));
    }
    // Root reads a file even with mode 0, so the unreadable case runs only as a normal user.
    if (::geteuid() != 0) {
        SCOPED_TRACE("an unreadable file");
        const std::string locked = folder + "/locked";
        PutFile(locked, "secret");
        ::chmod(locked.c_str(), 0);
        EXPECT_FALSE(read(locked));
    } else {
        std::cout << "[   NOTE   ] running as root, which reads every file: the unreadable-file case is skipped\n";
    }
    std::error_code error;
    fs::remove_all(folder, error);
}
