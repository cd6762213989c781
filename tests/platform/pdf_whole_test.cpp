// The check that a printed PDF was written to its end, against a PDF the platform's own PDF
// writer made: no cut of it passes, nor a hole or a shift inside it; the whole file passes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <string>

#include "platform/gui/pdf_whole.h"
#include "support/ui/controls_support.h"

namespace {

class PdfWhole : public ::testing::Test, public WithControlsApp {
protected:
    // Three pages of text, as a print of a list makes them.
    static std::string Printed() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            for (int page = 0; page < 3; ++page) {
                if (page > 0) writer.newPage();
                for (int row = 0; row < 40; ++row) painter.drawText(100, 200 + row * 200, QStringLiteral("page %1 row %2").arg(page).arg(row));
            }
        }
        return buffer.data().toStdString();
    }
    static bool Whole(const std::string& bytes) {
        return PdfIsWhole(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
};

TEST_F(PdfWhole, TheWholeFilePassesWithOrWithoutTrailingSpace) {
    const std::string pdf = Printed();
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_TRUE(Whole(pdf));
    EXPECT_TRUE(Whole(pdf + "\r\n  \n"));
}

// A file that ran out of room stops anywhere: every length short of its end marker fails.
TEST_F(PdfWhole, NoCutOfTheFilePasses) {
    const std::string pdf = Printed();
    const std::size_t eof = pdf.rfind("%%EOF");
    ASSERT_NE(eof, std::string::npos);
    for (std::size_t size = 0; size < eof + 5; ++size) ASSERT_FALSE(Whole(pdf.substr(0, size))) << "cut to " << size << " of " << pdf.size();
}

TEST_F(PdfWhole, DamageInsideTheFileFails) {
    const std::string pdf = Printed();
    const std::size_t middle = pdf.size() / 2;
    const std::size_t startxref = pdf.rfind("startxref");
    const std::size_t root = pdf.rfind("/Root");
    ASSERT_NE(startxref, std::string::npos);
    ASSERT_NE(root, std::string::npos);
    std::string pointsElsewhere = pdf;
    pointsElsewhere.replace(pdf.find('\n', startxref) + 1, 1, pdf[pdf.find('\n', startxref) + 1] == '1' ? "2" : "1");
    // The first object's entry in the table, moved one byte past the object.
    const std::size_t table = pdf.rfind("\nxref");
    ASSERT_NE(table, std::string::npos);
    const std::size_t entry = pdf.find(" n", table) - 7;
    ASSERT_LT(entry, startxref);
    std::string entryMoved = pdf;
    entryMoved[entry] = static_cast<char>(entryMoved[entry] == '9' ? '8' : entryMoved[entry] + 1);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a hole of lost bytes in the middle", pdf.substr(0, middle) + pdf.substr(middle + 512)},
        {"bytes put in before the objects", pdf.substr(0, 20) + std::string(7, ' ') + pdf.substr(20)},
        {"no header", pdf.substr(1)},
        {"startxref pointing elsewhere", pointsElsewhere},
        {"a table entry beside its object", entryMoved},
        {"a trailer without its root", pdf.substr(0, root) + "/Rxxx" + pdf.substr(root + 5)},
        {"the end marker alone", "%PDF-1.4\n%%EOF\n"},
        {"nothing", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(Whole(c.bytes)) << c.name;
}

// Writers that keep their cross references in a stream end on startxref pointing at that stream.
TEST_F(PdfWhole, ACrossReferenceStreamIsFoundWhereStartxrefPoints) {
    const std::string head = "%PDF-1.5\n";
    const std::string stream = "7 0 obj\n<< /Type /XRef /Size 8 /Root 1 0 R /Length 0 >>\nstream\n\nendstream\nendobj\n";
    const std::string tail = "startxref\n" + std::to_string(head.size()) + "\n%%EOF\n";
    EXPECT_TRUE(Whole(head + stream + tail));
    EXPECT_FALSE(Whole(head + "%" + stream + tail));
}

}  // namespace
