#pragma once
// Printing to a file on the program's one file road. The printer writes its file in place as it
// goes, so a print that fails half-way (a full disk, an aborted job) would leave a broken file where
// an earlier one was. While this object lives, a printer that prints to a file prints a PDF into a
// memory file instead (files/memory_file.h: no folder holds it, so no other user can swap or link
// it, and nothing is left to remove); Finish checks that the print is whole (a full disk cuts it
// short without the printer noticing) and hands it over, replacing the chosen file in one step.
#include <QString>

#include <string>

#include "files/file_problem.h"
#include "files/memory_file.h"

class QPrinter;

class PrintFileRedirect {
public:
    explicit PrintFileRedirect(QPrinter& printer);
    // Gives the printer its chosen file name back.
    ~PrintFileRedirect();
    PrintFileRedirect(const PrintFileRedirect&) = delete;
    PrintFileRedirect& operator=(const PrintFileRedirect&) = delete;

    // Call once the painter has ended. printed says whether the job ended well. True when the job
    // printed to no file, or the chosen file now holds the whole print; false (the earlier file
    // kept) when the job failed, the print stops short of its end or cannot be written. Every
    // failure names the chosen file.
    bool Finish(bool printed);
    // Why the last Finish failed, for the user's language to word; no problem after a success.
    const FileProblem& Problem() const { return problem_; }

private:
    bool Fail(FileProblemKind kind, int error = 0);

    QPrinter& printer_;
    QString target_;
    MemoryFile scratch_;
    FileProblem problem_;
};
