// A spreadsheet export makes its workbook in a scratch folder of the temporary folder before the
// workbook replaces the chosen file. A killed export leaves that folder behind; the next export
// removes what killed exports of its user left there, and nothing else.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/os/spreadsheet_writer.h"
#include "support/file_cases.h"

namespace {

namespace fs = std::filesystem;

// The temporary folder of this test and of the exports it starts.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() : path_(FreshFolder("temporary")) {
        const char* earlier = ::getenv("TMPDIR");
        if (earlier != nullptr) earlier_ = earlier, hadOne_ = true;
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~OwnTemporaryFolder() {
        if (hadOne_)
            ::setenv("TMPDIR", earlier_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code error;
        fs::remove_all(path_, error);
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string earlier_;
    bool hadOne_ = false;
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
    EXPECT_TRUE(ok) << static_cast<int>(problem.kind);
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

TEST(SpreadsheetWriter, AnExportRemovesWhatKilledExportsLeftAndNothingElse) {
    const std::string exports = FreshFolder("export");
    const std::string target = exports + "/table.xlsx";
    const OwnTemporaryFolder temporary;
    const std::string temp = temporary.Path();

    Child atWork(ExportCutShort(target, true));
    const std::set<std::string> working = Listing(temp);
    ASSERT_EQ(working.size(), 1u) << "an export at work has its scratch folder";
    for (int kill = 0; kill < 3; ++kill) ExportCutShort(target, false);
    const std::set<std::string> killed = Without(Listing(temp), working);
    ASSERT_FALSE(killed.empty()) << "a killed export leaves its scratch folder";
    for (const std::string& name : killed) {
        EXPECT_EQ(name.rfind("voxa-workbook-", 0), 0u) << name;
        EXPECT_TRUE(fs::exists(temp + "/" + name + "/book.xlsx")) << name;
    }

    // What looks like a killed export's scratch folder but is not one.
    const std::string outside = temp + "/outside";
    fs::create_directory(outside);
    PutFile(outside + "/book.xlsx", "someone else's");
    std::set<std::string> kept{"outside"};
    const auto keep = [&](const std::string& decoy, const std::function<void(const std::string&)>& make) {
        make(temp + "/" + decoy);
        kept.insert(decoy);
    };
    const auto folder = [](const std::string& at) {
        fs::create_directory(at);
        PutFile(at + "/book.xlsx", "not a leftover");
    };
    for (const char* name : {"voxa-workbook-abcde", "voxa-workbook-abcdefg", "voxa-workbook-ab.def", "voxa-workbook_abcdef", "voxa-workbook-"})
        keep(name, folder);
    keep("voxa-workbook-file01", [](const std::string& at) { PutFile(at, "not a folder"); });
    keep("voxa-workbook-link01", [&](const std::string& at) { fs::create_directory_symlink(outside, at); });
    if (::geteuid() == 0) {
        keep("voxa-workbook-other1", [&](const std::string& at) {
            folder(at);
            ::chown(at.c_str(), 65534, 65534);
        });
    }

    ASSERT_TRUE(Export(target));
    std::set<std::string> expected = kept;
    expected.insert(working.begin(), working.end());
    EXPECT_EQ(Listing(temp), expected);
    const std::string theirs = "someone else's";
    EXPECT_EQ(FileContent(outside + "/book.xlsx"), std::vector<unsigned char>(theirs.begin(), theirs.end()));
    for (const char* name : {"voxa-workbook-abcde", "voxa-workbook-other1"}) {
        if (kept.count(name) != 0) {
            EXPECT_TRUE(fs::exists(temp + "/" + name + "/book.xlsx")) << name;
        }
    }
    const std::vector<unsigned char> workbook = FileContent(target);
    ASSERT_GE(workbook.size(), 4u);
    EXPECT_EQ(std::string(workbook.begin(), workbook.begin() + 2), "PK");

    // Once the export at work is killed, what it left is a leftover too.
    atWork.Kill();
    ASSERT_TRUE(Export(target));
    EXPECT_EQ(Listing(temp), kept);
    std::error_code error;
    fs::remove_all(exports, error);
}

}  // namespace
