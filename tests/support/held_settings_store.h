#pragma once
// A settings store in memory whose changes can be held, as a disk that takes its time to sync:
// while held, every change (on whatever thread) waits before it is made until the test lets go.
// A change on the spared thread (the one that plays the window's, which must never wait on the
// disk) is counted and never held, so that a test finds it rather than hanging in it.
#include <string>
#include <thread>

#include "link/settings_store.h"
#include "link_gate.h"

class HeldSettingsStore : public MemorySettingsStore {
public:
    void Hold() { gate_.Hold(); }
    void LetGo() { gate_.Open(); }
    // Waits until n changes wait at the hold (true), or a change ran on the spared thread (false).
    bool WaitForWaiting(int n) { return gate_.WaitForWaiting(n); }
    int Waiting() const { return gate_.Waiting(); }
    void Spare(std::thread::id thread) { gate_.Spare(thread); }
    int SparedChanges() const { return gate_.SparedPasses(); }

    bool CreateKey(const std::string& key) override { return Pass() && MemorySettingsStore::CreateKey(key); }
    bool DeleteKey(const std::string& key) override { return Pass() && MemorySettingsStore::DeleteKey(key); }
    bool WriteValue(const std::string& key, const std::string& name, const std::string& data) override
    {
        return Pass() && MemorySettingsStore::WriteValue(key, name, data);
    }
    bool DeleteValue(const std::string& key, const std::string& name) override
    {
        return Pass() && MemorySettingsStore::DeleteValue(key, name);
    }
    bool RemoveValues(const std::string& key, const std::set<std::string>& names) override
    {
        return Pass() && MemorySettingsStore::RemoveValues(key, names);
    }

private:
    bool Pass()
    {
        gate_.Pass();
        return true;
    }

    LinkGate gate_;
};
