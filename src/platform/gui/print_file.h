#pragma once
// Printing to a file on the program's one file road. The printer writes its file in place as it
// goes, so a print that fails half-way (a full disk, an aborted job) would leave a broken file where
// an earlier one was. While this object lives, a printer that prints to a file prints into a
// private copy instead; Finish checks that the copy is whole (a full disk cuts it short without the
// printer noticing) and hands it over, replacing the chosen file in one step.
#include <QString>

#include <memory>
#include <string>

#include "files/file_problem.h"

class QPrinter;
class QTemporaryDir;

class PrintFileRedirect {
public:
    explicit PrintFileRedirect(QPrinter& printer);
    // Gives the printer its chosen file name back; the private copy goes.
    ~PrintFileRedirect();
    PrintFileRedirect(const PrintFileRedirect&) = delete;
    PrintFileRedirect& operator=(const PrintFileRedirect&) = delete;

    // Call once the painter has ended. printed says whether the job ended well. True when the job
    // printed to no file, or the chosen file now holds the whole print; false (the earlier file
    // kept) when the job failed, the printed file stops short of its end or cannot be written.
    bool Finish(bool printed);
    // Why the last Finish failed, for the user's language to word; no problem after a success.
    const FileProblem& Problem() const { return problem_; }

private:
    bool Fail(FileProblemKind kind, const std::string& path = std::string());

    QPrinter& printer_;
    QString target_;
    std::unique_ptr<QTemporaryDir> scratch_;
    FileProblem problem_;
};
