/*
 * Saves mark changes, in queue order, on one link thread of its own. Queue and QueueWipe push
 * under mutex_ and return a ticket drawn from queued_. Run copies the front item, saves it with
 * the lock released, then pops it and raises saved_. WaitSaved, Flush and Idle compare the two
 * counters, and PendingMark reads the queue newest-first.
 */
#include "link/mark_writer.h"

#include "link/hid_devices.h"
#include "link/link_clock.h"
#include "link/settings_saved.h"
#include "link/settings_store.h"

// thread_ is the last member declared, so the thread starts only after the mutex, queue and
// counters are built.
MarkWriter::MarkWriter(SettingsStore& store) : store_(store), thread_(StartLinkThread([this] { Run(); })) {}

MarkWriter::~MarkWriter()
{
    Stop();
    thread_.join();
}

void MarkWriter::Stop()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
}

std::uint64_t MarkWriter::Queue(Change change, const std::string& path)
{
    return Push({change, path, {}});
}

std::uint64_t MarkWriter::QueueWipe(std::set<std::string> standing)
{
    return Push({Change::Recreate, {}, std::move(standing)});
}

std::uint64_t MarkWriter::Push(Item item)
{
    std::uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        // This copy's marks still on their way to the disk stood too, as far as this copy knows.
        if (item.change == Change::Recreate)
            for (const Item& queued : queue_)
                if (queued.change == Change::Write) item.wiped.insert(queued.path);
        queue_.push_back(std::move(item));
        // Tickets run 1, 2, 3 in queue order, and Run saves only from the front, so ticket n is
        // saved exactly when saved_ reaches n.
        ticket = ++queued_;
    }
    changed_.notify_all();
    return ticket;
}

bool MarkWriter::WaitSaved(std::uint64_t ticket, std::int64_t ms)
{
    std::unique_lock lock(mutex_);
    return LinkWaitFor(changed_, lock, ms, [this, ticket] { return saved_ >= ticket; });
}

void MarkWriter::Flush()
{
    std::unique_lock lock(mutex_);
    // Waits on changed_ directly rather than through the link clock, however long the disk takes.
    changed_.wait(lock, [this] { return saved_ >= queued_; });
}

bool MarkWriter::Idle() const
{
    std::lock_guard lock(mutex_);
    return saved_ >= queued_;
}

std::optional<bool> MarkWriter::PendingMark(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    // Newest first, so the last queued change that names path decides. A Recreate listing it
    // answers false, a Write or Delete of it answers true or false, and Create never decides.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        switch (it->change) {
        case Change::Recreate:
            if (it->wiped.count(path) != 0) return false;
            break;
        case Change::Write:
        case Change::Delete:
            if (it->path == path) return it->change == Change::Write;
            break;
        case Change::Create:
            break;
        }
    }
    return std::nullopt;
}

void MarkWriter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        LinkWait(changed_, lock, [this] { return quit_ || !queue_.empty(); });
        // Only quit_ can end the wait with an empty queue. While work is still queued the loop
        // keeps saving, so Stop drops no change.
        if (queue_.empty()) return;  // quit, with everything saved
        const Item item = queue_.front();
        // Save runs with the lock released, so Queue, WaitSaved and PendingMark are not held up
        // while the disk works.
        lock.unlock();
        Save(item);
        lock.lock();
        // Only now off the queue: until the store holds it, PendingMark answers for it.
        queue_.pop_front();
        // saved_ also counts a change that the store failed to save, which SettingsSaved reports,
        // and waiters are woken either way.
        ++saved_;
        changed_.notify_all();
    }
}

void MarkWriter::Save(const Item& item)
{
    // A mark that cannot be saved would let another copy take the device: the user is told, once.
    switch (item.change) {
    case Change::Create:
        SettingsSaved(store_, store_.CreateKey(UsbMarkKey));
        break;
    case Change::Write:
        SettingsSaved(store_, store_.WriteValue(UsbMarkKey, item.path, "0"));
        break;
    case Change::Delete:
        SettingsSaved(store_, store_.DeleteValue(UsbMarkKey, item.path));
        break;
    case Change::Recreate:
        SettingsSaved(store_, store_.RemoveValues(UsbMarkKey, item.wiped));
        break;
    }
}
