// The one way files are read and written: whole reads of regular files only, within a limit, and
// writes that replace a file only once the new content is whole on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/file_bytes.h"
#include "files/file_fault.h"
#include "support/file_cases.h"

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
        std::string reason;
        EXPECT_FALSE(WriteFileReplacing(folder + name, bytes.data(), bytes.size(), reason));
        EXPECT_FALSE(reason.empty());
    }
    EXPECT_TRUE(fs::is_symlink(folder + "/dangling"));
    EXPECT_TRUE(fs::is_directory(folder + "/dir"));
    EXPECT_TRUE(fs::is_fifo(folder + "/pipe"));
}

TEST(FileBytes, EveryWriteFailureKeepsTheEarlierFile) {
    const std::vector<std::uint8_t> bytes = Pattern(10000);
    ExpectWriterKeepsEarlierFile("data.bin", [&](const std::string& path) { return WriteFileReplacing(path, bytes.data(), bytes.size()); });
}

TEST(FileBytes, AFailureSaysWhy) {
    const std::string folder = FreshFolder("reasons");
    const std::vector<std::uint8_t> bytes = Pattern(10);
    std::string reason;
    {
        FileFaultScope full({FileFault::Step::Write, 0, ENOSPC});
        EXPECT_FALSE(WriteFileReplacing(folder + "/a", bytes.data(), bytes.size(), reason));
    }
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    PutFile(folder + "/ro", "x");
    ::chmod((folder + "/ro").c_str(), 0444);
    EXPECT_FALSE(WriteFileReplacing(folder + "/ro", bytes.data(), bytes.size(), reason));
    EXPECT_EQ(reason, "the file is read-only");
    // The fault ends with its scope.
    EXPECT_TRUE(WriteFileReplacing(folder + "/a", bytes.data(), bytes.size(), reason));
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
