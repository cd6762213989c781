#include "platform/os/spreadsheet_writer.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <string>

#include "files/file_bytes.h"
#include "files/memory_file.h"
#include "files/temp_folder.h"

namespace {

// "A", "B", ... "Z", "AA", ... for a 0-based column.
std::string ColumnName(std::size_t col)
{
    std::string name;
    ++col;
    while (col > 0) {
        const std::size_t rest = (col - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + rest));
        col = (col - 1) / 26;
    }
    return name;
}

// A workbook of the program's tables is a few hundred kilobytes at most.
constexpr std::size_t MaxWorkbookSize = 64u << 20;

}  // namespace

bool SpreadsheetWriter::WriteTable(const std::string& path, const std::string& sheet, const std::vector<std::string>& headings,
                                   const std::vector<std::vector<std::string>>& rows, FileProblem* problem)
{
    auto fail = [problem](FileProblemKind kind, const std::string& file = std::string(), int error = 0) {
        if (problem) *problem = {kind, file, error};
        return false;
    };
    if (headings.empty()) return fail(FileProblemKind::NoColumns);
    // The library writes only to a file that it names and opens itself (never to memory or to a
    // descriptor), and packs the workbook's parts through short-lived files of its own in a
    // temporary folder. The workbook is made whole in a memory file first, which no other user
    // can swap or link (files/memory_file.h), the parts in a folder whose names no other user can
    // change (files/temp_folder.h), and then replaces the chosen file in one step: a failed export
    // never leaves a broken workbook where a good one was. Every failure names the chosen file.
    const MemoryFile made("voxa-workbook");
    if (made.Name().empty()) return fail(FileProblemKind::NoScratchFile, path, made.Error());
    const HeldTempFolder parts;
    if (parts.Name().empty()) return fail(FileProblemKind::NoScratchFolder, path);
    std::string partsFolder = parts.Name();
    lxw_workbook_options options{};
    options.tmpdir = partsFolder.data();
    lxw_workbook* book = workbook_new_opt(made.Name().c_str(), &options);
    if (book == nullptr) return fail(FileProblemKind::WorkbookNotMade, path);
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.c_str());
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    bool ok = ws != nullptr;
    for (std::size_t c = 0; ok && c < headings.size(); ++c)
        ok = worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), headings[c].c_str(), heading) == LXW_NO_ERROR;
    for (std::size_t r = 0; ok && r < rows.size(); ++r)
        for (std::size_t c = 0; ok && c < headings.size(); ++c) {
            const std::string text = c < rows[r].size() ? rows[r][c] : std::string();
            ok = worksheet_write_string(ws, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), text.c_str(), nullptr) ==
                 LXW_NO_ERROR;
        }
    if (ok) {
        const std::string range = "='" + sheet + "'!$A$1:$" + ColumnName(headings.size() - 1) + "$" + std::to_string(rows.size() + 1);
        workbook_define_name(book, sheet.c_str(), range.c_str());
    }
    const lxw_error closed = workbook_close(book);
    if (!ok) return fail(FileProblemKind::CellNotWritten, path);
    // The library's own texts are English only: its failure is told as the workbook's.
    if (closed != LXW_NO_ERROR) return fail(FileProblemKind::WorkbookNotMade, path);
    std::vector<std::uint8_t> bytes;
    FileReadError error = FileReadError::None;
    if (!ReadWholeFile(made.Get(), bytes, MaxWorkbookSize, error))
        return fail(FileProblemKind::WorkbookNotMade, path, error == FileReadError::TooLarge ? EFBIG : EIO);
    FileProblem written;
    if (!WriteFileReplacing(path, bytes.data(), bytes.size(), written)) return fail(written.kind, written.path, written.error);
    return true;
}
