#pragma once
// The settings of the program in one INI file in the user's configuration folder, shared by every
// running copy. The program's own key is the file itself: its sub-keys ("PC_File", "DspMcu",
// "Line_Set", "USB") are the file's sections, with the same value names. Each call reads the file
// afresh; a change locks it against the other copies (its folder and a lock file beside it) first
// and writes it back, so copies writing at the same time lose nothing (platform/settings/
// copy_lock.h: every copy, a run under sudo too, takes the same lock). Reads take no lock: the file is replaced
// whole in one rename, so they read it wherever the file itself is readable (a read-only folder,
// a lock file left by another user). A change that cannot take the lock (another copy keeps it
// past LockLimitMs, or nothing can be locked at all) fails and writes nothing; after such a
// time-out the next changes only try the lock, until one takes it, so that a copy that never lets
// go costs the window one wait and not one for every change.
//
// A change is compared, under the lock, with what the file holds: one that leaves the settings as
// they are (a value written again, a key created that exists) writes nothing at all, no new file,
// no sync and no rename, so that the program's own repeated changes cost the disk nothing.
//
// The file is plain text read line by line (link/settings_text.h): a damaged line costs that line
// only. A file that did not read cleanly is copied beside it with a ".bak" suffix before the first
// write replaces it; the copy belongs to the file's owner, a run under sudo too. Every write goes to a new file that replaces the old one only when complete;
// a write that fails (a full disk, a missing folder) returns false and leaves the file as it was;
// SaveFailure then says why, to the thread that made the change.
//
// A file that is unreasonably large, or is not a plain file at all (a pipe, a device, a folder),
// is not read (every read fails at once, so callers fall back to their defaults) and not written
// over.
//
// The file's folder and the file are reached once for each look or change (files/file_place.h):
// the lock, the read, the copy and the write all happen in the folder that walk led to, so no
// swap of the path's folders or links meanwhile steers them elsewhere. A link on the way (a
// settings folder kept elsewhere, a dotfiles link in the file's place, one in the place of its
// ".bak") is followed only as files/link_rule.h allows: a run as root never reads or writes
// through a link that the folder's owner planted to something not theirs. Such a link is read as
// a file refused, and a change fails with LinkNotFollowed naming the link, writing nothing.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "link/settings_store.h"
#include "platform/settings/copy_lock.h"

class IniSettingsStore : public SettingsStore {
public:
    static constexpr std::int64_t MaxFileBytes = 4 * 1024 * 1024;
    // How long a change waits for another copy to let go of the lock: changes come from the
    // window's thread, which must keep answering.
    static constexpr std::int64_t LockLimitMs = 2000;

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
    bool ReadValueNames(const std::string& key, std::vector<std::string>& names) override;
    bool RemoveValues(const std::string& key, const std::set<std::string>& names) override;

    // For tests: hooks at the points where copies of the program meet. lockBusy runs when another
    // copy holds the lock, before this one waits for it; changeRead runs once a change has read
    // the file under the lock, before the file is written back; folderReached runs once a change
    // has walked to the file's folder, before it takes the lock there (the moment at which somebody
    // may swap the path's folders and links). All run on the changing thread. nowMs is the clock
    // in milliseconds that the lock's limit is measured on (the steady clock when empty); a clock
    // that stands still waits for the lock as long as it is held.
    struct Seams {
        std::function<void()> lockBusy;
        std::function<void()> changeRead;
        std::function<std::int64_t()> nowMs = {};
        std::function<void()> folderReached = {};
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
    // Whether the settings file stands (a link in its place counts), for a delete that need not
    // make the file to find nothing in it.
    bool Stored() const;
    CopyLockWait LockWait() const;

    std::string path_;
    // Held through a whole change, lock wait included: so another thread's change waits for at
    // most one lock limit and the file work of one change. Reads never take it.
    std::mutex mutex_;
    Seams seams_;
    bool lockOverdue_ = false;  // the latest change found the lock kept past the limit
};
