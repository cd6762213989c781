/*
 * Keeps each thread's latest save failure in a map under its own mutex, and implements the memory
 * store as a map from key path to that key's values under a second mutex. Keys are flat map
 * entries, so a key needs no parent, and deleting one removes every entry whose path equals it or
 * continues it after a '/'. The memory store never calls SetSaveFailure, so SaveFailure on it
 * finds no entry.
 */
#include "link/settings_store.h"

namespace {
// A key and every key below it.
bool IsAtOrBelow(const std::string& candidate, const std::string& key)
{
    // Example: key "a/b" matches "a/b" and "a/b/c" but not "a/bc", because the character after the
    // shared prefix must be '/'.
    if (candidate.size() < key.size() || candidate.compare(0, key.size(), key) != 0) return false;
    return candidate.size() == key.size() || candidate[key.size()] == '/';
}
}  // namespace

FileProblem SettingsStore::SaveFailure() const
{
    std::lock_guard lock(failureMutex_);
    const auto found = failures_.find(std::this_thread::get_id());
    return found == failures_.end() ? FileProblem() : found->second;
}

void SettingsStore::SetSaveFailure(FileProblem problem)
{
    std::lock_guard lock(failureMutex_);
    // Erasing on success keeps the map to the threads whose latest change failed.
    if (!problem.Failed())
        failures_.erase(std::this_thread::get_id());
    else
        failures_[std::this_thread::get_id()] = std::move(problem);
}

bool MemorySettingsStore::KeyExists(const std::string& key)
{
    std::lock_guard lock(mutex_);
    return keys_.count(key) != 0;
}

bool MemorySettingsStore::CreateKey(const std::string& key)
{
    if (key.empty()) return false;
    std::lock_guard lock(mutex_);
    // operator[] inserts an empty value map only when the key is missing, so creating an existing
    // key keeps its values.
    keys_[key];
    return true;
}

bool MemorySettingsStore::DeleteKey(const std::string& key)
{
    std::lock_guard lock(mutex_);
    EraseTree(key);
    return true;
}

void MemorySettingsStore::EraseTree(const std::string& key)
{
    // erase returns the next iterator, which keeps the loop valid while it removes entries.
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (IsAtOrBelow(it->first, key))
            it = keys_.erase(it);
        else
            ++it;
    }
}

bool MemorySettingsStore::ReadValue(const std::string& key, const std::string& name, std::string& data)
{
    std::lock_guard lock(mutex_);
    const auto k = keys_.find(key);
    if (k == keys_.end()) return false;
    const auto v = k->second.find(name);
    if (v == k->second.end()) return false;
    data = v->second;
    return true;
}

bool MemorySettingsStore::WriteValue(const std::string& key, const std::string& name, const std::string& data)
{
    std::lock_guard lock(mutex_);
    const auto k = keys_.find(key);
    if (k == keys_.end()) return false;
    // The key must already exist; a new name is added and an existing one overwritten.
    k->second[name] = data;
    return true;
}

bool MemorySettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    std::lock_guard lock(mutex_);
    const auto k = keys_.find(key);
    if (k == keys_.end()) return false;
    return k->second.erase(name) != 0;
}

bool MemorySettingsStore::ReadValueNames(const std::string& key, std::vector<std::string>& names)
{
    // names is cleared first, so a missing key leaves it empty.
    names.clear();
    std::lock_guard lock(mutex_);
    const auto k = keys_.find(key);
    if (k == keys_.end()) return false;
    for (const auto& value : k->second) names.push_back(value.first);
    return true;
}

bool MemorySettingsStore::RemoveValues(const std::string& key, const std::set<std::string>& names)
{
    if (key.empty()) return false;
    std::lock_guard lock(mutex_);
    // operator[] creates a missing key, so the key exists afterwards; names that are not there are
    // skipped by erase.
    std::map<std::string, std::string>& values = keys_[key];
    for (const std::string& name : names) values.erase(name);
    return true;
}

std::map<std::string, std::string> MemorySettingsStore::Values(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    const auto k = keys_.find(key);
    // Returns a copy, so the caller reads it after the lock is released.
    return k == keys_.end() ? std::map<std::string, std::string>{} : k->second;
}
