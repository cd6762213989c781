#pragma once
// Writes a table as a new spreadsheet workbook (.xlsx): one sheet whose first row holds the
// headings and whose following rows hold the texts, every cell a text, in order. The sheet's name
// is also defined as a workbook name over the table, so that readers that look for a table by name
// find it. Texts are UTF-8. The file is replaced only by a whole workbook: a failed write leaves
// an earlier file as it was. Nothing else is written by a name that another user can steer (see
// WriteTable), and a failure names the chosen file.
#include <string>
#include <vector>

#include "files/file_problem.h"

class SpreadsheetWriter {
public:
    // False with the problem when the workbook could not be written whole.
    static bool WriteTable(const std::string& path, const std::string& sheet, const std::vector<std::string>& headings,
                           const std::vector<std::vector<std::string>>& rows, FileProblem* problem = nullptr);
};
