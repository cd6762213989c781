// The one way files are read and written: whole reads of regular files only, within a limit, and
// writes that replace a file only once the new content is whole on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <vector>

#include "files/file_bytes.h"
#include "files/file_fault.h"
#include "files/leftover.h"
#include "support/file_cases.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    return bytes;
}

TEST(FileBytes, WrittenBytesReadBackWhole) {
    const std::string folder = FreshFolder("roundtrip");
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{300001}}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> bytes = Pattern(size);
        const std::string path = folder + "/f" + std::to_string(size);
        ASSERT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size()));
        std::vector<std::uint8_t> back{1, 2, 3};
        FileReadError error = FileReadError::ReadFailed;
        ASSERT_TRUE(ReadWholeFile(path, back, MaxPresetFileSize, error));
        EXPECT_EQ(error, FileReadError::None);
        EXPECT_EQ(back, bytes);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
}

TEST(FileBytes, AReplacedFileKeepsItsAccessAndALinkStaysALink) {
    const std::string folder = FreshFolder("replace");
    const std::string real = folder + "/real";
    PutFile(real, "old");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, folder + "/link");
    const std::vector<std::uint8_t> bytes = Pattern(100);
    ASSERT_TRUE(WriteFileReplacing(folder + "/link", bytes.data(), bytes.size()));
    EXPECT_TRUE(fs::is_symlink(folder + "/link"));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(real, back));
    EXPECT_EQ(back, bytes);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A link that leads nowhere, a folder or a pipe in the file's place is not replaced.
    fs::create_symlink(folder + "/nothing", folder + "/dangling");
    fs::create_directory(folder + "/dir");
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    for (const char* name : {"/dangling", "/dir", "/pipe"}) {
        SCOPED_TRACE(name);
        FileProblem problem;
        EXPECT_FALSE(WriteFileReplacing(folder + name, bytes.data(), bytes.size(), problem));
        EXPECT_TRUE(problem.Failed());
    }
    EXPECT_TRUE(fs::is_symlink(folder + "/dangling"));
    EXPECT_TRUE(fs::is_directory(folder + "/dir"));
    EXPECT_TRUE(fs::is_fifo(folder + "/pipe"));
}

// A run under sudo that saves the user's file leaves it the user's, so that the user's own copy
// can still save it; the file keeps its access, set-id bits (which a change of owner clears) too.
TEST(FileBytes, AWriteByRootKeepsTheFileTheUsers) {
    const std::vector<std::uint8_t> bytes = Pattern(3000);
    ExpectWriterKeepsOwner("data.bin", [&](const std::string& path) { return WriteFileReplacing(path, bytes.data(), bytes.size()); });
    if (::geteuid() != 0) return;

    // A change of owner clears the set-user-id bit; root's write keeps it all the same.
    const std::string folder = FreshFolder("set-id");
    const std::string path = folder + "/tool";
    PutFile(path, "earlier");
    GiveToOtherUser(folder);
    ::chmod(path.c_str(), 04750);
    ASSERT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size()));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, OtherUser);
    EXPECT_EQ(st.st_mode & 07777, 04750u) << std::oct << (st.st_mode & 07777);
    std::error_code error;
    fs::remove_all(folder, error);
}

// A run under sudo that saves a preset or an export in a folder of the user writes through no link
// the user planted there to a file of root's, and through the user's own links as ever.
TEST(FileBytes, ARunAsRootWritesThroughNoLinkTheFoldersOwnerPlanted) {
    const std::vector<std::uint8_t> bytes = Pattern(3000);
    ExpectWriterKeepsToTheLinkRule("presets.bin", [&](const std::string& path) {
        FileProblem problem;
        WriteFileReplacing(path, bytes.data(), bytes.size(), problem);
        return problem;
    });
}

