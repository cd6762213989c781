// Printing the parameter table to a file through its print button. The printer writes into a
// memory file first; whatever goes wrong there (the room runs out half-way, no memory file can be
// made), the earlier file stays byte for byte and the user is told, naming the chosen file; a good
// print replaces it with a whole PDF, checked with poppler's pdfinfo besides the program's own
// check.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <optional>

#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/pdf_whole.h"
#include "presets/ui/data_view_dlg.h"
#include "support/descriptors_run_out.h"
#include "support/file_cases.h"
#include "support/recording_view_port.h"
#include "support/ui/print_faults.h"
#include "support/ui/controls_support.h"

namespace {

namespace fs = std::filesystem;

int PdfInfoPages(const std::string& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

bool Whole(const std::vector<unsigned char>& bytes) { return PdfIsWhole(bytes.data(), bytes.size()); }

std::size_t Companions(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".~part") != std::string::npos) ++n;
    return n;
}

class PrintToFile : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ResetAll();
        folder_ = FreshFolder("print-to-file");
        target_ = folder_ + "/table.pdf";
        dialog_.OnInitDialog();
        dialog_.printDialog = [this](QPrinter& printer, PrintInfo&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(target_));
            return true;
        };
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(folder_, error);
        ResetAll();
    }
    void Fill(int rows) {
        QTableWidget& list = *dialog_.List();
        list.setColumnCount(4);
        list.setRowCount(rows);
        for (int c = 0; c < 4; ++c) list.setColumnWidth(c, 80);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c) list.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    }
    void PressPrint() {
        port_.Clear();
        QTest::mouseClick(dialog_.PrintButton(), Qt::LeftButton);
    }

    RecordingViewPort port_;
    CDataViewDlg dialog_;
    std::string folder_, target_;
};

TEST_F(PrintToFile, AFailedPrintKeepsTheEarlierFileAndSaysSo) {
    // The earlier file: a good print of a short list. Then the size of a whole print of the long
    // list that every case prints, to cut its scratch file short of.
    Fill(3);
    PressPrint();
    const std::vector<unsigned char> earlier = FileContent(target_);
    ASSERT_TRUE(Whole(earlier));
    ASSERT_TRUE(port_.Notices().empty());
    Fill(120);
    PressPrint();
    const std::size_t wholeSize = FileContent(target_).size();
    ASSERT_GT(wholeSize, 8192u);

    const struct {
        const char* name;
        std::optional<rlim_t> room;   // the memory file is cut at this size
        bool noDescriptor;            // no memory file can be made, nor anything opened
        int language;
    } cases[] = {
        {"the room runs out half-way", wholeSize / 2, false, 0},
        {"the room runs out after 4 KB", 4096, false, 1},
        {"the room runs out before the end marker", wholeSize - 3, false, 0},
        {"no memory file can be made", {}, true, 0},
        {"no memory file can be made, in Chinese", {}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(target_, std::string(earlier.begin(), earlier.end()));
        LanguageFlag = c.language;
        {
            std::optional<DescriptorsRunOut> none;
            if (c.noDescriptor) none.emplace();
            std::optional<FileRoom> room;
            if (c.room) room.emplace(*c.room);
            PressPrint();
        }
        EXPECT_EQ(FileContent(target_), earlier);
        EXPECT_EQ(Companions(folder_), 0u);
        const auto notices = port_.Notices();
        EXPECT_EQ(notices.size(), 1u);
        if (notices.empty()) continue;
        const std::string lead = c.language == 0 ? "Print error! " : "打印错误! ";
        EXPECT_EQ(notices.front().first.rfind(lead, 0), 0u) << notices.front().first;
        EXPECT_GT(notices.front().first.size(), lead.size()) << "the reason is told";
        EXPECT_EQ(notices.front().first.compare(lead.size(), target_.size() + 2, target_ + ": "), 0)
            << "the chosen file is named: " << notices.front().first;
        EXPECT_EQ(notices.front().second, c.language == 0 ? -3 : -2);
    }
    LanguageFlag = 0;

    SCOPED_TRACE("a good print");
    PutFile(target_, std::string(earlier.begin(), earlier.end()));
    PressPrint();
    EXPECT_TRUE(port_.Notices().empty());
    const std::vector<unsigned char> printed = FileContent(target_);
    EXPECT_EQ(printed.size(), wholeSize);
    EXPECT_TRUE(Whole(printed));
    EXPECT_GT(PdfInfoPages(target_), 1);
    EXPECT_EQ(Companions(folder_), 0u);
}

}  // namespace
