#pragma once
// A scratch file with no name, for work that has to hand a library a file name to write to (a
// library that opens and writes its file itself, a printer). The file lives in memory and no
// folder holds it: the library is given the process's own name for the open file
// (/proc/self/fd/N), which no other user can see, swap or link, so a run as root whose temporary
// folder is another user's writes nowhere but here. It goes with its descriptor, a kill too, so
// nothing is ever left behind or removed by a name.
#include <string>

#include "files/descriptor.h"

class MemoryFile {
public:
    // kind names the file in the process's listing of its open files only, e.g. "voxa-workbook".
    explicit MemoryFile(const std::string& kind);

    // The name to hand the library; empty when no memory file could be made (Error() says why).
    const std::string& Name() const { return name_; }
    int Error() const { return error_; }
    // The open file, to read back what the library wrote (files/file_bytes.h).
    int Get() const { return file_.Get(); }

private:
    Descriptor file_;
    std::string name_;
    int error_ = 0;
};

// The name by which this process, and only it, reaches what fd has open.
std::string OpenFileName(int fd);