// An ordinary user may write a file of another owner that it is allowed to write, but cannot give
// the new file to that owner: the write goes on, and the group stays where the user is in it.
TEST(FileBytes, AnOrdinaryUserWritesAFileItCannotGiveAway) {
    if (::geteuid() != 0) {
        std::cout << "[   NOTE   ] not running as root: there is no file of another owner to write\n";
        return;
    }
    const std::vector<std::uint8_t> bytes = Pattern(3000);
    const struct {
        const char* what;
        mode_t mode;
        std::vector<gid_t> userGroups;  // besides the user's own
        gid_t groupAfter;
    } cases[] = {
        {"root's file open to every user", 0666, {}, OtherUser},
        {"root's file open to its group, which the user is in", 0664, {0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = FreshFolder("not-mine");
        const std::string path = folder + "/data.bin";
        GiveToOtherUser(folder);
        PutFile(path, "root's");
        ::chmod(path.c_str(), c.mode);
        const int code = RunAsOtherUser([&] { return WriteFileReplacing(path, bytes.data(), bytes.size()) ? 0 : 1; }, c.userGroups);
        if (code < 0) {
            std::cout << "[   NOTE   ] running as root without the right to become another user: the case is skipped\n";
            continue;
        }
        EXPECT_EQ(code, 0) << "the write failed";
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(path, back));
        EXPECT_EQ(back, bytes);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, OtherUser);
        EXPECT_EQ(st.st_gid, c.groupAfter);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(Listing(folder), std::set<std::string>{"data.bin"});
        std::error_code error;
        fs::remove_all(folder, error);
    }
}

TEST(FileBytes, EveryWriteFailureKeepsTheEarlierFile) {
    const std::vector<std::uint8_t> bytes = Pattern(10000);
    ExpectWriterKeepsEarlierFile("data.bin", [&](const std::string& path) { return WriteFileReplacing(path, bytes.data(), bytes.size()); });
}

// A process that writes the file and stops (or dies) in the middle of it: its file size limit
// cuts the write short with SIGXFSZ. It is waited for until it has stopped or died.
pid_t WriteCutShort(const std::string& path, bool stop) {
    return RunCutShort(
        [&] {
            const std::vector<std::uint8_t> bytes = Pattern(64 * 1024);
            WriteFileReplacing(path, bytes.data(), bytes.size());
        },
        stop);
}

void KillWhileWriting(const std::string& path) { WriteCutShort(path, false); }

