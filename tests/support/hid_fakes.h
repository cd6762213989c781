#pragma once
// Fakes of the platform's HID access for link tests: a bus of HID interfaces whose attributes,
// presence and exclusive holds the test controls. An interface may stand for the simulated device
// (its reports then go to a devsim::SimHidDevice) or be scripted (written reports are recorded,
// input reports are queued by the test). And a watch whose arrivals and removals the test fires.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devsim/sim_hid.h"
#include "link/hid_backend.h"
#include "link/hid_devices.h"

class FakeHidBackend : public HidBackend {
public:
    // Adds an interface at the end of the bus order. With sim, the interface is the simulated
    // device: present while it is plugged in, opened and driven through it.
    void Add(const HidDeviceInfo& info, devsim::SimHidDevice* sim = nullptr);
    // An interface with the amplifier's attributes.
    void AddAmplifier(const std::string& path, devsim::SimHidDevice* sim = nullptr);
    void SetPresent(const std::string& path, bool present);
    void SetOpenable(const std::string& path, bool openable);
    // The interface's hold is the platform's hold of file (a plain file the test made), in place of
    // the bus's own flag: every process whose bus names the same file shares it, so a copy of the
    // program in a child process holds the interface as long as it has it open, and a copy that is
    // killed lets go of it as it would of a device.
    void HoldThroughFile(const std::string& path, const std::string& file);
    // Whether the platform can ask who holds the interface; one it cannot (a node this user may not
    // read) is answered Unknown while it is there, and its hold still keeps other opens out.
    void SetHoldAskable(const std::string& path, bool askable);
    void Rename(const std::string& from, const std::string& to);
    void QueueInput(const std::string& path, const HidReport& report);
    // The enumeration breaks off after n interfaces (-1: never).
    void BreakEnumerationAfter(int n);
    // The next count reads of the interface end at once with status (Interrupted: a signal cut
    // the wait short; Failed: the handle broke), before any report is taken.
    void FaultNextReads(const std::string& path, IoStatus status, int count);
    // Faulted reads not yet taken.
    int FaultedReadsLeft(const std::string& path) const;

    int Enumerations() const;
    int Opens() const;  // successful opens so far
    bool IsOpen(const std::string& path) const;
    std::vector<HidReport> Written(const std::string& path) const;
    std::size_t QueuedInput(const std::string& path) const;

    bool Enumerate(std::vector<HidDeviceInfo>& found) override;
    bool QueryAttributes(const std::string& path, HidDeviceInfo& info) override;
    std::unique_ptr<HidDeviceIo> Open(const std::string& path) override;
    HidHolder WhoHolds(const std::string& path) override;

private:
    friend class FakeHidIo;
    struct Slot {
        HidDeviceInfo info;
        devsim::SimHidDevice* sim = nullptr;
        bool present = true;
        bool openable = true;
        bool held = false;
        bool askable = true;
        std::string holdFile;  // the hold shared with other processes, when set
        unsigned generation = 0;  // a removal ends every handle of the interface
        std::deque<HidReport> input;
        std::vector<HidReport> written;
        int faultedReads = 0;
        IoStatus readFault = IoStatus::Failed;
    };
    Slot* Find(const std::string& path);
    const Slot* Find(const std::string& path) const;
    // Present on the bus: an interface that fronts the simulated device is there only while the
    // simulated cable is plugged in.
    static bool Present(const Slot& slot);

    mutable std::mutex mutex_;
    std::condition_variable inputCv_;  // input queued or an interface gone
    std::vector<Slot> slots_;
    int enumerations_ = 0;
    int opens_ = 0;
    int breakAfter_ = -1;
};

class FakeHidWatch : public HidWatch {
public:
    bool Start(Callback callback) override;
    void Stop() override;
    // Reports a change as the platform's watch thread would (from a thread of its own).
    void Fire(HidChange change, const std::string& path);
    bool Started() const;
    int Starts() const;

private:
    mutable std::mutex mutex_;
    Callback callback_;
    int starts_ = 0;
};
