/*
 * Keeps a key → name → data map as a text file of tab-separated lines: one "K" line per key,
 * followed by one "V" line per value. Every field is escaped so it holds no tab or line break.
 * Each public call goes through Update, which takes mutex_ and then a shared or exclusive flock on
 * the companion lock file. Update loads the whole file, lets a lambda read or change the map, and
 * saves only when the lambda reports a change. Save writes a temporary file, syncs it and renames
 * it over the settings file.
 */
#include "platform/os/file_settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Tabs, line breaks and backslashes are escaped, so any text fits on one line.
std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is. After any other backslash, t, n and r
        // become their control characters and any other character stands for itself, so a doubled
        // backslash gives one.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    // Always answers at least one field: an empty line gives one empty field, and a V line gives
    // four. Escaped fields hold no tab, so the count tells the line kinds apart.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool MakeFolders(const std::string& filePath)
{
    std::size_t pos = 0;
    // Searching from pos + 1 skips a leading slash, so "/a/b/settings.txt" creates "/a" and then
    // "/a/b", never the file itself; folders that already exist are accepted.
    while ((pos = filePath.find('/', pos + 1)) != std::string::npos) {
        const std::string dir = filePath.substr(0, pos);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool IsAtOrBelow(const std::string& candidate, const std::string& key)
{
    // Matches the key itself or a key below it across a slash: with key "a", both "a" and "a/b"
    // match but "ab" does not.
    if (candidate.size() < key.size() || candidate.compare(0, key.size(), key) != 0) return false;
    return candidate.size() == key.size() || candidate[key.size()] == '/';
}

// The cross-process lock: held while the object lives.
class FileLock {
public:
    FileLock(const std::string& path, bool exclusive)
    {
        // Folders come first, so the lock file can be opened before the settings file has ever
        // been written.
        MakeFolders(path);
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // flock waits until the lock is granted; if it fails, the descriptor is closed and Held
        // answers false. Closing the descriptor in the destructor releases the lock.
        if (fd_ >= 0 && ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

FileSettingsStore::FileSettingsStore(std::string path) : path_(std::move(path)) {}

std::string FileSettingsStore::DefaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/voxa218k/settings.txt";
}

bool FileSettingsStore::Load(Keys& keys) const
{
    keys.clear();
    struct stat info {};
    // A missing file is a valid empty store; any other stat failure is an error.
    if (::stat(path_.c_str(), &info) != 0) return errno == ENOENT;  // no file yet: nothing stored
    std::ifstream in(path_, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() == 2 && f[0] == "K") {
            // A K line creates the key with no values, so an empty key survives a save and a load.
            keys[Unescape(f[1])];
        } else if (f.size() == 4 && f[0] == "V") {
            keys[Unescape(f[1])][Unescape(f[2])] = Unescape(f[3]);
        }
        // Anything else is a line this program did not write; it is dropped on the next save.
    }
    // Reaching end of file sets failbit, which is normal; only a stream error counts as failure.
    return !in.bad();
}

bool FileSettingsStore::Save(const Keys& keys) const
{
    if (!MakeFolders(path_)) return false;
    std::ostringstream text;
    for (const auto& [key, values] : keys) {
        text << "K\t" << Escape(key) << '\n';
        for (const auto& [name, data] : values)
            text << "V\t" << Escape(key) << '\t' << Escape(name) << '\t' << Escape(data) << '\n';
    }
    // The process id keeps two copies of the program from writing the same temporary file.
    const std::string temp = path_ + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string bytes = text.str();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The file is synced before the rename, so the data is on disk before the new file replaces
    // the old one.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

template <class Change>
bool FileSettingsStore::Update(bool exclusive, Change change)
{
    std::lock_guard guard(mutex_);
    // The file lock is held from load to save, so no other copy can write between this call's read
    // and its write.
    FileLock lock(path_, exclusive);
    if (!lock.Held()) return false;
    Keys keys;
    if (!Load(keys)) return false;
    bool changed = false;
    const bool result = change(keys, changed);
    // Saves whenever the lambda set changed, whatever it answers; a failed save turns the answer
    // to false.
    if (changed && !Save(keys)) return false;
    return result;
}

bool FileSettingsStore::KeyExists(const std::string& key)
{
    return Update(false, [&](Keys& keys, bool&) { return keys.count(key) != 0; });
}

bool FileSettingsStore::CreateKey(const std::string& key)
{
    if (key.empty()) return false;
    return Update(true, [&](Keys& keys, bool& changed) {
        // An existing key keeps its values and nothing is written; the call still answers true.
        changed = keys.emplace(key, std::map<std::string, std::string>{}).second;
        return true;
    });
}

bool FileSettingsStore::DeleteKey(const std::string& key)
{
    // Removes the key and every key below it, answering true even when none matched.
    return Update(true, [&](Keys& keys, bool& changed) {
        for (auto it = keys.begin(); it != keys.end();) {
            if (IsAtOrBelow(it->first, key)) {
                it = keys.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return true;
    });
}

bool FileSettingsStore::ReadValue(const std::string& key, const std::string& name, std::string& data)
{
    return Update(false, [&](Keys& keys, bool&) {
        const auto k = keys.find(key);
        if (k == keys.end()) return false;
        const auto v = k->second.find(name);
        if (v == k->second.end()) return false;
        data = v->second;
        return true;
    });
}

bool FileSettingsStore::WriteValue(const std::string& key, const std::string& name, const std::string& data)
{
    return Update(true, [&](Keys& keys, bool& changed) {
        const auto k = keys.find(key);
        // Values go only under an existing key; the file is rewritten even when the data is
        // unchanged.
        if (k == keys.end()) return false;
        std::string& slot = k->second[name];
        changed = true;
        slot = data;
        return true;
    });
}

bool FileSettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    return Update(true, [&](Keys& keys, bool& changed) {
        const auto k = keys.find(key);
        if (k == keys.end()) return false;
        // An absent name answers false and writes nothing.
        changed = k->second.erase(name) != 0;
        return changed;
    });
}
