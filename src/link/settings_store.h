#pragma once
// Small values kept between runs and shared with the other running copies of the program: the
// in-use marks of the USB devices live here. A key is a '/'-separated path below the program's
// own settings; value names and data are any text (a value name may hold '/', as a device path
// does). The platform keeps them in a locked file that every copy of the program sees; tests use
// the store in memory below. Every call is safe from any thread.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files/file_problem.h"

// The program's own key: every key of the program lies below it.
inline constexpr const char* SettingsAppKey = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe";

// A change that leaves the stored settings as they were is no change: it writes nothing.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool KeyExists(const std::string& key) = 0;
    // Opens the key, creating it when it is missing; true when it exists afterwards.
    virtual bool CreateKey(const std::string& key) = 0;
    // Removes the key with every value and every key below it; true when it is gone afterwards.
    virtual bool DeleteKey(const std::string& key) = 0;
    // False when the key or the value is missing.
    virtual bool ReadValue(const std::string& key, const std::string& name, std::string& data) = 0;
    // False when the key is missing (nothing is written then) or the store cannot be written.
    virtual bool WriteValue(const std::string& key, const std::string& name, const std::string& data) = 0;
    // False when the key or the value is missing.
    virtual bool DeleteValue(const std::string& key, const std::string& name) = 0;
    // The names of the key's values, in no particular order; false (names empty) when the key is
    // missing.
    virtual bool ReadValueNames(const std::string& key, std::vector<std::string>& names) = 0;
    // Removes these values of the key, whichever of them are there, and leaves the key there
    // (created when missing), in one change that no other copy sees half done; every other value
    // stays. True when the key exists afterwards.
    virtual bool RemoveValues(const std::string& key, const std::set<std::string>& names) = 0;

    // Why the latest change (create, delete, write) that the calling thread made could not be
    // saved, as a kind and the file for the user's language to word; no problem when it was saved
    // or was refused only because its key or value is missing. Each thread has its own: a caller
    // reads it after its change has returned, and a change made on another thread in between must
    // neither replace nor clear it.
    virtual FileProblem SaveFailure() const;

protected:
    // Sets the calling thread's reason; no problem when its change was saved or merely refused.
    void SetSaveFailure(FileProblem problem);

private:
    mutable std::mutex failureMutex_;
    // Only the threads whose latest change failed: the map never outgrows the threads that use it.
    std::map<std::thread::id, FileProblem> failures_;
};

// A store that lives as long as the object: for tests, and for a program that has no place to
// keep settings.
class MemorySettingsStore : public SettingsStore {
public:
    bool KeyExists(const std::string& key) override;
    bool CreateKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool ReadValue(const std::string& key, const std::string& name, std::string& data) override;
    bool WriteValue(const std::string& key, const std::string& name, const std::string& data) override;
    bool DeleteValue(const std::string& key, const std::string& name) override;
    bool ReadValueNames(const std::string& key, std::vector<std::string>& names) override;
    bool RemoveValues(const std::string& key, const std::set<std::string>& names) override;

    // The values of one key (empty when the key is missing).
    std::map<std::string, std::string> Values(const std::string& key) const;

private:
    void EraseTree(const std::string& key);  // under mutex_

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, std::string>> keys_;
};
