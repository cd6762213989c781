#pragma once
// Why a file could not be written or read: what went wrong, the file it went wrong with and the system's
// error number. It is kept as these three and never as a sentence, so that each layer words it
// for the user in the language in force (model/file_problem_text.h).
#include <string>

enum class FileProblemKind {
    None,
    NoName,            // no file name was given
    CannotReach,       // the file's name cannot be looked at
    LinkLeadsNowhere,  // a link whose file is not there
    LinkNotFollowed,   // another user's link to what is not theirs (files/link_rule.h); the path is the link
    NotRegular,        // a folder, a pipe, a device
    ReadOnly,          // the file may not be written
    CannotCreate,      // the new file beside it cannot be made
    CannotSetAccess,
    CannotWrite,
    CannotSync,        // the bytes cannot be brought to the disk
    CannotClose,
    CannotReplace,     // the new file cannot take the old one's place
    FolderNotSynced,   // replaced, but the folder's entry cannot be brought to the disk
    CannotMakeFolder,
    CannotLock,        // the lock against the program's other windows
    LockKeptBusy,      // another copy kept that lock past the time a change may wait
    CannotRead,
    CannotKeepCopy,    // the copy of a damaged file kept before it is replaced
    NoScratchFolder,   // no temporary folder that no other user can change, for a library's own files
    NoScratchFile,     // no memory file to make the file in first (files/memory_file.h)
    PrintNotStarted,
    PrinterStopped,
    PrintIncomplete,   // the printed file stops short of its end
    NoColumns,         // a table without columns makes no workbook
    WorkbookNotMade,
    CellNotWritten,
    NotPresetFile,     // read, but no preset file of the program (or a damaged one)
    OtherBrand,        // a preset file of another brand
    OtherMachine,      // a preset file of another model
    OtherPresetKind,   // a complete preset file where a single one was asked for, or the reverse
};

struct FileProblem {
    FileProblemKind kind = FileProblemKind::None;
    std::string path;  // empty where no file is concerned
    int error = 0;     // the system's error number, 0 when none tells more

    bool Failed() const { return kind != FileProblemKind::None; }
};

// Says what went wrong with the file, with the system's word on it where one was given (errno 0
// if not), and answers false: the return of a step that failed.
inline bool Fail(FileProblem& problem, FileProblemKind kind, const std::string& path, int error = 0)
{
    problem = {kind, path, error};
    return false;
}
