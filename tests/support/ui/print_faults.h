#pragma once
// A fault of the file a printer writes, made for real rather than mocked: the room for a file runs
// out.
#include <signal.h>
#include <sys/resource.h>

// The process may not write a file past `bytes`: a write there stops short with EFBIG, as on a
// full disk, and the printer's file ends where the room ended.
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
