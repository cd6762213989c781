#pragma once
// A settings store in memory whose changes can be made to fail as a full disk would, with a
// reason; a change refused for a missing key or value says no reason, as the real store does.
#include <cerrno>
#include <string>

#include "link/settings_store.h"

class FailingSettingsStore : public MemorySettingsStore {
public:
    bool failing = false;
    FileProblem reason{FileProblemKind::CannotWrite, "/home/user/.config/voxa218k/voxa218k.ini", ENOSPC};

    bool CreateKey(const std::string& key) override { return Saved(!failing && MemorySettingsStore::CreateKey(key)); }
    bool DeleteKey(const std::string& key) override { return Saved(!failing && MemorySettingsStore::DeleteKey(key)); }
    bool WriteValue(const std::string& key, const std::string& name, const std::string& data) override
    {
        return Saved(!failing && MemorySettingsStore::WriteValue(key, name, data));
    }
    bool DeleteValue(const std::string& key, const std::string& name) override
    {
        return Saved(!failing && MemorySettingsStore::DeleteValue(key, name));
    }
    bool RemoveValues(const std::string& key, const std::set<std::string>& names) override
    {
        return Saved(!failing && MemorySettingsStore::RemoveValues(key, names));
    }

private:
    bool Saved(bool saved)
    {
        SetSaveFailure(!saved && failing ? reason : FileProblem());
        return saved;
    }
};
