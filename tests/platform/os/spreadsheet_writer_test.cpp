// A spreadsheet export makes its workbook in a memory file with no name (and the library packs its
// parts in a temporary folder that no other user can change) before the workbook replaces the
// chosen file: an export at work, or one killed half-way, has nothing in the temporary folder, and
// what is there stays as it was. A failure names the chosen file, never a scratch file.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/os/spreadsheet_writer.h"
#include "support/descriptors_run_out.h"
#include "support/file_cases.h"
#include "support/tmpdir_scope.h"

namespace {

namespace fs = std::filesystem;

// The temporary folder of this test and of the exports it starts.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() : path_(FreshFolder("temporary")), scope_(path_) {}
    ~OwnTemporaryFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    TmpdirScope scope_;
};

const std::vector<std::string> Headings{"Channel", "Gain", "Delay"};

// Large enough that the workbook's parts pass the size limit of RunCutShort.
std::vector<std::vector<std::string>> Rows() {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 400; ++r) rows.push_back({"channel " + std::to_string(r), std::to_string(r * 3) + " dB", std::to_string(r) + ".25 ms"});
    return rows;
}

bool Export(const std::string& path) {
    FileProblem problem;
    const bool ok = SpreadsheetWriter::WriteTable(path, "Parameters", Headings, Rows(), &problem);
    EXPECT_TRUE(ok) << static_cast<int>(problem.kind) << " " << problem.path;
    return ok;
}

// An export cut short while the library writes the workbook.
pid_t ExportCutShort(const std::string& path, bool stop) {
    return RunCutShort([&] { SpreadsheetWriter::WriteTable(path, "Parameters", Headings, Rows()); }, stop);
}

// A child that is killed and reaped when asked, or else when the test ends however it ends.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() { Kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_;
};

bool ValidWorkbook(const std::string& path) { return std::system(("unzip -tqq '" + path + "' >/dev/null 2>&1").c_str()) == 0; }

TEST(SpreadsheetWriter, AnExportAtWorkOrKilledHasNothingInTheTemporaryFolder) {
    const std::string exports = FreshFolder("export");
    const std::string target = exports + "/table.xlsx";
    const OwnTemporaryFolder temporary;
    const std::string temp = temporary.Path();
    // What others keep there, an earlier version's killed export among them.
    fs::create_directory(temp + "/outside");
    PutFile(temp + "/outside/book.xlsx", "someone else's");
    fs::create_directory(temp + "/voxa-workbook-abc123");
    PutFile(temp + "/voxa-workbook-abc123/book.xlsx", "left by an earlier version");
    fs::create_directory_symlink(temp + "/outside", temp + "/voxa-workbook-link01");
    PutFile(temp + "/tmp.a1b2c3", "not the library's");
    const std::map<std::string, std::string> before = FolderContents(temp);

    Child atWork(ExportCutShort(target, true));
    EXPECT_EQ(FolderContents(temp), before) << "an export at work has something in the temporary folder";
    for (int kill = 0; kill < 3; ++kill) ExportCutShort(target, false);
    EXPECT_EQ(FolderContents(temp), before) << "a killed export left something in the temporary folder";
    ASSERT_TRUE(Export(target));
    EXPECT_TRUE(ValidWorkbook(target));
    atWork.Kill();
    EXPECT_EQ(FolderContents(temp), before);
    std::error_code error;
    fs::remove_all(exports, error);
}

TEST(SpreadsheetWriter, WithNoScratchFileTheFailureNamesTheChosenFile) {
    const std::string exports = FreshFolder("export");
    const std::string target = exports + "/table.xlsx";
    PutFile(target, "the earlier workbook");
    FileProblem problem;
    bool written = true;
    {
        const DescriptorsRunOut none;
        written = SpreadsheetWriter::WriteTable(target, "Parameters", Headings, Rows(), &problem);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(problem.kind, FileProblemKind::NoScratchFile);
    EXPECT_EQ(problem.path, target);
    EXPECT_EQ(problem.error, EMFILE);
    const std::string earlier = "the earlier workbook";
    EXPECT_EQ(FileContent(target), std::vector<unsigned char>(earlier.begin(), earlier.end()));
    std::error_code error;
    fs::remove_all(exports, error);
}

}  // namespace
