#pragma once
// The in-use marks' changes of this copy of the program, saved on a thread of their own in the
// order they were made. Saving a change means a new settings file synced to disk, which a busy
// disk may take a second for; the window's thread only hands the change over and goes on. The
// order is what keeps the marks right: a device's mark is never deleted before it is written, nor
// left behind by a delete that ran first.
//
// The thread is one of the link's (StartLinkThread): it waits for work through the link clock, and
// a save in progress takes no link time, so that under a test's stepped clock no limit of the link
// runs out while the disk works. Whoever needs a change on disk before it goes on (the worker,
// before it sends the device anything) waits for that change's ticket. Until it is saved, this
// copy answers for its own marks from the queue (PendingMark), so that where the marks decide (the
// device's hold cannot be asked) a device closed a moment ago is free again at once for this copy,
// whatever the disk still does.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

class SettingsStore;

class MarkWriter {
public:
    enum class Change {
        Create,    // the marks' key, when it is missing
        Write,     // the mark of path
        Delete,    // the mark of path
        Recreate,  // every mark that stood when it was queued, of every copy, goes; the key stays
    };

    explicit MarkWriter(SettingsStore& store);
    // Saves every change still queued, then ends the thread: a mark is never left behind.
    ~MarkWriter();
    // The first half of the end: the thread ends once it has saved everything queued so far,
    // while this returns at once. The destructor then waits for it.
    void Stop();
    MarkWriter(const MarkWriter&) = delete;
    MarkWriter& operator=(const MarkWriter&) = delete;

    // Queues a change and returns at once with its ticket.
    std::uint64_t Queue(Change change, const std::string& path = {});
    // Queues the wipe of the marks that stand now: those found on disk (standing) and this copy's
    // own that are still queued. A mark that another copy saves after this call is no part of it:
    // it stays, and it counts, however long the wipe waits for the disk.
    std::uint64_t QueueWipe(std::set<std::string> standing);
    // Waits up to ms link milliseconds until the change with this ticket and every one before it
    // are saved (or could not be, which SettingsSaved tells the user); true when they are.
    bool WaitSaved(std::uint64_t ticket, std::int64_t ms);
    // Waits, however long the disk takes, until every change queued so far is saved.
    void Flush();
    // True when nothing queued waits to be saved.
    bool Idle() const;
    // Whether path is marked once the changes still queued are saved; nothing when none of them
    // decides it (the store then knows).
    std::optional<bool> PendingMark(const std::string& path) const;

private:
    struct Item {
        Change change;
        std::string path;
        std::set<std::string> wiped;  // a Recreate's marks
    };
    std::uint64_t Push(Item item);
    void Run();
    void Save(const Item& item);

    SettingsStore& store_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Queued and not yet saved; the front is the one being saved.
    std::deque<Item> queue_;
    std::uint64_t queued_ = 0;
    std::uint64_t saved_ = 0;
    bool quit_ = false;
    std::thread thread_;
};