// A save removes what killed saves of the same file left behind, whatever the length of its name,
// and nothing else: no other file's leftovers, no name of another shape, no link, no folder, no
// pipe, no second name of another file.
TEST(FileBytes, ASaveRemovesWhatKilledSavesOfItsFileLeft) {
    const std::vector<std::uint8_t> bytes = Pattern(1000);
    for (const std::string& name : {std::string("presets.bin"), std::string(250, 'p'), std::string(255, 'q')}) {
        SCOPED_TRACE(name.size());
        const std::string folder = FreshFolder("leftovers");
        const std::string path = folder + "/" + name;
        const std::string other = name.size() > 100 ? std::string(name.size(), 'o') : "other.bin";
        fs::create_directory(folder + "/outside");
        PutFile(folder + "/outside/victim", "someone else's");
        KillWhileWriting(folder + "/" + other);
        const std::set<std::string> othersLeft = Listing(folder);
        ASSERT_EQ(othersLeft.size(), 2u) << "the killed save of another file left nothing";
        PutFile(path, "earlier");
        ::chmod(path.c_str(), 0600);
        // What looks like a companion of the file but is not one of its leftovers.
        std::set<std::string> kept{name};
        const auto keep = [&](const std::string& decoy, const std::function<void(const std::string&)>& make) {
            if (decoy.size() <= NAME_MAX) {
                make(folder + "/" + decoy);
                kept.insert(decoy);
            }
        };
        const auto file = [](const std::string& at) { PutFile(at, "not a leftover"); };
        for (const char* tag : {"", "ABCDEFGH", "abc1234", "abcd12345", "abcd-123"}) keep(name + ".~part" + std::string(tag), file);
        keep("x" + name + ".~partabcd1234", file);
        keep(name + ".~partlinkaaaa", [&](const std::string& at) { fs::create_symlink(folder + "/outside/victim", at); });
        keep(name + ".~partfolder01", [](const std::string& at) { fs::create_directory(at); });
        keep(name + ".~partfifo0001", [](const std::string& at) { ::mkfifo(at.c_str(), 0600); });
        // A second name of someone's file: a killed save's companion never has one.
        keep(name + ".~parthardlink", [&](const std::string& at) { fs::create_hard_link(folder + "/outside/victim", at); });
        if (::geteuid() == 0) {
            keep(name + ".~partforeign1", [](const std::string& at) {
                PutFile(at, "another user's");
                ::chown(at.c_str(), 65534, 65534);
            });
        }
        for (int kill = 0; kill < 3; ++kill) KillWhileWriting(path);
        const std::set<std::string> left = Without(Listing(folder), othersLeft);
        ASSERT_FALSE(Without(left, kept).empty()) << "the killed saves left nothing";
        for (const std::string& companion : Without(left, kept)) {
            struct stat st {};
            ASSERT_EQ(::lstat((folder + "/" + companion).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777 & ~0600u, 0u) << "a companion more open than its file";
        }

        ASSERT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size()));
        EXPECT_EQ(Without(Listing(folder), othersLeft), kept);
        EXPECT_EQ(Without(othersLeft, Listing(folder)), std::set<std::string>{});
        const std::string victim = "someone else's";
        EXPECT_EQ(FileContent(folder + "/outside/victim"), std::vector<unsigned char>(victim.begin(), victim.end()));
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(ReadWholeFile(path, back));
        EXPECT_EQ(back, bytes);
        std::error_code error;
        fs::remove_all(folder, error);
    }
}

// A companion that a live process is still writing is no leftover, however long that write takes;
// once that process is killed it is one.
TEST(FileBytes, ASaveLeavesTheCompanionOfAWriteStillAtWork) {
    const std::string folder = FreshFolder("at-work");
    const std::string path = folder + "/presets.bin";
    const std::vector<std::uint8_t> bytes = Pattern(1000);
    const pid_t writer = WriteCutShort(path, true);
    const std::set<std::string> atWork = Without(Listing(folder), {"presets.bin"});
    EXPECT_EQ(atWork.size(), 1u);

    EXPECT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size()));
    std::set<std::string> kept = atWork;
    kept.insert("presets.bin");
    EXPECT_EQ(Listing(folder), kept);

    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size()));
    EXPECT_EQ(Listing(folder), std::set<std::string>{"presets.bin"});
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, bytes);
}

// The file is made, then replaced, and is the only name in its folder after.
void ExpectSavedAndSavedOver(const std::string& folder, const std::string& name) {
    const std::vector<std::uint8_t> bytes = Pattern(3000);
    const std::string path = folder + "/" + name;
    for (std::size_t time = 0; time < 2; ++time) {
        FileProblem problem;
        EXPECT_TRUE(WriteFileReplacing(path, bytes.data(), bytes.size() - time, problem)) << problem.path;
    }
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back.size(), bytes.size() - 1);
    EXPECT_EQ(Listing(folder), std::set<std::string>{name});
    fs::remove(path);
}

// Every name the folder allows can be saved and saved over: the companion's name never grows
// past the folder's limit.
TEST(FileBytes, ANameOfEveryLegalLengthIsSaved) {
    const std::string folder = FreshFolder("long-names");
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    ASSERT_GT(max, 0);
    for (const long size : {1L, 200L, max - 14, max - 13, max - 1, max}) {
        SCOPED_TRACE(size);
        const std::string name(static_cast<std::size_t>(size), 'n');
        ExpectSavedAndSavedOver(folder, name);
    }
}

