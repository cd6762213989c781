/*
 * Keeps a bus of fake HID interfaces as slots under one mutex and hands out handles bound to a
 * slot's path and generation, so a removal or rename, which bumps the generation, ends every
 * handle opened before it. Handles record written reports and either pass reports to the simulated
 * device or serve input the test queued, waiting on inputCv_ for it. Calls into the simulated
 * device and the platform's hold are made with the mutex let go, so a slow device call does not
 * block other bus calls. The watch keeps one callback and runs it on a thread of its own when the
 * test fires a change.
 */
#include "support/hid_fakes.h"

#include "files/descriptor.h"
#include "link/link_clock.h"
#include "platform/os/hid_device.h"
#include "platform/os/node_hold.h"

#include <algorithm>
#include <cstring>
#include <thread>

// A handle stays usable only while Live() finds its slot at the generation it was opened with;
// bus_ must outlive it.
class FakeHidIo : public HidDeviceIo {
public:
    FakeHidIo(FakeHidBackend& bus, std::string path, unsigned generation, int hold)
        : bus_(bus), path_(std::move(path)), generation_(generation), hold_(hold)
    {
    }
    // Clears held so the interface can be opened again, unless a removal or rename already ended
    // the handle and cleared it.
    ~FakeHidIo() override
    {
        devsim::SimHidDevice* sim = nullptr;
        {
            std::lock_guard lock(bus_.mutex_);
            FakeHidBackend::Slot* slot = Live();
            if (!slot) return;
            slot->held = false;
            sim = slot->sim;
        }
        if (sim) sim->Close();
    }

    IoStatus Write(const std::uint8_t* report, int timeoutMs) override
    {
        devsim::SimHidDevice* sim = nullptr;
        {
            std::lock_guard lock(bus_.mutex_);
            FakeHidBackend::Slot* slot = Live();
            if (!slot) return IoStatus::Failed;
            // Every report is recorded, for a simulated interface too, before it is passed on;
            // report must point to HidReportSize bytes.
            HidReport copy{};
            std::memcpy(copy.data(), report, HidReportSize);
            slot->written.push_back(copy);
            sim = slot->sim;
        }
        return sim ? sim->WriteReport(report, timeoutMs) : IoStatus::Ok;
    }

    IoStatus Read(std::uint8_t* report, int timeoutMs) override
    {
        devsim::SimHidDevice* sim = nullptr;
        {
            std::unique_lock lock(bus_.mutex_);
            FakeHidBackend::Slot* slot = Live();
            if (!slot) return IoStatus::Failed;
            // Faults from FaultNextReads come before anything else, for both kinds of interface:
            // count 2 makes the next two reads return readFault and the third read normally.
            if (slot->faultedReads > 0) {
                --slot->faultedReads;
                return slot->readFault;
            }
            sim = slot->sim;
            if (!sim) {
                // A scripted interface waits its time-out (link time) for input, as a handle does.
                LinkWaitFor(bus_.inputCv_, lock, timeoutMs, [this] {
                    FakeHidBackend::Slot* s = Live();
                    return !s || !s->input.empty();
                });
                // The slot is looked up again after the wait, as SetPresent may have removed it
                // meanwhile (Failed); an empty queue then means the time-out ran out.
                slot = Live();
                if (!slot) return IoStatus::Failed;
                if (slot->input.empty()) return IoStatus::TimedOut;
                std::memcpy(report, slot->input.front().data(), HidReportSize);
                slot->input.pop_front();
                return IoStatus::Ok;
            }
        }
        return sim->ReadReport(report, timeoutMs);
    }

private:
    // The interface this handle was opened on, while it is still there.
    FakeHidBackend::Slot* Live()
    {
        // Checks the bus flag and the generation, not the simulated cable; after a rename the old
        // path finds no slot at all.
        FakeHidBackend::Slot* slot = bus_.Find(path_);
        return slot && slot->present && slot->generation == generation_ ? slot : nullptr;
    }

    FakeHidBackend& bus_;
    std::string path_;
    unsigned generation_;
    Descriptor hold_;  // the shared hold, when the interface has one
};

// Paths are not checked for duplicates; Find returns the first match in bus order, so a later slot
// with the same path is never reached.
void FakeHidBackend::Add(const HidDeviceInfo& info, devsim::SimHidDevice* sim)
{
    std::lock_guard lock(mutex_);
    Slot slot;
    slot.info = info;
    slot.sim = sim;
    slots_.push_back(std::move(slot));
}

void FakeHidBackend::AddAmplifier(const std::string& path, devsim::SimHidDevice* sim)
{
    Add({path, AmpVendorId, AmpProductId, AmpReleaseNumber}, sim);
}

bool FakeHidBackend::Present(const Slot& slot) { return slot.present && (!slot.sim || slot.sim->IsPresent()); }

FakeHidBackend::Slot* FakeHidBackend::Find(const std::string& path)
{
    for (Slot& s : slots_)
        if (s.info.path == path) return &s;
    return nullptr;
}

const FakeHidBackend::Slot* FakeHidBackend::Find(const std::string& path) const
{
    for (const Slot& s : slots_)
        if (s.info.path == path) return &s;
    return nullptr;
}

void FakeHidBackend::SetPresent(const std::string& path, bool present)
{
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(path)) {
        // Only going from present to absent ends the interface: the generation bump kills open
        // handles, held is cleared so it can be opened on return, and queued input is dropped. The
        // notify below wakes waiting readers so they fail at once rather than wait out their
        // time-out.
        if (s->present && !present) {
            ++s->generation;
            s->held = false;
            s->input.clear();
        }
        s->present = present;
    }
    inputCv_.notify_all();
}

