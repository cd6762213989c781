#pragma once
// A settings store in memory whose changes can be held, as a disk that takes its time to sync:
// while held, every change (on whatever thread) waits before it is made until the test lets go.
// A change on the spared thread (the one that plays the window's, which must never wait on the
// disk) is counted and never held, so that a test finds it rather than hanging in it.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "link/link_clock.h"
#include "link/settings_store.h"

class HeldSettingsStore : public MemorySettingsStore {
public:
    void Hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void LetGo()
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Waits until n changes wait at the hold (true), or a change ran on the spared thread (false).
    bool WaitForWaiting(int n)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ >= n || sparedChanges_ > 0; });
        return waiting_ >= n;
    }
    int Waiting() const
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    void Spare(std::thread::id thread)
    {
        std::lock_guard lock(mutex_);
        spared_ = thread;
    }
    int SparedChanges() const
    {
        std::lock_guard lock(mutex_);
        return sparedChanges_;
    }

    bool CreateKey(const std::string& key) override { return Pass() && MemorySettingsStore::CreateKey(key); }
    bool DeleteKey(const std::string& key) override { return Pass() && MemorySettingsStore::DeleteKey(key); }
    bool RecreateKey(const std::string& key) override { return Pass() && MemorySettingsStore::RecreateKey(key); }
    bool WriteValue(const std::string& key, const std::string& name, const std::string& data) override
    {
        return Pass() && MemorySettingsStore::WriteValue(key, name, data);
    }
    bool DeleteValue(const std::string& key, const std::string& name) override
    {
        return Pass() && MemorySettingsStore::DeleteValue(key, name);
    }

private:
    bool Pass()
    {
        std::unique_lock lock(mutex_);
        if (std::this_thread::get_id() == spared_) {
            ++sparedChanges_;
            changed_.notify_all();
            return true;
        }
        ++waiting_;
        changed_.notify_all();
        // Through the link clock: a change held here counts as waiting, and link time goes on.
        LinkWait(changed_, lock, [&] { return !held_; });
        --waiting_;
        return true;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int waiting_ = 0;
    std::thread::id spared_;
    int sparedChanges_ = 0;
};
