#pragma once
// Faults of the folder a printer writes its file into, made for real rather than mocked: the room
// for a file runs out, or the temporary folder is somewhere no folder can be made.
#include <signal.h>
#include <sys/resource.h>

#include <QByteArray>

#include <string>

// The process may not write a file past `bytes`: a write there stops short with EFBIG, as on a
// full disk, and the printer's scratch file ends where the room ended.
class FileRoom {
public:
    explicit FileRoom(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit room = before_;
        room.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &room);
    }
    ~FileRoom() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, SIG_DFL);
    }
    FileRoom(const FileRoom&) = delete;
    FileRoom& operator=(const FileRoom&) = delete;

private:
    rlimit before_{};
};

// The scratch folders are made under TMPDIR while this lives.
class TempFolder {
public:
    explicit TempFolder(const std::string& folder) : had_(qEnvironmentVariableIsSet("TMPDIR")), before_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QByteArray::fromStdString(folder));
    }
    ~TempFolder() {
        if (had_) qputenv("TMPDIR", before_);
        else qunsetenv("TMPDIR");
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

private:
    bool had_;
    QByteArray before_;
};
