/*
 * Holds the state behind the test hooks. Each thread-local pointer names the scope in force on its
 * thread; every scope saves the pointer it found and puts it back when it ends, so scopes nest.
 * The sync gate is a single process-wide object guarded by one mutex. Its scope resets the counts,
 * AtSync and AtReplace count only while it watches, and a held sync waits on the condition until
 * the gate opens or watching stops.
 */
#include "files/file_fault.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace {
// Each pointer is null while no scope of its kind lives on the thread.
thread_local const FileFault* activeFault = nullptr;
thread_local const std::string* activeTag = nullptr;
thread_local const NameLimitScope* activeLimit = nullptr;
thread_local const std::function<void()>* activeReached = nullptr;
thread_local const FolderMadeScope::Work* activeMade = nullptr;

struct SyncGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool watching = false;
    bool closed = false;
    std::thread::id spared;
    SyncGateScope::Wait wait;
    int syncs = 0;
    int replacements = 0;
    int waiting = 0;
    int sparedSyncs = 0;
};

// A function-local static is made on first use, so the gate exists before any scope or hook
// touches it.
SyncGate& Gate() {
    static SyncGate gate;
    return gate;
}

// Reads one counter through a member pointer under the mutex; for example, &SyncGate::waiting
// gives the number of syncs held now.
int Counted(int SyncGate::*count) {
    std::lock_guard lock(Gate().mutex);
    return Gate().*count;
}
}

FileFaultScope::FileFaultScope(const FileFault& fault) : fault_(fault), previous_(activeFault) { activeFault = &fault_; }

FileFaultScope::~FileFaultScope() { activeFault = previous_; }

const FileFault* FileFaultScope::Active() { return activeFault; }

CompanionTagScope::CompanionTagScope(std::string tag) : tag_(std::move(tag)), previous_(activeTag) { activeTag = &tag_; }

CompanionTagScope::~CompanionTagScope() { activeTag = previous_; }

const std::string* CompanionTagScope::Active() { return activeTag; }

// Stores the scope itself rather than a copy, so Active gives the live object's Reported and Kept.
NameLimitScope::NameLimitScope(long reported, std::size_t kept) : reported_(reported), kept_(kept), previous_(activeLimit) {
    activeLimit = this;
}

NameLimitScope::~NameLimitScope() { activeLimit = previous_; }

const NameLimitScope* NameLimitScope::Active() { return activeLimit; }

ReachedScope::ReachedScope(std::function<void()> work) : work_(std::move(work)), previous_(activeReached) {
    activeReached = &work_;
}

ReachedScope::~ReachedScope() { activeReached = previous_; }

void ReachedScope::AtReached() {
    // Not while it runs: the work may reach files of its own.
    const std::function<void()>* work = activeReached;
    // An empty function counts as no work.
    if (work == nullptr || !*work) return;
    activeReached = nullptr;
    (*work)();
    activeReached = work;
}

FolderMadeScope::FolderMadeScope(Work work) : work_(std::move(work)), previous_(activeMade) { activeMade = &work_; }

FolderMadeScope::~FolderMadeScope() { activeMade = previous_; }

void FolderMadeScope::At(Step step, const std::string& name) {
    // Not while it runs: the work may make folders of its own.
    const Work* work = activeMade;
    if (work == nullptr || !*work) return;
    activeMade = nullptr;
    (*work)(step, name);
    activeMade = work;
}

SyncGateScope::SyncGateScope(Wait wait) {
    SyncGate& g = Gate();
    std::lock_guard lock(g.mutex);
    g.wait = std::move(wait);
    g.watching = true;
    g.closed = false;
    g.spared = {};
    // The counts start from zero for each scope, so Syncs and the others count only since it
    // began.
    g.syncs = g.replacements = g.sparedSyncs = 0;
}

SyncGateScope::~SyncGateScope() {
    SyncGate& g = Gate();
    std::unique_lock lock(g.mutex);
    g.watching = false;
    g.closed = false;
    // With watching false the open test passes, so this wakes every held sync.
    g.changed.notify_all();
    // The held syncs leave the gate before another scope may count afresh.
    g.changed.wait(lock, [&g] { return g.waiting == 0; });
    g.wait = nullptr;
}

void SyncGateScope::Close() {
    std::lock_guard lock(Gate().mutex);
    Gate().closed = true;
}

void SyncGateScope::Open() {
    std::lock_guard lock(Gate().mutex);
    Gate().closed = false;
    Gate().changed.notify_all();
}

void SyncGateScope::Spare(std::thread::id thread) {
    std::lock_guard lock(Gate().mutex);
    Gate().spared = thread;
}

int SyncGateScope::Syncs() const { return Counted(&SyncGate::syncs); }

int SyncGateScope::Replacements() const { return Counted(&SyncGate::replacements); }

int SyncGateScope::Waiting() const { return Counted(&SyncGate::waiting); }

int SyncGateScope::SparedSyncs() const { return Counted(&SyncGate::sparedSyncs); }

void SyncGateScope::AtSync() {
    SyncGate& g = Gate();
    std::unique_lock lock(g.mutex);
    if (!g.watching) return;
    ++g.syncs;
    // A default id matches no thread, so no thread is spared until Spare names one.
    if (std::this_thread::get_id() == g.spared) {
        ++g.sparedSyncs;
        return;
    }
    // Raising the count and notifying lets a waiter on the condition see the new held sync.
    ++g.waiting;
    g.changed.notify_all();
    const std::function<bool()> open = [&g] { return !g.closed || !g.watching; };
    if (g.wait) g.wait(g.changed, lock, open);
    else g.changed.wait(lock, open);
    // Lowering the count and notifying ends the destructor's wait once the last held sync leaves.
    --g.waiting;
    g.changed.notify_all();
}

void SyncGateScope::AtReplace() {
    SyncGate& g = Gate();
    std::lock_guard lock(g.mutex);
    // A replacement on the spared thread is counted like any other.
    if (g.watching) ++g.replacements;
}
