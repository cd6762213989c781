#pragma once
// For tests only: makes the file writes of the calling thread fail as a full disk or a failing
// sync would, so that every failure path of every writer can be reached without filling a disk.
// It lasts as long as the scope object; nothing in the program creates one.
#include <cerrno>
#include <cstddef>

struct FileFault {
    enum class Step { Write, Sync };
    Step step = Step::Write;
    // Write: the bytes that reach the file before the write fails.
    std::size_t afterBytes = 0;
    int error = ENOSPC;
};

class FileFaultScope {
public:
    explicit FileFaultScope(const FileFault& fault);
    ~FileFaultScope();
    FileFaultScope(const FileFaultScope&) = delete;
    FileFaultScope& operator=(const FileFaultScope&) = delete;

    // The fault in force on this thread, or null.
    static const FileFault* Active();

private:
    FileFault fault_;
    const FileFault* previous_;
};