// Some file systems report their name limit in other units than bytes (a FAT stick says 1530 for
// 255 UTF-16 units), and some keep to less than they report: every name the folder takes is still
// saved and saved over, and no companion stays behind.
TEST(FileBytes, ANameIsSavedWhereTheFolderMisreportsItsLimit) {
    const std::string folder = FreshFolder("misreported");
    ASSERT_EQ(::pathconf(folder.c_str(), _PC_NAME_MAX), 255L);
    const struct {
        const char* what;
        long reported;
        std::size_t kept;  // 0: the folder's own limit
        std::size_t size;
    } cases[] = {
        {"a FAT stick's limit, a name ten bytes short of the folder's", 1530, 0, 245},
        {"a FAT stick's limit, the longest name", 1530, 0, 255},
        {"a limit kept below the one reported, a name that leaves room", 255, 200, 190},
        {"a limit kept below the one reported, the longest name", 255, 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NameLimitScope limit(c.reported, c.kept);
        const std::string name(c.size, 'f');
        ExpectSavedAndSavedOver(folder, name);
    }
}

TEST(FileBytes, AFailureSaysWhy) {
    const std::string folder = FreshFolder("reasons");
    const std::vector<std::uint8_t> bytes = Pattern(10);
    FileProblem problem;
    {
        FileFaultScope full({FileFault::Step::Write, 0, ENOSPC});
        EXPECT_FALSE(WriteFileReplacing(folder + "/a", bytes.data(), bytes.size(), problem));
    }
    EXPECT_EQ(problem.kind, FileProblemKind::CannotWrite);
    EXPECT_EQ(problem.path, folder + "/a");
    EXPECT_EQ(problem.error, ENOSPC);
    {
        FileFaultScope failingSync({FileFault::Step::Sync, 0, EIO});
        EXPECT_FALSE(WriteFileReplacing(folder + "/a", bytes.data(), bytes.size(), problem));
    }
    EXPECT_EQ(problem.kind, FileProblemKind::CannotSync);
    EXPECT_EQ(problem.error, EIO);
    PutFile(folder + "/ro", "x");
    ::chmod((folder + "/ro").c_str(), 0444);
    EXPECT_FALSE(WriteFileReplacing(folder + "/ro", bytes.data(), bytes.size(), problem));
    EXPECT_EQ(problem.kind, FileProblemKind::ReadOnly);
    EXPECT_EQ(problem.path, folder + "/ro");
    // The fault ends with its scope.
    EXPECT_TRUE(WriteFileReplacing(folder + "/a", bytes.data(), bytes.size(), problem));
    EXPECT_FALSE(problem.Failed());
    EXPECT_EQ(FileFaultScope::Active(), nullptr);
}

TEST(FileBytes, OnlyRegularFilesAreRead) {
    ExpectReaderRefusesOddFiles([](const std::string& path) {
        std::vector<std::uint8_t> bytes;
        return ReadWholeFile(path, bytes);
    });

    const std::string folder = FreshFolder("kinds");
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    const struct {
        std::string path;
        FileReadError error;
    } cases[] = {
        {folder + "/pipe", FileReadError::NotRegular},
        {"/dev/zero", FileReadError::NotRegular},
        {folder, FileReadError::NotRegular},
        {folder + "/missing", FileReadError::CannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::uint8_t> bytes{9};
        FileReadError error = FileReadError::None;
        EXPECT_FALSE(ReadWholeFile(c.path, bytes, MaxPresetFileSize, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(FileBytes, TheLimitOfItsKindIsKept) {
    const std::string folder = FreshFolder("limits");
    const std::vector<std::uint8_t> bytes = Pattern(1000);
    ASSERT_TRUE(WriteFileReplacing(folder + "/f", bytes.data(), bytes.size()));
    std::vector<std::uint8_t> back;
    FileReadError error = FileReadError::None;
    EXPECT_TRUE(ReadWholeFile(folder + "/f", back, 1000, error));
    EXPECT_FALSE(ReadWholeFile(folder + "/f", back, 999, error));
    EXPECT_EQ(error, FileReadError::TooLarge);
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(ReadWholeFile(folder + "/f", back, 0, error));
}

}  // namespace
