#pragma once
// The settings of the program in one INI file in the user's configuration folder, shared by every
// running copy. The program's own key is the file itself: its sub-keys ("PC_File", "DspMcu",
// "Line_Set", "USB") are the file's sections, with the same value names. Each call reads the file
// afresh; a change locks it against the other copies (a lock file beside it) first and writes it
// back, so copies writing at the same time lose nothing. Reads take no lock: the file is replaced
// whole in one rename, so they read it wherever the file itself is readable (a read-only folder,
// a lock file left by another user). The lock needs no right to write the lock file: one left by
// another user (a run under sudo) is locked through a read-only open, and where the lock's name
// cannot be opened at all (another user's private file, a link, which is never followed) the
// settings folder itself is locked; so the lock never stops a change that the file and its folder
// allow. A change that cannot take any lock fails and writes nothing.
//
// The file is plain text read line by line (link/settings_text.h): a damaged line costs that line
// only. A file that did not read cleanly is copied beside it with a ".bak" suffix before the first
// write replaces it. Every write goes to a new file that replaces the old one only when complete;
// a write that fails (a full disk, a missing folder) returns false and leaves the file as it was;
// SaveFailure then says why.
//
// A file that is unreasonably large, or is not a plain file at all (a pipe, a device, a folder),
// is not read (every read fails at once, so callers fall back to their defaults) and not written
// over.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "link/settings_store.h"

class IniSettingsStore : public SettingsStore {
public:
    static constexpr std::int64_t MaxFileBytes = 4 * 1024 * 1024;

    // The file need not exist yet; its folder is created with the first write.
    explicit IniSettingsStore(std::string path);

    // $XDG_CONFIG_HOME (else ~/.config) /voxa218k/voxa218k.ini.
    static std::string DefaultPath();

    bool KeyExists(const std::string& key) override;
    bool CreateKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool ReadValue(const std::string& key, const std::string& name, std::string& data) override;
    bool WriteValue(const std::string& key, const std::string& name, const std::string& data) override;
    bool DeleteValue(const std::string& key, const std::string& name) override;
    FileProblem SaveFailure() const override;

    // For tests: hooks at the points where copies of the program meet. lockBusy runs when another
    // copy holds the lock, before this one waits for it; changeRead runs once a change has read
    // the file under the lock, before the file is written back. Both run on the changing thread.
    struct Seams {
        std::function<void()> lockBusy;
        std::function<void()> changeRead;
    };
    void SetSeams(Seams seams);

    const std::string& Path() const { return path_; }

    // How a value name is kept in the file: '/' and '\' would split it into groups, so they and
    // '%' are written as %XX; "." is the mark of a key that exists.
    static std::string EncodeName(const std::string& name);
    static std::string DecodeName(const std::string& stored);

private:
    template <class Op>
    bool Run(bool write, Op op);
    bool Fail(FileProblem problem);

    std::string path_;
    std::mutex mutex_;
    Seams seams_;
    mutable std::mutex failureMutex_;
    FileProblem failure_;
};
