#pragma once
// Settings kept in one text file that every running copy of the program shares. Each call locks
// the file against the other copies (an advisory lock on a companion ".lock" file), reads it,
// changes it and replaces it in one rename, so a copy that ends in the middle leaves either the
// old or the new file, never half of one.
#include <map>
#include <mutex>
#include <string>

#include "link/settings_store.h"

class FileSettingsStore : public SettingsStore {
public:
    // The file need not exist yet; its folder is created with the first write.
    explicit FileSettingsStore(std::string path);

    // $XDG_CONFIG_HOME (else ~/.config) /voxa218k/settings.txt.
    static std::string DefaultPath();

    bool KeyExists(const std::string& key) override;
    bool CreateKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool ReadValue(const std::string& key, const std::string& name, std::string& data) override;
    bool WriteValue(const std::string& key, const std::string& name, const std::string& data) override;
    bool DeleteValue(const std::string& key, const std::string& name) override;

    const std::string& Path() const { return path_; }

private:
    using Keys = std::map<std::string, std::map<std::string, std::string>>;
    // Runs change on the file's contents under the lock; writes them back when it answers true
    // and something changed. Answers change's result (false also when the file cannot be read
    // or written).
    template <class Change>
    bool Update(bool exclusive, Change change);
    bool Load(Keys& keys) const;
    bool Save(const Keys& keys) const;

    std::string path_;
    std::mutex mutex_;
};
