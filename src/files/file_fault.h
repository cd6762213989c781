#pragma once
// For tests only: the write routine's hooks. Each lasts as long as its scope object and acts on
// the calling thread alone; nothing in the program creates one.
//
// FileFaultScope makes the file writes fail as a full disk or a failing sync would, so that every
// failure path of every writer can be reached without filling a disk.
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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

// For tests only: the companion file of each write of the calling thread is first tried under
// this tag (its name is then the file's name, ".~part" and the tag), so that a test can plant a
// link or a file under the exact name a write will try. A random tag follows when it is taken.
class CompanionTagScope {
public:
    explicit CompanionTagScope(std::string tag);
    ~CompanionTagScope();
    CompanionTagScope(const CompanionTagScope&) = delete;
    CompanionTagScope& operator=(const CompanionTagScope&) = delete;

    // The tag in force on this thread, or null.
    static const std::string* Active();

private:
    std::string tag_;
    const std::string* previous_;
};

// For tests only: a folder's name limit as an odd file system reports it, and, where kept is not
// zero, as it keeps it (a companion whose name is longer than kept bytes is refused as too long),
// for the calling thread's writes.
class NameLimitScope {
public:
    explicit NameLimitScope(long reported, std::size_t kept = 0);
    ~NameLimitScope();
    NameLimitScope(const NameLimitScope&) = delete;
    NameLimitScope& operator=(const NameLimitScope&) = delete;

    long Reported() const { return reported_; }
    std::size_t Kept() const { return kept_; }
    // The limit in force on this thread, or null.
    static const NameLimitScope* Active();

private:
    long reported_;
    std::size_t kept_;
    const NameLimitScope* previous_;
};

// For tests only: work that runs on the calling thread each time a file has been reached
// (files/file_place.h), before anything is read or written there: the moment at which somebody
// may swap the folders and links of its path, which a test can then do exactly there.
class ReachedScope {
public:
    explicit ReachedScope(std::function<void()> work);
    ~ReachedScope();
    ReachedScope(const ReachedScope&) = delete;
    ReachedScope& operator=(const ReachedScope&) = delete;

    // Runs the work in force on this thread, if any (the walk's hook).
    static void AtReached();

private:
    std::function<void()> work_;
    const std::function<void()>* previous_;
};

// For tests only: work that runs on the calling thread while a folder made to be given to another
// user (files/new_entry.h) is on its way: once it is made and before it is opened (Made), and once
// what was opened has been found to be that folder and before its owner is given (Taken). These
// are the moments at which the folder's owner may swap another name into its place, which a test
// can then do exactly there. The work is told the step and the made folder's name.
class FolderMadeScope {
public:
    enum class Step { Made, Taken };
    using Work = std::function<void(Step step, const std::string& name)>;

    explicit FolderMadeScope(Work work);
    ~FolderMadeScope();
    FolderMadeScope(const FolderMadeScope&) = delete;
    FolderMadeScope& operator=(const FolderMadeScope&) = delete;

    // Runs the work in force on this thread, if any (the maker's hook).
    static void At(Step step, const std::string& name);

private:
    Work work_;
    const Work* previous_;
};

// For tests only, and unlike the scopes above for every thread of the process: while it lives it
// counts the syncs and the replacements (a new file renamed over the old one) of every file write,
// and while its gate is closed each sync waits at the gate until the test opens it, so that a test
// can hold a write in its sync for as long as it likes instead of sleeping. A sync on the spared
// thread (the window's, which must never wait on the disk) is counted apart and never held: a
// test then finds such a sync rather than hanging in it. One scope at a time.
class SyncGateScope {
public:
    // How a held sync waits for the gate to open: on the gate's own condition by default. A test
    // whose clock counts the writing thread passes a wait through that clock, so that a held sync
    // counts as waiting there and the clock's time goes on.
    using Wait = std::function<void(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                                    const std::function<bool()>& open)>;

    explicit SyncGateScope(Wait wait = {});  // watching, the gate open
    ~SyncGateScope();  // stops watching; a sync held at the gate goes on
    SyncGateScope(const SyncGateScope&) = delete;
    SyncGateScope& operator=(const SyncGateScope&) = delete;

    void Close();
    void Open();
    void Spare(std::thread::id thread);

    int Syncs() const;         // begun since the scope began, held ones included
    int Replacements() const;  // files replaced since the scope began
    int Waiting() const;       // syncs held at the gate now
    int SparedSyncs() const;   // syncs on the spared thread

    // The write routine's hooks.
    static void AtSync();
    static void AtReplace();
};
