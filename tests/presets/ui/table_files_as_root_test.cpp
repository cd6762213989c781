// The parameter table's export and print to a file in a run as root inside an ordinary user's
// folders (a sudo that keeps TMPDIR and the user's home). The user watches their temporary folder
// and swaps every new entry in it for one of their own (a folder of links to root's file, or a link
// to root's folder) while root exports and prints: root's file keeps its bytes and root's folder
// its files, nothing is made in the user's temporary folder, and each of the two writes the chosen
// file whole or fails saying so, naming the chosen file. And an export through the user's link in
// the place of a folder makes the missing folders only where the link rule lets the walk go.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/reset_all.h"
#include "model/file_problem_text.h"
#include "model/shared_state.h"
#include "platform/gui/pdf_whole.h"
#include "presets/ui/data_view_dlg.h"
#include "support/entry_swapper.h"
#include "support/file_cases.h"
#include "support/other_user.h"
#include "support/recording_view_port.h"
#include "support/tmpdir_scope.h"
#include "support/ui/controls_support.h"

namespace {

namespace fs = std::filesystem;

bool ValidWorkbook(const std::string& path) { return std::system(("unzip -tqq '" + path + "' >/dev/null 2>&1").c_str()) == 0; }

bool WholePdf(const std::string& path) {
    const std::vector<unsigned char> bytes = FileContent(path);
    return PdfIsWhole(bytes.data(), bytes.size());
}

class TableFilesAsRoot : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "not running as root: there is no other user's folder to work in";
        ResetAll();
        top_ = FreshFolder("table-as-root");
        ::chmod(top_.c_str(), 0755);  // the user walks to their own folders
        user_ = top_ + "/user";
        roots_ = top_ + "/root";
        fs::create_directories(user_);
        GiveToOtherUser(user_);
        // Root's folder, with a file and a folder of files: what a swap must never reach.
        fs::create_directories(roots_ + "/inner");
        PutFile(roots_ + "/victim", "root's own\n");
        PutFile(roots_ + "/inner/kept", "root's inner file\n");
        ::chmod(roots_.c_str(), 0700);
        dialog_.OnInitDialog();
        QTableWidget& list = *dialog_.List();
        list.setColumnCount(4);
        list.setRowCount(60);
        for (int c = 0; c < 4; ++c) list.setColumnWidth(c, 80);
        for (int r = 0; r < 60; ++r)
            for (int c = 0; c < 4; ++c) list.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    }
    void TearDown() override {
        std::error_code error;
        if (!top_.empty()) fs::remove_all(top_, error);
        ResetAll();
    }
    void ExportTo(const std::string& path) {
        dialog_.exportChooser = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        port_.Clear();
        QTest::mouseClick(dialog_.ExportButton(), Qt::LeftButton);
    }
    void PrintTo(const std::string& path) {
        dialog_.printDialog = [path](QPrinter& printer, PrintInfo&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            return true;
        };
        port_.Clear();
        QTest::mouseClick(dialog_.PrintButton(), Qt::LeftButton);
    }
    // The chosen file written whole and nothing said, or the failure told with its lead, naming
    // the chosen file.
    void ExpectWholeOrTold(const std::string& path, bool whole, const std::string& lead) {
        const auto notices = port_.Notices();
        if (whole && notices.empty()) return;
        ASSERT_EQ(notices.size(), 1u) << "neither written whole nor told";
        EXPECT_EQ(notices.front().first.compare(0, lead.size() + path.size(), lead + path), 0) << notices.front().first;
    }

    RecordingViewPort port_;
    CDataViewDlg dialog_;
    std::string top_, user_, roots_;
};

TEST_F(TableFilesAsRoot, SwapsInTheUsersTemporaryFolderReachNothingOfRoots) {
    const std::string out = top_ + "/out";  // root's own folder for the chosen files
    fs::create_directories(out);
    const struct {
        const char* what;
        EntrySwapper::Kind kind;
        std::string target;
    } cases[] = {
        {"a folder of the user's with links to root's file", EntrySwapper::Kind::FolderOfLinks, roots_ + "/victim"},
        {"the user's link to root's folder", EntrySwapper::Kind::LinkToFolder, roots_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string temp = user_ + "/tmp";
        const std::string stage = user_ + "/stage";
        fs::create_directories(temp);
        fs::create_directories(stage);
        GiveToOtherUser(user_);
        const std::map<std::string, std::string> rootsBefore = FolderContents(roots_);
        {
            const TmpdirScope tmpdir(temp);
            EntrySwapper swapper(temp, stage, c.kind, c.target, {"book.xlsx", "print.pdf"});
            ASSERT_TRUE(swapper.Watching());
            // The swapper is at work: what root makes there now is swapped before root goes on.
            fs::create_directory(temp + "/probe");
            ASSERT_TRUE(swapper.NextSwap());
            struct stat probe {};
            ASSERT_EQ(::lstat((temp + "/probe").c_str(), &probe), 0);
            ASSERT_EQ(probe.st_uid, OtherUser) << "the probe was not swapped";

            ExportTo(out + "/table.xlsx");
            ExpectWholeOrTold(out + "/table.xlsx", ValidWorkbook(out + "/table.xlsx"), "Export error! ");
            PrintTo(out + "/table.pdf");
            ExpectWholeOrTold(out + "/table.pdf", WholePdf(out + "/table.pdf"), "Print error! ");
        }
        EXPECT_EQ(FolderContents(roots_), rootsBefore) << "root's folder changed";
        std::vector<std::string> made;  // beside the probe and what the user put in its place
        for (const auto& [name, seen] : FolderContents(temp)) {
            const std::string first = fs::path(name).begin()->string();
            if (first != "probe" && first != EntrySwapper::AwayName(0)) made.push_back(name);
        }
        EXPECT_TRUE(made.empty()) << made.size() << " entries made in the user's temporary folder, the first " << made.front();
        std::error_code error;
        fs::remove_all(temp, error);
        fs::remove_all(stage, error);
        fs::remove_all(out + "/table.xlsx", error);
        fs::remove_all(out + "/table.pdf", error);
    }
}

TEST_F(TableFilesAsRoot, AnExportMakesItsFoldersOnlyWhereTheLinkRuleLetsTheWalkGo) {
    const std::string exports = user_ + "/exports";
    const struct {
        const char* what;
        bool toRoots;  // the user's link leads to root's folder, else to the user's own
    } cases[] = {
        {"the user's link to root's folder", true},
        {"the user's link to the user's own folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string own = user_ + "/elsewhere";
        fs::create_directories(own);
        GiveToOtherUser(own);
        PlantLink(c.toRoots ? roots_ : own, exports, OtherUser);
        const std::map<std::string, std::string> rootsBefore = FolderContents(roots_);

        const std::string path = exports + "/2024/q1/table.xlsx";
        ExportTo(path);
        const auto notices = port_.Notices();
        if (c.toRoots) {
            EXPECT_EQ(FolderContents(roots_), rootsBefore) << "something was made in root's folder";
            ASSERT_EQ(notices.size(), 1u);
            const std::string refusal = FileProblemText({FileProblemKind::LinkNotFollowed, exports, 0}, 0);
            EXPECT_EQ(notices.front().first, "Export error! " + refusal);
        } else {
            EXPECT_TRUE(notices.empty()) << notices.front().first;
            EXPECT_TRUE(ValidWorkbook(own + "/2024/q1/table.xlsx"));
        }
        std::error_code error;
        fs::remove(exports, error);
        fs::remove_all(own, error);
    }
}

}  // namespace