void FakeHidBackend::SetOpenable(const std::string& path, bool openable)
{
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(path)) s->openable = openable;
}

void FakeHidBackend::Rename(const std::string& from, const std::string& to)
{
    std::lock_guard lock(mutex_);
    // Ends open handles as a removal does, but keeps queued input and recorded reports with the
    // slot.
    if (Slot* s = Find(from)) {
        s->info.path = to;
        ++s->generation;
        s->held = false;
    }
}

void FakeHidBackend::HoldThroughFile(const std::string& path, const std::string& file)
{
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(path)) s->holdFile = file;
}

void FakeHidBackend::SetHoldAskable(const std::string& path, bool askable)
{
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(path)) s->askable = askable;
}

HidHolder FakeHidBackend::WhoHolds(const std::string& path)
{
    std::string file;
    {
        // Answered in order: absent gives Nobody, not askable gives Unknown, no hold file leaves
        // it to the bus's held flag, else the platform is asked after the lock is let go.
        std::lock_guard lock(mutex_);
        const Slot* s = Find(path);
        if (!s || !Present(*s)) return HidHolder::Nobody;  // nobody holds what is not there
        if (!s->askable) return HidHolder::Unknown;
        if (s->holdFile.empty()) return s->held ? HidHolder::Someone : HidHolder::Nobody;
        file = s->holdFile;
    }
    return AskHidHolder(file);
}

void FakeHidBackend::QueueInput(const std::string& path, const HidReport& report)
{
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(path)) s->input.push_back(report);
    inputCv_.notify_all();
}

void FakeHidBackend::BreakEnumerationAfter(int n)
{
    std::lock_guard lock(mutex_);
    breakAfter_ = n;
}

void FakeHidBackend::FaultNextReads(const std::string& path, IoStatus status, int count)
{
    std::lock_guard lock(mutex_);
    if (Slot* s = Find(path)) {
        s->readFault = status;
        s->faultedReads = count;
    }
}

int FakeHidBackend::FaultedReadsLeft(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    const Slot* s = Find(path);
    return s ? s->faultedReads : 0;
}

int FakeHidBackend::Enumerations() const
{
    std::lock_guard lock(mutex_);
    return enumerations_;
}

int FakeHidBackend::Opens() const
{
    std::lock_guard lock(mutex_);
    return opens_;
}

bool FakeHidBackend::IsOpen(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    const Slot* s = Find(path);
    return s && s->held;
}

std::vector<HidReport> FakeHidBackend::Written(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    const Slot* s = Find(path);
    return s ? s->written : std::vector<HidReport>{};
}

std::size_t FakeHidBackend::QueuedInput(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    const Slot* s = Find(path);
    return s ? s->input.size() : 0;
}

bool FakeHidBackend::Enumerate(std::vector<HidDeviceInfo>& found)
{
    std::lock_guard lock(mutex_);
    ++enumerations_;
    found.clear();
    for (const Slot& s : slots_) {
        if (!Present(s)) continue;
        // Each call counts, even one that breaks off. With breakAfter_ at 1 and three present
        // interfaces, found keeps the first and false is returned; with no more present interfaces
        // than breakAfter_, the call succeeds.
        if (breakAfter_ >= 0 && static_cast<int>(found.size()) >= breakAfter_) return false;
        found.push_back(s.info);
    }
    return true;
}

bool FakeHidBackend::QueryAttributes(const std::string& path, HidDeviceInfo& info)
{
    std::lock_guard lock(mutex_);
    const Slot* s = Find(path);
    if (!s || !Present(*s)) return false;
    info = s->info;
    return true;
}

std::unique_ptr<HidDeviceIo> FakeHidBackend::Open(const std::string& path)
{
    devsim::SimHidDevice* sim = nullptr;
    unsigned generation = 0;
    std::string holdFile;
    {
        std::lock_guard lock(mutex_);
        Slot* s = Find(path);
        if (!s || !Present(*s) || !s->openable || s->held) return nullptr;
        sim = s->sim;
        generation = s->generation;
        holdFile = s->holdFile;
    }
    // Without a hold file, hold is -1 and the handle is given -1.
    Descriptor hold(holdFile.empty() ? -1 : TakeNodeHold(holdFile));
    if (!holdFile.empty() && hold.Get() < 0) return nullptr;  // another process holds it
    if (sim && !sim->Open()) return nullptr;
    std::lock_guard lock(mutex_);
    Slot* s = Find(path);
    // Checked again, since a removal, rename or another Open may have come in between; comparing
    // the generation keeps a handle from binding to an interface that was removed and came back
    // meanwhile.
    if (!s || s->held || s->generation != generation) return nullptr;
    s->held = true;
    ++opens_;
    return std::make_unique<FakeHidIo>(*this, path, generation, hold.Release());
}

// Always succeeds and replaces any earlier callback; every call is counted.
bool FakeHidWatch::Start(Callback callback)
{
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
    ++starts_;
    return true;
}

void FakeHidWatch::Stop()
{
    std::lock_guard lock(mutex_);
    callback_ = nullptr;
}

void FakeHidWatch::Fire(HidChange change, const std::string& path)
{
    // A thread of its own gives the callback a thread other than the test's, and the join makes
    // Fire return only once it is done. The callback runs with mutex_ held, so Stop on another
    // thread waits for it; with no callback set, Fire does nothing.
    std::thread watchThread([&] {
        std::lock_guard lock(mutex_);
        if (callback_) callback_(change, path);
    });
    watchThread.join();
}

bool FakeHidWatch::Started() const
{
    std::lock_guard lock(mutex_);
    return static_cast<bool>(callback_);
}

int FakeHidWatch::Starts() const
{
    std::lock_guard lock(mutex_);
    return starts_;
}
