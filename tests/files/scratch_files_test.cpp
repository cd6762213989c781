// The scratch files a library writes by names of its own. The workbook or print itself goes to a
// memory file that no folder holds: what the library writes there under the name it is given
// comes back whole, however often it starts the file again. The library's own short-lived files go
// to a temporary folder in which no other user can change a name: TMPDIR where it is such a folder
// (this user's or root's, written by no one else or only under the sticky bit, reached under the
// link rule), /tmp otherwise.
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
#include "files/memory_file.h"
#include "files/temp_folder.h"
#include "support/file_cases.h"
#include "support/other_user.h"
#include "support/tmpdir_scope.h"

namespace {

namespace fs = std::filesystem;

// Writes text as a library does: the file opened by its name, emptied, written, closed.
bool WriteByName(const std::string& name, const std::string& text) {
    FILE* file = ::fopen(name.c_str(), "wb");
    if (file == nullptr) return false;
    const bool wrote = ::fwrite(text.data(), 1, text.size(), file) == text.size();
    return ::fclose(file) == 0 && wrote;
}

std::string ReadBack(const MemoryFile& file, std::size_t maxSize, FileReadError& error) {
    std::vector<std::uint8_t> bytes;
    ReadWholeFile(file.Get(), bytes, maxSize, error);
    return {bytes.begin(), bytes.end()};
}

TEST(MemoryFile, WhatALibraryWritesByItsNameComesBackWhole) {
    const MemoryFile file("voxa-test");
    ASSERT_FALSE(file.Name().empty()) << file.Error();
    const std::string first(100000, 'a');
    const std::string second = "a shorter second start";
    FileReadError error = FileReadError::None;

    ASSERT_TRUE(WriteByName(file.Name(), first));
    EXPECT_EQ(ReadBack(file, first.size(), error), first);
    // Read again after the library started the file anew: from its start, to its new end.
    ASSERT_TRUE(WriteByName(file.Name(), second));
    EXPECT_EQ(ReadBack(file, 1u << 20, error), second);
    EXPECT_EQ(error, FileReadError::None);
    EXPECT_EQ(ReadBack(file, second.size() - 1, error), "");
    EXPECT_EQ(error, FileReadError::TooLarge);
}

std::string Resolved(const std::string& name) {
    std::error_code error;
    return fs::canonical(name, error).string();
}

TEST(HeldTempFolder, TakesTmpdirOnlyWhereNoOtherUserCanChangeANameInIt) {
    const bool root = ::geteuid() == 0;
    const std::string top = FreshFolder("temp-folder");
    ::chmod(top.c_str(), 0755);
    // Each case makes the folder TMPDIR names and says where it leads when the folder is taken.
    const auto folder = [&](const std::string& name, mode_t mode, uid_t owner) {
        const std::string path = top + "/" + name;
        fs::create_directory(path);
        ::chmod(path.c_str(), mode);
        if (owner != ::geteuid()) ::chown(path.c_str(), owner, owner);
        return path;
    };
    const struct {
        const char* what;
        std::function<std::string()> make;  // TMPDIR's value
        bool taken;
        bool needsRoot;
    } cases[] = {
        {"this user's own folder", [&] { return folder("own", 0700, ::geteuid()); }, true, false},
        {"this user's folder that its group may write", [&] { return folder("group", 0770, ::geteuid()); }, false, false},
        {"this user's folder that anyone may write", [&] { return folder("anyone", 0777, ::geteuid()); }, false, false},
        {"this user's folder that anyone may write, sticky", [&] { return folder("sticky", 01777, ::geteuid()); }, true, false},
        {"no folder at all", [&] { return top + "/missing"; }, false, false},
        {"a file", [&] {
             PutFile(top + "/file", "x");
             return top + "/file";
         }, false, false},
        {"this user's link to its own folder", [&] {
             folder("linked", 0700, ::geteuid());
             fs::create_directory_symlink("linked", top + "/link");
             return top + "/link";
         }, true, false},
        {"another user's folder", [&] { return folder("theirs", 0700, OtherUser); }, false, true},
        {"another user's link to root's folder", [&] {
             const std::string user = folder("user", 0755, ::geteuid());
             folder("roots", 0700, 0);
             PlantLink(top + "/roots", user + "/tmp", OtherUser);
             GiveToOtherUser(user);
             return user + "/tmp";
         }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        const std::string tmpdir = c.make();
        const TmpdirScope scope(tmpdir);
        const HeldTempFolder held;
        ASSERT_FALSE(held.Name().empty());
        EXPECT_EQ(Resolved(held.Name()), c.taken ? Resolved(tmpdir) : Resolved("/tmp"));
    }
    std::error_code error;
    fs::remove_all(top, error);
}

}  // namespace
