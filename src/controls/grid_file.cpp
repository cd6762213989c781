// The grid as a comma-separated text file: row 0 (the headings) as the first line, then one line
// per further row; fields separated by ",", lines ended by "\n", texts in code page 936.
#include "controls/grid_model.h"
#include "model/code_page.h"
#include "files/file_bytes.h"

namespace {
// A grid of the program's own lists is a few kilobytes; far beyond that is no grid file.
constexpr std::size_t MaxGridFileSize = 16u << 20;

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}
}  // namespace

bool GridModel::Save(const std::string& fileName) {
    // The whole file is made first: a text the format cannot carry (a separator inside it, or a
    // character without a code in the code page) refuses the save before the file is touched.
    std::string out;
    for (int row = 0; row < rowCount_ && colCount_ > 0; ++row) {
        for (int col = 0; col < colCount_; ++col) {
            const std::string text = GetItemText(row, col);
            if (text.find_first_of(",\r\n") != std::string::npos) return false;
            bool ok = true;
            out += Utf8ToGbk(text, &ok);
            if (!ok) return false;
            out += col + 1 < colCount_ ? ',' : '\n';
        }
    }
    if (!WriteFileReplacing(fileName, reinterpret_cast<const std::uint8_t*>(out.data()), out.size())) {
        if (window_) window_->ShowFileError(fileName, true);
        return false;
    }
    return true;
}

bool GridModel::Load(const std::string& fileName) {
    // Only a regular file: a folder would read as empty and clear the grid, a pipe would hold it.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes, MaxGridFileSize)) {
        if (window_) window_->ShowFileError(fileName, false);
        return false;
    }
    // Whole lines, however long; the grid changes only once the file has been read.
    std::vector<std::string> lines;
    const std::string text(bytes.begin(), bytes.end());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(GbkToUtf8(line));
        start = end + 1;
    }
    if (!lines.empty() && !CountsFit(static_cast<long long>(lines.size()), static_cast<long long>(SplitFields(lines.front()).size())))
        return false;

    const bool wasDrawing = allowDraw_;
    allowDraw_ = false;
    DeleteAllItems();
    if (!lines.empty()) {
        for (const std::string& heading : SplitFields(lines.front())) InsertColumn(heading, 0x25, -1);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> fields = SplitFields(lines[i]);
            const int row = InsertRow(fields.front(), -1);
            if (row < 0) break;
            for (std::size_t f = 1; f < fields.size(); ++f) SetItemText(row, static_cast<int>(f), fields[f]);
        }
    }
    allowDraw_ = wasDrawing;
    AutoSizeColumns();
    ResetScrollBars();
    InvalidateGrid();
    return true;
}
